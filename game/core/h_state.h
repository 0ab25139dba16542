// The state of a civilian. The civilian entries store the starting state as its number, so the
// values are fixed.
#pragma once

#include <cstdint>

namespace game {

enum class HState : int32_t {
  IDLE = 0,
  WALK = 1,
  RUN = 2,
  DIE = 3,
};

inline constexpr int kHStateCount = 4;

// The enumerator's name ("WALK"), or "?" for a value outside the enumeration.
constexpr const char* HStateName(HState state) {
  switch (state) {
    case HState::IDLE:
      return "IDLE";
    case HState::WALK:
      return "WALK";
    case HState::RUN:
      return "RUN";
    case HState::DIE:
      return "DIE";
  }
  return "?";
}

}  // namespace game
