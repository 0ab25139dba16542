// The state of a traffic car. Fixed values, like the other shared enumerations.
#pragma once

#include <cstdint>

namespace game {

enum class CarState : int32_t {
  STOP = 0,
  PATROL = 1,
  ALERT = 2,
  DESTROY = 3,
};

inline constexpr int kCarStateCount = 4;

// The enumerator's name ("ALERT"), or "?" for a value outside the enumeration.
constexpr const char* CarStateName(CarState state) {
  switch (state) {
    case CarState::STOP:
      return "STOP";
    case CarState::PATROL:
      return "PATROL";
    case CarState::ALERT:
      return "ALERT";
    case CarState::DESTROY:
      return "DESTROY";
  }
  return "?";
}

}  // namespace game
