// A box collider: full edge lengths `size` (metres, before the object's scale) around `center`
// in the object's space.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);

  ColliderShape Shape() const override;
  // Data: "isTrigger", "size", "center".
  void Fields(FieldVisitor& fields) override;

 private:
  Vec3 size_{1.0f};
  Vec3 center_{0.0f};
};

}  // namespace engine
