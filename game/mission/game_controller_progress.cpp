// Mission flow of the level controller: the tour, message and confirmation (written in
// mission_progress.cpp), kill and pick counting, the completion check and its 5-second routine.
#include "engine/platform/log.h"
#include "game/core/mission_hud.h"
#include "game/mission/game_controller.h"
#include "game/mission/mission_progress.h"

namespace game {

// Not a coroutine itself: it returns the routine made by mission_progress, and the caller has to
// start it.
engine::Routine GameController::OnIntroCameraSetup(int _cLevel) {
  return mission_progress::IntroCameraTour(this, _cLevel);
}

engine::Routine GameController::OnMessageSetup() {
  return mission_progress::MessageSetup(this);
}

engine::Routine GameController::OnTypeMessage(int _level) {
  return mission_progress::TypeMessage(this, _level);
}

void GameController::OnUnderstandClick() {
  mission_progress::UnderstandClick(*this);
}

// The count goes up first, so both the HUD and the completion check see the kill that was just
// made.
void GameController::OnKillUpdate() {
  ++enemiesKilled;
  if (MissionHud* hud = Hud()) hud->OnEnemyKill(enemiesKilled);
  CheckLevelComplete();
}

void GameController::OnPickUpdate() {
  ++totalPicked;
  CheckLevelComplete();
}

void GameController::CheckLevelComplete() {
  // Guards the index below when no valid level was chosen, for example _currentLevel 0.
  if (_currentLevel < 1 || static_cast<std::size_t>(_currentLevel) > levelsSetting.size()) return;
  const LevelManager& lm = levelsSetting[static_cast<std::size_t>(_currentLevel - 1)];
  // With totalKill 3, the first two kills return here and the third goes on.
  if (enemiesKilled < lm.totalKill) return;
  if (lm.isSpawnPickable) engine::Log::Info("All killed...");
  StartRoutine(OnShowLevelCompleteUI());
}

engine::Routine GameController::OnShowLevelCompleteUI() {
  co_await engine::Wait(5.0);
  // The HUD is looked up after the wait, so no pointer is kept across the five seconds.
  if (MissionHud* hud = Hud()) hud->OnMissionCompleted();
}

}  // namespace game
