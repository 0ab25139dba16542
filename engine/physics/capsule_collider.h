// A capsule collider: a cylinder with half-sphere caps along one axis of the object's space
// (0 = X, 1 = Y, 2 = Z), `height` end to end including the caps (a height below twice the radius
// gives a sphere). The object's scale along the axis scales the height; the larger of the other
// two scales the radius.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  void SetDirection(int axis);  // 0, 1 or 2
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);

  ColliderShape Shape() const override;
  // Data: "isTrigger", "radius", "height", "direction", "center".
  void Fields(FieldVisitor& fields) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  Vec3 center_{0.0f};
};

}  // namespace engine
