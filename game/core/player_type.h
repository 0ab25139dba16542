// The hero form. The value is also the form's index in the hero roster and the number passed as
// the "PunchType" and "KickType" animation parameters, so the values are fixed.
#pragma once

#include <cstdint>

namespace game {

enum class PlayerType : int32_t {
  Normal = 0,  // the human fighter
  RopeHero = 1,
  FlyingHero = 2,  // the robot
  Monster = 3,
};

inline constexpr int kPlayerTypeCount = 4;

// The enumerator's name ("Normal"), or "?" for a value outside the enumeration.
constexpr const char* PlayerTypeName(PlayerType type) {
  switch (type) {
    case PlayerType::Normal:
      return "Normal";
    case PlayerType::RopeHero:
      return "RopeHero";
    case PlayerType::FlyingHero:
      return "FlyingHero";
    case PlayerType::Monster:
      return "Monster";
  }
  return "?";
}

}  // namespace game
