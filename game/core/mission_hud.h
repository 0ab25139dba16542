// What the level controller needs of the HUD. The HUD component (GameplayHud) implements it;
// the controller reaches it through its `uiManager` object reference, or by a type search when
// that is empty, and skips the calls when the scene has no HUD.
#pragma once

namespace game {

class MissionHud {
 public:
  virtual ~MissionHud() = default;

  // Shows `kills` as the kill counter against UiManager::totalEnemies.
  virtual void OnEnemyKill(int kills) = 0;
  // Ends the level as won (unlocks the next level and shows the completion screen while the
  // player is alive).
  virtual void OnMissionCompleted() = 0;
};

}  // namespace game
