// The ten placement hooks of the ads layer, which the menus, the loading screen and the HUD call
// at fixed moments. The ads component implements them; callers find it with a type search
// (World::FindComponent<AdsPlacement>(true)), which finds the one kept across scene loads, and
// skip the call while there is none. No arguments, no results; main thread only.
#pragma once

namespace game {

class AdsPlacement {
 public:
  virtual ~AdsPlacement() = default;
  virtual void OnLoading() = 0;
  virtual void OnHomeButton() = 0;
  virtual void OnNextButton() = 0;
  virtual void OnReplayButton() = 0;
  virtual void OnGamePause() = 0;
  virtual void OnGameFail() = 0;
  virtual void OnGameComplete() = 0;
  virtual void OnMoreGames() = 0;
  virtual void OnExitScreen() = 0;
  virtual void OnSettingsScreen() = 0;
};

}  // namespace game
