// The lock overlays of a level-selection screen, and the unlock count behind them.
//
// Levels share one numbering across both missions (mission 2 starts at 6). "UnLocked" in the
// settings store is the number of unlocked levels: levels 1..UnLocked can be chosen. The count
// starts at 1 the first time a selection screen is shown and only grows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {
class SettingsStore;
}

namespace game {

// One level button's lock overlay.
struct LockLevelInfo {
  std::string Name;          // label of the entry
  engine::ObjectRef locked;  // the overlay object shown over the button while the level is locked

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("locked", locked);
  }
};

class LevelLockUnlockManager : public engine::Component {
 public:
  // Overlays in level order: entry k covers level number k + 2 (level 1 is never locked).
  std::vector<LockLevelInfo> _levelLockInfo;

  void Fields(engine::FieldVisitor& fields) override;

  // Runs when the screen object is first activated: hides the overlays of entries
  // 0..GetLevelUnlock() - 2. Overlays of locked levels keep the state the scene gave them, and
  // an unlock count beyond the list hides every overlay and nothing more.
  void OnCreate() override;

  // The unlock count, creating "UnLocked" = 1 when the store has no such key.
  int GetLevelUnlock();
  static int GetLevelUnlock(engine::SettingsStore& store);

  // Called by the HUD when a level is won with the player alive. Takes the level just played
  // from "MISSION" and its level key (M1_LEVEL, default 1; M2_LEVEL, default 6); when that level
  // is at or below the unlock count, the count goes up by one (so winning any unlocked level
  // raises it). Any other "MISSION" value, or absent, changes nothing.
  static void SetLevelUnlock(engine::SettingsStore& store);
};

}  // namespace game
