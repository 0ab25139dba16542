// What a contact callback is told about the other side of a touching pair of solid colliders.
//
// A Collision is built by PhysicsWorld for one recipient side and handed out by const reference in
// OnCollisionBegin/Persist/End; it and its contact span are valid only during that call (copy the
// values you want to keep, and keep Handle<> rather than the references across frames).
#pragma once

#include <cstddef>
#include <span>

#include "engine/core/math.h"

namespace engine {

class Body;
class Collider;
class Object;

// One point of a contact, in world space. `normal` is a unit vector pointing from the other
// collider towards the recipient (a box resting on a floor sees normals pointing up);
// `separation` is the signed distance between the surfaces in metres, negative when they
// overlap.
struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float separation = 0.0f;
};

// At most this many points are kept per pair and step (the deepest first); enough for any pair of
// boxes, spheres and capsules, including compounds of a few parts.
inline constexpr std::size_t kMaxContactPoints = 8;

struct Collision {
  // The other collider of the pair.
  Collider& collider;
  // The other side's object: the object of the other collider's body when it has one (so a hit on
  // a child part of a car names the car), else the other collider's own object.
  Object& object;
  // The body the other collider moves with, or null when it is static.
  Body* body;
  // The touching points of this step (at least one for Begin and Persist; those of the last
  // touching step for End).
  std::span<const ContactPoint> contacts;
  // The other side's velocity minus the recipient's, in m/s, both as they were before the step's
  // solve: its length is the impact speed on Begin.
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
