#include "game/rope_flight/rope_climb.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace game {

namespace {

// Height of the wall probe above the feet (about the chest).
constexpr float kChestHeight = 0.9f;
// How far past the wall face the top is probed, and how far onto it the climb ends.
constexpr float kOntoTop = 0.6f;
// A top lower than this above the feet is the street or a step, not a wall's top.
constexpr float kMinRise = 0.5f;
// A surface whose normal leans more than this from the vertical is no top to stand on.
constexpr float kMinTopNormalY = 0.7f;
// The share of the climb spent going up the face; the rest goes over the edge.
constexpr float kUpShare = 0.7f;
// Clearance above the top while going over the edge.
constexpr float kOverEdge = 0.05f;

}  // namespace

bool RopeClimb::WallAhead(engine::PhysicsWorld& physics, const engine::Object& hero) {
  const engine::Transform& t = hero.GetTransform();
  return physics
      .RaycastExcluding(t.Position() + engine::kUp * kChestHeight, t.Forward(), kWallProbe,
                        engine::kDefaultRaycastLayers, hero)
      .has_value();
}

std::optional<engine::Vec3> RopeClimb::FindTop(engine::PhysicsWorld& physics,
                                               const engine::Object& hero) {
  const engine::Transform& t = hero.GetTransform();
  const engine::Vec3 feet = t.Position();
  engine::Vec3 forward = t.Forward();
  forward.y = 0.0f;
  if (engine::SqrLength(forward) < 1e-6f) return std::nullopt;
  forward = engine::Normalized(forward);
  const auto face = physics.RaycastExcluding(feet + engine::kUp * kChestHeight, forward, kWallProbe,
                                             engine::kDefaultRaycastLayers, hero);
  if (!face) return std::nullopt;
  // Straight down onto the wall from above the reach: a wall taller than the reach puts the
  // probe's start inside it, and a ray leaving a collider does not meet it.
  engine::Vec3 above = face->point + forward * kOntoTop;
  above.y = feet.y + kReach;
  const auto top = physics.RaycastExcluding(above, -engine::kUp, kReach - kMinRise,
                                            engine::kDefaultRaycastLayers, hero);
  if (!top || top->normal.y < kMinTopNormalY) return std::nullopt;
  return top->point;
}

void RopeClimb::Start(const engine::Vec3& from, const engine::Vec3& top) {
  active_ = true;
  elapsed_ = 0.0f;
  from_ = from;
  top_ = top;
}

engine::Vec3 RopeClimb::Step(float deltaTime) {
  elapsed_ += deltaTime;
  const float progress = std::clamp(elapsed_ / kSeconds, 0.0f, 1.0f);
  if (progress >= 1.0f) active_ = false;
  if (progress < kUpShare) {
    engine::Vec3 at = from_;
    at.y = from_.y + (top_.y + kOverEdge - from_.y) * (progress / kUpShare);
    return at;
  }
  const float over = (progress - kUpShare) / (1.0f - kUpShare);
  engine::Vec3 at = engine::Lerp(from_, top_, over);
  at.y = top_.y + kOverEdge * (1.0f - over);
  return at;
}

}  // namespace game
