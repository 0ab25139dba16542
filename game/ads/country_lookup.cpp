#include "game/ads/country_lookup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/core/site_address.h"

namespace game {

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsConsentCountry(std::string_view countryCode) {
  return std::find(kConsentCountries.begin(), kConsentCountries.end(), countryCode) !=
         kConsentCountries.end();
}

std::string CountryLookupUrl(std::string_view host) {
  std::string url = SiteAddress(host);
  if (url.empty()) return url;
  return url.append("/json/");
}

CountryAnswer ParseCountryAnswer(std::string_view text) {
  CountryAnswer answer;
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    answer.outcome = CountryAnswer::Invalid;
    answer.problem = "the answer is not a JSON object";
    return answer;
  }
  const auto member = json.find("countryCode");
  if (member == json.end()) return answer;  // Missing
  if (!member->is_string()) {
    answer.outcome = CountryAnswer::Invalid;
    answer.problem = "\"countryCode\" is not text";
    return answer;
  }
  const std::string& code = member->get_ref<const std::string&>();
  if (code.size() != 2 || !IsLetter(code[0]) || !IsLetter(code[1])) {
    answer.outcome = CountryAnswer::Invalid;
    answer.problem = "\"countryCode\" is not two letters";
    return answer;
  }
  answer.outcome = CountryAnswer::Found;
  answer.code = code;
  return answer;
}

}  // namespace game
