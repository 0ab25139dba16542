// The ads layer's part of a run report: every placement call in "events.placements" and, while
// the ads component exists, an "ads" section with the interstitial, banner, rewarded video,
// open dialogs and the looked-up country.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// "events.placements" is always written (empty without the ads component).
void AddAdsToReport(const engine::World& world, nlohmann::json& report);

}  // namespace game
