// What the level set-up tells a freshly created enemy, before the enemy's own start-up runs. The
// enemy state machine component (EnemyFSM) implements it; each call only stores its argument.
// The set-up calls, in this order: OnSetupEnenmyType, OnSetupState, OnWayPointsSetup. An enemy
// template without an implementation is created all the same and told nothing.
#pragma once

#include <vector>

#include "game/core/enemy_type.h"
#include "game/core/placement.h"
#include "game/core/state.h"

namespace game {

class EnemySpawnSetup {
 public:
  virtual ~EnemySpawnSetup() = default;

  virtual void OnSetupEnenmyType(EnemyType type) = 0;
  virtual void OnSetupState(State state) = 0;
  // The enemy's way points in world space, in patrol order (a copy: keep it).
  virtual void OnWayPointsSetup(const std::vector<Placement>& wayPoints) = 0;
};

}  // namespace game
