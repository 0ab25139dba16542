/*
 * Picks the nearest living target inside a flat wedge in front of the hero and turns the hero to
 * it at once. Heights are dropped throughout, so they neither shorten the reach nor tilt the hero.
 */
#include "game/heroes/strike_aim.h"

#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/combat_target.h"

namespace game {

const CombatTarget* StrikeAim::Turn(const engine::World& world, engine::Transform& hero,
                                    float reach) {
  const engine::Vec3 from = hero.Position();
  engine::Vec3 facing = hero.Forward();
  facing.y = 0.0f;
  if (engine::Length(facing) < 1e-4f) return nullptr;
  facing = engine::Normalized(facing);
  // Comparing cosines avoids an arc cosine per target: cos 80° is about 0.17, and a smaller dot
  // product means a wider angle.
  const float minCos = std::cos(kHalfAngleDeg * 3.14159265f / 180.0f);
  const CombatTarget* best = nullptr;
  engine::Vec3 bestWay{0.0f};
  float bestDistance = std::numeric_limits<float>::max();
  for (const CombatTarget* target : world.FindComponents<CombatTarget>()) {
    if (!target->IsTargetAlive()) continue;
    engine::Vec3 way = target->TargetPosition() - from;
    way.y = 0.0f;
    const float distance = engine::Length(way);
    if (distance > reach || distance >= bestDistance) continue;
    // One standing right on the hero counts as in front.
    if (distance > 0.2f && glm::dot(way / distance, facing) < minCos) continue;
    best = target;
    bestWay = way;
    bestDistance = distance;
  }
  // Within a millimetre there is no usable direction, so the target is returned without a turn.
  if (best != nullptr && bestDistance > 1e-3f) {
    hero.SetRotation(engine::LookRotation(bestWay / bestDistance));
  }
  return best;
}

}  // namespace game
