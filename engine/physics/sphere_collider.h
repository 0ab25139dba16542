// A sphere collider: `radius` (metres, scaled by the largest axis of the object's scale) around
// `center` in the object's space.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);

  ColliderShape Shape() const override;
  // Data: "isTrigger", "radius", "center".
  void Fields(FieldVisitor& fields) override;

 private:
  float radius_ = 0.5f;
  Vec3 center_{0.0f};
};

}  // namespace engine
