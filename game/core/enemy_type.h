// The kind of a melee enemy. Level data stores the number, so the values are fixed.
#pragma once

#include <cstdint>

namespace game {

enum class EnemyType : int32_t {
  SimpleApe = 0,
  BatApe = 1,
  Monster = 2,
  BatMonster = 3,
  Robot = 4,
};

inline constexpr int kEnemyTypeCount = 5;

// The enumerator's name ("BatApe"), or "?" for a value outside the enumeration.
constexpr const char* EnemyTypeName(EnemyType type) {
  switch (type) {
    case EnemyType::SimpleApe:
      return "SimpleApe";
    case EnemyType::BatApe:
      return "BatApe";
    case EnemyType::Monster:
      return "Monster";
    case EnemyType::BatMonster:
      return "BatMonster";
    case EnemyType::Robot:
      return "Robot";
  }
  return "?";
}

}  // namespace game
