// What the civilian set-up tells a freshly created civilian. The civilian state machine component
// (HumanFSM) implements it; each call only stores its argument. Calls, in order: SetupState,
// SetupWayPoints. A civilian template without an implementation is created and told nothing.
#pragma once

#include <vector>

#include "game/core/h_state.h"
#include "game/core/placement.h"

namespace game {

class HumanSpawnSetup {
 public:
  virtual ~HumanSpawnSetup() = default;

  virtual void SetupState(HState state) = 0;
  // The civilian's way points in world space, in walking order (a copy: keep it).
  virtual void SetupWayPoints(const std::vector<Placement>& wayPoints) = 0;
};

}  // namespace game
