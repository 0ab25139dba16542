/*
 * Reads the city and the levels, checks them against each other and the templates, and returns
 * both or nothing.
 */
#include "scenes/gameplay_data.h"

#include "engine/core/world.h"
#include "scenes/content.h"

namespace scenes {

std::optional<GameplayData> LoadGameplayData(const engine::World& world,
                                             std::vector<std::string>& errors) {
  // The caller's list may already hold problems, so growth is what counts: with 2 lines on entry,
  // a third fails this load.
  const std::size_t before = errors.size();
  const std::string data = DataDir();
  std::optional<game::CityLayout> city = game::LoadCityLayout(data + "/city/downtown.json", errors);
  // Read even when the city failed, so one run lists the problems of both files.
  std::optional<game::LevelData> levels = game::LoadLevelData(data + "/levels/levels.json", errors);
  if (levels) {
    game::CheckLevelTemplates(*levels, world.Templates(), errors);
    if (city) game::CheckLevelsAgainstCity(*levels, *city, 0.5f, errors);
  }
  if (!city || !levels || errors.size() > before) return std::nullopt;
  return GameplayData{std::move(*city), std::move(*levels)};
}

}  // namespace scenes
