// Which face of an object a ray from the rope hero met, and the yaw that faces it. Shared by the
// surface-direction service (DirectionManager) and the rope hero's own turning (RopeHeroManager),
// which both name this enumeration as their nested HitDirection.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Object;
}

namespace game {

enum class HitDirection : int {
  None = 0,
  Top = 1,
  Bottom = 2,
  Forward = 3,
  Back = 4,
  Left = 5,
  Right = 6,
};

// The enumerator's name ("Top"), or "?" for a value outside the enumeration.
const char* HitDirectionName(HitDirection direction);

// The face of an object rotated by `hitRotation` that `normal` names: the first of its down, up,
// right, left, forward and back vectors (in that order) that equals `normal` by
// engine::ApproximatelyEqual, else None. The comparison is exact up to that tiny tolerance, so a
// slanted face is None.
HitDirection ClassifySurface(const engine::Vec3& normal, const engine::Quat& hitRotation);

// Absolute yaw in degrees (world vertical axis) that turns a carrier to a face: Forward 180,
// Back 0, Left 90, Right -90; nullopt for None, Top and Bottom, which leave the rotation alone.
std::optional<float> FaceYaw(HitDirection direction);

// The surface-direction service's ray: from `carrier`'s position along the anchor point's own
// position vector, normalised (from the world origin, not from the carrier to the anchor), 3
// units long, against the default ray-cast layers. The carrier's own colliders are not hit (a ray
// that starts inside a collider does not see it). No hit for a zero anchor. The rope hero's own
// end-of-flight turn casts from the hero towards the anchor instead.
std::optional<engine::RaycastHit> CastAlignmentRay(engine::PhysicsWorld& physics,
                                                   const engine::Object& carrier,
                                                   const engine::Vec3& anchor);
inline constexpr float kAlignmentRayLength = 3.0f;

// The hit's surface normal passed once more through the hit object's transform as a direction
// (local to world), as the service classifies it.
engine::Vec3 AlignmentNormal(const engine::RaycastHit& hit);

// "(x, y, z)" and "(x, y, z, w)" for the diagnostic log.
std::string VectorText(const engine::Vec3& v);
std::string RotationText(const engine::Quat& q);

}  // namespace game
