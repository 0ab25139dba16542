/*
 * Turns a surface normal into one of six faces and a face into a yaw, with the ray and text
 * helpers around that. The results chain: CastAlignmentRay yields a hit, AlignmentNormal its
 * turned normal, ClassifySurface the face and FaceYaw the angle. Nothing here keeps state.
 */
#include "game/rope_flight/surface_direction.h"

#include <sstream>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

const char* HitDirectionName(HitDirection direction) {
  switch (direction) {
    case HitDirection::None:
      return "None";
    case HitDirection::Top:
      return "Top";
    case HitDirection::Bottom:
      return "Bottom";
    case HitDirection::Forward:
      return "Forward";
    case HitDirection::Back:
      return "Back";
    case HitDirection::Left:
      return "Left";
    case HitDirection::Right:
      return "Right";
  }
  return "?";
}

// Compares the normal with the object's three rotated axes and their negatives. With no rotation,
// a normal equal to kRight gives Right, while one tilted 45 degrees between up and right equals no
// axis and gives None.
HitDirection ClassifySurface(const engine::Vec3& normal, const engine::Quat& hitRotation) {
  const engine::Vec3 up = hitRotation * engine::kUp;
  const engine::Vec3 right = hitRotation * engine::kRight;
  const engine::Vec3 forward = hitRotation * engine::kForward;
  const struct {
    engine::Vec3 axis;
    HitDirection result;
  } order[] = {
      {-up, HitDirection::Bottom},      {up, HitDirection::Top},
      {right, HitDirection::Right},     {-right, HitDirection::Left},
      {forward, HitDirection::Forward}, {-forward, HitDirection::Back},
  };
  for (const auto& face : order) {
    if (engine::ApproximatelyEqual(normal, face.axis)) return face.result;
  }
  return HitDirection::None;
}

// The yaw looks against the face's outward normal, as seen on an unrotated object: a Forward face
// points along forward, so the carrier turns 180 degrees to look into it.
std::optional<float> FaceYaw(HitDirection direction) {
  switch (direction) {
    case HitDirection::Forward:
      return 180.0f;
    case HitDirection::Back:
      return 0.0f;
    case HitDirection::Left:
      return 90.0f;
    case HitDirection::Right:
      return -90.0f;
    case HitDirection::None:
    case HitDirection::Top:
    case HitDirection::Bottom:
      break;
  }
  return std::nullopt;
}

std::optional<engine::RaycastHit> CastAlignmentRay(engine::PhysicsWorld& physics,
                                                   const engine::Object& carrier,
                                                   const engine::Vec3& anchor) {
  return physics.RaycastExcluding(carrier.GetTransform().Position(), engine::Normalized(anchor),
                                  kAlignmentRayLength, engine::kDefaultRaycastLayers, carrier);
}

engine::Vec3 AlignmentNormal(const engine::RaycastHit& hit) {
  // The hit object is used unchecked, so pass only a hit that names one.
  return hit.object->GetTransform().TransformDirection(hit.normal);
}

std::string VectorText(const engine::Vec3& v) {
  std::ostringstream out;
  out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return out.str();
}

std::string RotationText(const engine::Quat& q) {
  std::ostringstream out;
  out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
  return out.str();
}

}  // namespace game
