/*
 * Ties a collider's life to the PhysicsWorld: enabling registers it, disabling removes it, and
 * shape changes in between are passed on. A null record_ marks a collider that is not registered.
 */
#include "engine/physics/collider.h"

#include <cassert>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/physics/physics_impl.h"

namespace engine {

Collider::~Collider() {
  assert(record_ == nullptr && "a collider leaves the simulation in OnDisable");
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

Body* Collider::GetAttachedBody() const {
  // A dirty record may name an outdated body, so only a clean one is used; otherwise the parents
  // are searched.
  if (record_ != nullptr && !record_->dirty) {
    return record_->body != nullptr ? record_->body->body : nullptr;
  }
  // Not (yet) simulated: the body it would join.
  for (const Object* o = &GetObject(); o != nullptr; o = o->Parent()) {
    if (Body* body = o->GetComponent<Body>(); body != nullptr && body->Enabled()) return body;
  }
  return nullptr;
}

void Collider::Fields(FieldVisitor& fields) {
  fields.Field("isTrigger", isTrigger_);
  // Subclasses call this after visiting their own fields, so their new values are reported too.
  ShapeChanged();
}

void Collider::OnEnable() {
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  if (record_ == nullptr) return;
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  // Only a registered collider has an object and a world to tell.
  if (record_ == nullptr) return;
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->ColliderChanged(*this);
}

}  // namespace engine
