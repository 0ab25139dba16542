/*
 * Derives world placement from local placement by recursing through the owner's parents, and turns
 * world values back into local ones when they are set. Nothing is cached, so a moved parent shows
 * in its children at the next read, and a read costs more the deeper the object sits. Going up, a
 * point is scaled, rotated, then moved at each level; going down undoes this in reverse order,
 * starting at the root.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"

namespace engine {

const Transform* Transform::ParentTransform() const {
  const Object* parent = owner_.Parent();
  return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
  const Transform* parent = ParentTransform();
  return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  const Transform* parent = ParentTransform();
  return parent != nullptr ? parent->Rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores the rotations between levels, so under a rotated
// parent with uneven scale it only approximates what LocalToWorld does.
Vec3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  const Transform* parent = ParentTransform();
  localPosition_ = parent != nullptr ? parent->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quat& r) {
  const Transform* parent = ParentTransform();
  // The parent's rotation is undone on the left because Rotation() applies it on the left.
  localRotation_ = glm::normalize(parent != nullptr ? glm::inverse(parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  SetPosition(p);
  SetRotation(r);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* parent = ParentTransform();
  return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Transform* parent = ParentTransform();
  const Vec3 inParent = parent != nullptr ? parent->InverseTransformPoint(world) : world;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis scaled to 0 cannot be inverted and yields 0 instead of infinity or NaN. For an
  // unrotated root at x = 10 with scale 2, world x = 16 gives (16 - 10) / 2 = 3.
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformVector(const Vec3& local) const {
  const Vec3 inParent = localRotation_ * (localScale_ * local);
  const Transform* parent = ParentTransform();
  return parent != nullptr ? parent->TransformVector(inParent) : inParent;
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  const Transform* parent = ParentTransform();
  return parent != nullptr ? parent->LocalToWorld() * local : local;
}

}  // namespace engine
