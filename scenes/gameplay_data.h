// The city and the level records the gameplay scene is built from. They are read and checked once,
// when the game's content is registered: a problem in either file stops start-up with its file
// and JSON path, and every gameplay load after that takes the records as known to be good.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "game/mission/city_layout.h"
#include "game/mission/level_data.h"

namespace engine {
class World;
}

namespace scenes {

struct GameplayData {
  game::CityLayout city;
  game::LevelData levels;
};

// Reads data/city/downtown.json and data/levels/levels.json and checks them: their own shapes and
// values, the template names the levels use against the world's templates (load those first) and
// every way point against the city. Nullopt with one line per problem when anything is wrong.
std::optional<GameplayData> LoadGameplayData(const engine::World& world,
                                             std::vector<std::string>& errors);

// Holds the checked data for the gameplay scene's loads. It has no frame work of its own.
class GameplayDataHolder : public engine::System {
 public:
  explicit GameplayDataHolder(GameplayData data)
      : data_(std::make_shared<const GameplayData>(std::move(data))) {}
  std::shared_ptr<const GameplayData> Data() const { return data_; }

 private:
  std::shared_ptr<const GameplayData> data_;
};

}  // namespace scenes
