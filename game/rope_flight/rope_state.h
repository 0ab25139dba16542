// The rope hero's one rope state of the process (RopeHeroStateManager::currentRopeState).
// StartFly and Flying are declared for data and reports but never entered: a flight in progress
// is told by RopeManager::IsRopeCreated.
#pragma once

#include <cstdint>

namespace game {

enum class RopeState : int32_t {
  Normal = 0,
  StartFly = 1,
  Flying = 2,
  EndFly = 3,
  Climbing = 4,
  EndClimb = 5,
};

// The enumerator's name ("EndFly"), or "?" for a value outside the enumeration.
constexpr const char* RopeStateName(RopeState state) {
  switch (state) {
    case RopeState::Normal:
      return "Normal";
    case RopeState::StartFly:
      return "StartFly";
    case RopeState::Flying:
      return "Flying";
    case RopeState::EndFly:
      return "EndFly";
    case RopeState::Climbing:
      return "Climbing";
    case RopeState::EndClimb:
      return "EndClimb";
  }
  return "?";
}

}  // namespace game
