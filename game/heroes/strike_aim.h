// Aim help for strikes, as a phone's thumb needs it: a punch, kick or jump attack turns the hero
// at once to face the nearest living enemy in front of it (within `kHalfAngleDeg` of its facing)
// and within reach, so a press the player meant to land, lands. Enemies behind the hero or out
// of reach are left alone: the hero does not spin around on its own.
#pragma once

#include "game/core/player_type.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class CombatTarget;

struct StrikeAim {
  static constexpr float kHalfAngleDeg = 80.0f;
  // Metres from the hero's origin to the enemy's; the monster's arms are longer.
  static constexpr float kReach = 2.8f;
  static constexpr float kMonsterReach = 4.0f;

  static float ReachOf(PlayerType form) {
    return form == PlayerType::Monster ? kMonsterReach : kReach;
  }
  // Turns `hero` about the up axis toward the chosen enemy and returns it; null (the hero
  // unturned) when none qualifies. Call when a strike starts, in any phase.
  static const CombatTarget* Turn(const engine::World& world, engine::Transform& hero, float reach);
};

}  // namespace game
