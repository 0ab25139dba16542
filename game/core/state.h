// The state of a melee enemy's state machine. Level data stores the starting state as its
// number, so the values are fixed.
#pragma once

#include <cstdint>

namespace game {

enum class State : int32_t {
  IDLE = 0,
  PATROL = 1,
  CHASE = 2,
  ATTACK = 3,
  JUMPATTACK = 4,
  Die = 5,
};

inline constexpr int kStateCount = 6;

// The enumerator's name ("PATROL"), or "?" for a value outside the enumeration.
constexpr const char* StateName(State state) {
  switch (state) {
    case State::IDLE:
      return "IDLE";
    case State::PATROL:
      return "PATROL";
    case State::CHASE:
      return "CHASE";
    case State::ATTACK:
      return "ATTACK";
    case State::JUMPATTACK:
      return "JUMPATTACK";
    case State::Die:
      return "Die";
  }
  return "?";
}

}  // namespace game
