/*
 * Keeps a capsule's radius, height, axis and centre and packs them into a ColliderShape. Each
 * setter stores first and then calls ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <cassert>

#include "engine/core/fields.h"
#include "engine/platform/log.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // A wrong axis from code is a caller's error, while one from data is replaced in Fields.
  assert(axis >= 0 && axis <= 2 && "a capsule's direction is 0 (X), 1 (Y) or 2 (Z)");
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = radius_;
  shape.height = height_;
  shape.axis = direction_;
  shape.center = center_;
  return shape;
}

void CapsuleCollider::Fields(FieldVisitor& fields) {
  fields.Field("radius", radius_);
  fields.Field("height", height_);
  fields.Field("direction", direction_);
  fields.Field("center", center_);
  // Runs before the base call reports the shape, so a direction of 5 has already become 1 by then.
  if (direction_ < 0 || direction_ > 2) {
    Log::Warning("CapsuleCollider: direction ", direction_, " is not 0, 1 or 2; using 1 (Y)");
    direction_ = 1;
  }
  Collider::Fields(fields);
}

}  // namespace engine
