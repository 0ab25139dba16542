// The HUD's process-wide status values, shared by heroes, enemies, the character controller and
// the level controller. Plain static fields, read and written directly on the main thread;
// nothing is notified of a change, every reader tests a value when it acts.
//
// Lifetime: all false or 0 when the program starts. When the gameplay scene's HUD is created it
// clears IsStart and the heroes' state flags (IsRopeCreating, IsFly, IsFastMove, IsClimbing, IsPick
// and RopeManager::IsRopeCreated), so a level that ended in mid-flight does not leave the next one
// unplayable; IsPlayerAlive is set when that scene starts. totalEnemies and timeLeft keep what
// they held until the level sets them.
//
// This declares only the shared statics; the HUD component (ui::GameplayHud) derives from it.
#pragma once

namespace game {

struct UiManager {
  static inline bool IsRopeCreating = false;  // rope button pressed, not yet taken by the caster
  static inline bool IsFly = false;           // the robot is in flight
  static inline bool IsSuperJump = false;     // no component sets it: stays false
  static inline bool IsFastMove = false;      // the monster's fast move is on
  static inline bool IsClimbing = false;      // the rope hero is climbing
  static inline bool IsPick = false;          // the monster is picking or holding an object
  static inline bool IsPlayerAlive = false;
  static inline int totalEnemies = 0;   // the level's kill target, shown by the counter
  static inline float timeLeft = 0.0f;  // seconds left on the level timer
  static inline bool IsStart = false;   // the level timer runs
};

}  // namespace game
