/*
 * Describes a sphere to the base collider; the setters store the value before ShapeChanged(), so
 * Shape() then returns the new one.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/fields.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = radius_;
  shape.center = center_;
  return shape;
}

void SphereCollider::Fields(FieldVisitor& fields) {
  fields.Field("radius", radius_);
  fields.Field("center", center_);
  // The base class visits its own fields after these two.
  Collider::Fields(fields);
}

}  // namespace engine
