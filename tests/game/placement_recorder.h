// Records the ad placements the HUD and the menu call, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/core/ads_placement.h"

namespace gametest {

// Stands in for the ad placements by appending each callback's own name to one public list, so a
// test can compare both which placements were called and in what order. Repeated calls are kept as
// separate entries, and nothing here empties the list between the phases of a test.
class PlacementRecorder : public engine::Component, public game::AdsPlacement {
 public:
  std::vector<std::string> calls;
  void OnLoading() override { calls.push_back("OnLoading"); }
  void OnHomeButton() override { calls.push_back("OnHomeButton"); }
  void OnNextButton() override { calls.push_back("OnNextButton"); }
  void OnReplayButton() override { calls.push_back("OnReplayButton"); }
  void OnGamePause() override { calls.push_back("OnGamePause"); }
  void OnGameFail() override { calls.push_back("OnGameFail"); }
  void OnGameComplete() override { calls.push_back("OnGameComplete"); }
  void OnMoreGames() override { calls.push_back("OnMoreGames"); }
  void OnExitScreen() override { calls.push_back("OnExitScreen"); }
  void OnSettingsScreen() override { calls.push_back("OnSettingsScreen"); }
};

}  // namespace gametest
