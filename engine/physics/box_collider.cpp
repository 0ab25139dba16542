/*
 * Keeps a box's size and centre and hands them to the simulation as a ColliderShape. Each setter
 * stores its value before calling ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/fields.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.size = size_;
  shape.center = center_;
  return shape;
}

void BoxCollider::Fields(FieldVisitor& fields) {
  fields.Field("size", size_);
  fields.Field("center", center_);
  // Comes last because the base reports the shape change.
  Collider::Fields(fields);
}

}  // namespace engine
