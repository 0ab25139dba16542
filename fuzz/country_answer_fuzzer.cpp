// Geolocation answers of any bytes: each one is found, missing or invalid, and a found code is
// two letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/ads/country_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::CountryAnswer answer = game::ParseCountryAnswer(text);
  if (answer.outcome == game::CountryAnswer::Found && answer.code.size() != 2) std::abort();
  if (answer.outcome == game::CountryAnswer::Invalid && answer.problem.empty()) std::abort();
  (void)game::CountryLookupUrl(text);
  return 0;
}
