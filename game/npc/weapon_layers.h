// Layer masks that weapon data names by layer ("attackLayer": ["Default", "Enemy", "Props"]).
// Data keeps the names, since layer numbers are the game's business (GameLayers) and not the
// data's; components turn them into a mask when they start, once the world's layer table is named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/layers.h"

namespace engine {
class Component;
}

namespace game {

// The mask of the named layers of `owner`'s world. Each unknown name writes one warning naming
// the owner's object and `field`, and adds nothing. Call from OnStart or later.
engine::LayerMask LayerMaskFromNames(const engine::Component& owner,
                                     const std::vector<std::string>& names, std::string_view field);

}  // namespace game
