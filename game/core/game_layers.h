// The game's object layers (0-7 keep the engine's names): the player's forms, enemies, street
// props that can be lifted and thrown, and the city's static boxes.
#pragma once

#include "engine/core/layers.h"

namespace game {

struct GameLayers {
  static constexpr int Player = 8;
  static constexpr int Enemy = 9;
  static constexpr int Props = 10;
  static constexpr int City = 11;

  // Names them in a world's layer table, before any data that names layers loads.
  static void Name(engine::LayerTable& layers) {
    layers.SetName(Player, "Player");
    layers.SetName(Enemy, "Enemy");
    layers.SetName(Props, "Props");
    layers.SetName(City, "City");
  }
};

}  // namespace game
