// Data files of any bytes: each loader gives its data or a list of problems, nothing else. The
// first byte picks the loader, the rest is the file's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/audio/sound_recipe.h"
#include "game/mission/city_layout.h"
#include "game/mission/level_data.h"

namespace {

template <class Result>
void Check(const Result& result, const std::vector<std::string>& errors) {
  if (!result && errors.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const nlohmann::json document =
      nlohmann::json::parse(data + 1, data + size, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return 0;
  std::vector<std::string> errors;
  switch (data[0] % 4) {
    case 0:
      Check(game::ParseLevelData(document, "levels.json", errors), errors);
      break;
    case 1:
      Check(game::ParseCityLayout(document, "city.json", errors), errors);
      break;
    case 2:
      Check(engine::ParseSoundRecipe(document, "sounds.json", "", errors), errors);
      break;
    default:
      Check(engine::ParseAnimatorController(document, "animation.json", "fuzz", errors), errors);
      break;
  }
  return 0;
}
