// The rope hero's climb up the wall a flight ended at. At the climb's start, and again each time
// the climbing animation ends with the wall still in front, the wall's top is looked for: a flat
// top no higher than kReach above the hero's feet, just beyond the wall face ahead. When there is
// one, the climb carries the hero up the face and onto the top over kSeconds, in place of the
// animation's own lift; when there is none (the wall goes on higher) the animation climbs on and
// the top is looked for again at its end.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace engine {
class Object;
class PhysicsWorld;
}  // namespace engine

namespace game {

class RopeClimb {
 public:
  static constexpr float kReach = 4.0f;    // units above the feet a top may be, to be climbed onto
  static constexpr float kSeconds = 1.3f;  // the climb from the face onto the top
  static constexpr float kWallProbe = 2.5f;  // units ahead a wall face counts as "in front"

  // Whether a wall face stands in front of `hero` (a ray from its chest along its forward).
  static bool WallAhead(engine::PhysicsWorld& physics, const engine::Object& hero);
  // The point on the top of the wall in front that `hero` can climb onto, or nullopt.
  static std::optional<engine::Vec3> FindTop(engine::PhysicsWorld& physics,
                                             const engine::Object& hero);

  // Starts carrying the hero from `from` onto `top`.
  void Start(const engine::Vec3& from, const engine::Vec3& top);
  bool Active() const { return active_; }
  // Advances by `deltaTime` and returns where the hero is now: up the face first, then over the
  // edge. Ends (Active() false) once it is on the top.
  engine::Vec3 Step(float deltaTime);
  void Stop() { active_ = false; }

 private:
  bool active_ = false;
  float elapsed_ = 0.0f;
  engine::Vec3 from_{0.0f};
  engine::Vec3 top_{0.0f};
};

}  // namespace game
