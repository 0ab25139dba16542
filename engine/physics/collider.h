// Base of the collider components: a shape on an object that takes part in contacts and queries.
//
// A collider moves with the nearest enabled Body on its object or on one of its parents; with none
// it is static and follows its object's transform when code moves it. Solid colliders of a body
// form one compound with it. The object's lossy scale applies to the shape. A collider takes part
// only while it is enabled and its object is active in the hierarchy.
//
// A trigger collider pushes nothing: it reports OnTriggerBegin/Persist/End for what overlaps it,
// as long as one side of the pair has a body (kinematic counts). Queries never see triggers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

namespace detail {
struct ColliderRecord;
}

class Body;
class PhysicsWorld;

// An unscaled shape in the collider's object space, as a collider describes itself.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};      // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: end to end, caps included
  int axis = 1;         // capsule: 0 = X, 1 = Y, 2 = Z
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // The body this collider moves with, or null when it is static.
  Body* GetAttachedBody() const;

  virtual ColliderShape Shape() const = 0;

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses call this after any change to what Shape() returns.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  detail::ColliderRecord* record_ = nullptr;  // owned by the PhysicsWorld while registered
};

}  // namespace engine
