// What a blow on a standing enemy shows, moves and tells, alike for the melee enemies (EnemyFSM)
// and the guards (EnemyBehaviorManager): its grunt, or its death groan for the killing blow; a
// flash of its figure; a push along the ground away from where the blow came from; and the
// report to the scene's HitObserver (damage number, health bar, hit-stop, kill burst).
//
// The push moves the enemy for real, a distance that grows with the damage (KnockBackDistance),
// mostly at once and then easing out over a few frames. While its navigation agent is live the
// agent is warped, so the enemy stays on the mesh (never inside a building) and keeps its
// destination; otherwise its transform moves. Whoever pushes a fighting enemy brings it back to
// its attack distance afterwards, so both sides' blows still reach (EnemyFSM chases again; a
// guard walks in on its own as it measures the path each frame).
#pragma once

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace game {

class CombatTarget;

struct BlowReaction {
  // A blow of 50 pushes an enemy back this far (m); no blow pushes further than kKnockBackMax,
  // and none less than kKnockBackMin. A killing blow throws the body twice as far.
  static constexpr float kKnockBackPer50 = 0.45f;
  static constexpr float kKnockBackMin = 0.1f;
  static constexpr float kKnockBackMax = 1.2f;
  static constexpr int kKnockBackFrames = 8;

  // Metres a blow of `damage` pushes an enemy back.
  static float KnockBackDistance(float damage, bool killing);

  // Where a blow pushes: `distance` metres along the ground in `direction`; none when 0.
  struct Push {
    engine::Vec3 direction{0.0f};
    float distance = 0.0f;
  };
  // The sound and flash of a blow of `damage` from `from` on a living `enemy` (a component on
  // its root object), and the push it takes. An enemy whose agent is off (mid-jump) is not moved:
  // its drawing alone reels back, and the push returned is none.
  static Push Land(engine::Component& enemy, float damage, const engine::Vec3& from, bool killing);
  // Moves `enemy`'s object `distance` metres along `direction` over kKnockBackFrames frames. A
  // routine of the enemy's own (it ends with the enemy).
  static engine::Routine KnockBack(engine::Component* enemy, engine::Vec3 direction,
                                   float distance);
  // Tells the scene's HitObserver, if any, of a blow of `damage` just taken by `target` (the
  // same component as `enemy`), its health already lowered.
  static void Report(engine::Component& enemy, const CombatTarget& target, float damage);
  // The height of the figure drawn under `root` (its style), 1.8 m without one.
  static float FigureHeight(const engine::Object& root);
};

}  // namespace game
