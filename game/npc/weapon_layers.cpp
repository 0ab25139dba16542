/*
 * Folds a list of layer names into one bit mask, using the layer table of the owner's world.
 */
#include "game/npc/weapon_layers.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace game {

engine::LayerMask LayerMaskFromNames(const engine::Component& owner,
                                     const std::vector<std::string>& names,
                                     std::string_view field) {
  engine::LayerMask mask = 0;
  for (const std::string& name : names) {
    const int layer = owner.GetWorld().Layers().Layer(name);
    // A negative number means an unknown name, and must not reach the shift below.
    if (layer < 0) {
      engine::Log::Warning("\"", owner.GetObject().Name(), "\": no layer named \"", name, "\" in ",
                           field, "; name one of the game's layers");
      continue;
    }
    // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
    mask |= 1u << static_cast<unsigned>(layer);
  }
  return mask;
}

}  // namespace game
