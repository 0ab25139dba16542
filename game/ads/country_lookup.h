// The country check of the consent layer: the IP-geolocation request, the reading of its answer
// and the list of countries whose users are asked.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// The codes compared with the player's country, exactly and case-sensitively, in this order.
// The list writes Greece and the United Kingdom as "EL" and "UK"; the codes locales and lookup
// services give for them, "GR" and "GB", are accepted as well (kConsentCountryAliases).
inline constexpr std::array<std::string_view, 32> kConsentCountries = {
    "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI", "DK", "HR", "MT", "SK",
    "DE", "IT", "NL", "FI", "EE", "CY", "AT", "SE", "IE", "LV", "PL", "UK", "CH", "NO", "IS", "LI"};

inline constexpr std::array<std::string_view, 2> kConsentCountryAliases = {"GR", "GB"};

bool IsConsentCountry(std::string_view countryCode);

// The region of a system locale in upper case: "de_DE.UTF-8" and "de-DE" give "DE",
// "sr_RS@latin" "RS", "zh-Hant-TW" "TW". Empty when the locale names no region ("C", "POSIX",
// "de", "").
std::string RegionFromLocale(std::string_view locale);

// "https://" + host + "/json/". `host` is a bare host with an optional port ("geo.example:8080"),
// or starts with "http://" or "https://" to choose the scheme. An empty host, another scheme, or
// characters beyond letters, digits, '.', '-' and ':' give an empty string (nothing is fetched).
std::string CountryLookupUrl(std::string_view host);

// What an answer of the geolocation service says about the country.
struct CountryAnswer {
  enum Outcome {
    Found,    // `code` holds the two-letter code
    Missing,  // a JSON object without a "countryCode" member: nothing to ask
    Invalid,  // not a JSON object, or a "countryCode" that is no two-letter text; `problem` says
  };
  Outcome outcome = Missing;
  std::string code;
  std::string problem;
};

// Reads a non-empty answer: a JSON object whose member "countryCode" holds the code
// ({"countryCode":"DE", ...} gives "DE"). Any size or shape is safe to pass.
CountryAnswer ParseCountryAnswer(std::string_view text);

}  // namespace game
