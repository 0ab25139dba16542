// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement derived from them. Every object owns exactly one transform.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return owner_; }

  // Local placement, relative to the parent (the world when there is none).
  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
  void SetLocalScale(const Vec3& s) { localScale_ = s; }
  void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = FromEuler(degrees); }

  // World placement.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& r);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& r);

  // World axes of this object.
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  void SetForward(const Vec3& forward) { SetRotation(LookRotation(forward, kUp)); }

  // Local to world and back. Points take position, rotation and scale; directions only rotation;
  // vectors rotation and scale.
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }
  Vec3 TransformVector(const Vec3& local) const;

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

  void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }
  // Rotates by Euler degrees about the object's own axes.
  void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * FromEuler(degrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = kUp) {
    SetRotation(LookRotation(worldTarget - Position(), up));
  }

 private:
  const Transform* ParentTransform() const;

  Object& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
};

}  // namespace engine
