/*
 * Supplies the text handling around the country check: it builds the request URL, reads the
 * answer, extracts a region from a locale and tests a code against the consent lists. The
 * functions keep no state and fetch nothing themselves; malformed input comes back as an empty
 * string or an Invalid outcome, not as an exception.
 */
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
  const auto listed = [countryCode](const auto& codes) {
    return std::find(codes.begin(), codes.end(), countryCode) != codes.end();
  };
  return listed(kConsentCountries) || listed(kConsentCountryAliases);
}

std::string RegionFromLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));  // no encoding, no modifier
  // The first part is the language; the region is the first later part of two letters.
  std::size_t start = locale.find_first_of("_-");
  while (start != std::string_view::npos) {
    const std::size_t end = locale.find_first_of("_-", start + 1);
    // On the last part end is npos, and substr cuts the oversized count to the rest of the text.
    // In "zh-Hant-TW" the separators are at 2 and 7, so "Hant" is tried and skipped, then "TW"
    // matches.
    const std::string_view part = locale.substr(start + 1, end - start - 1);
    if (part.size() == 2 && IsLetter(part[0]) && IsLetter(part[1])) {
      std::string region(part);
      for (char& c : region)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      return region;
    }
    start = end;
  }
  return {};
}

std::string CountryLookupUrl(std::string_view host) {
  std::string url = SiteAddress(host);
  if (url.empty()) return url;
  return url.append("/json/");
}

CountryAnswer ParseCountryAnswer(std::string_view text) {
  CountryAnswer answer;
  // With exceptions off, malformed text gives a discarded value, which is tested next.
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
  // The size test comes first so that both indexes exist.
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
