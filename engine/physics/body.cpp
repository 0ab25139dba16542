/*
 * Holds a rigid body's settings and passes changes on to its Bullet body while it is simulated.
 * record_ decides which side is in charge: when null, setters only store values and getters answer
 * from the fields or the transform; when set, setters also call the owning PhysicsWorld and
 * getters read the Bullet body. Forces need a dynamic body and are dropped otherwise. OnEnable and
 * OnDisable ask the PhysicsWorld to take the body in and let it go.
 */
#include "engine/physics/body.h"

#include <algorithm>
#include <cassert>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/physics/physics_impl.h"
#include "engine/platform/log.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

// Gives null both for a body that is not simulated and for a kinematic one, so callers need a
// single test before pushing or waking it.
btRigidBody* DynamicRigid(detail::BodyRecord* record) {
  return record != nullptr && !record->kinematic ? record->rigid.get() : nullptr;
}

}  // namespace

Body::Body() = default;

Body::~Body() {
  assert(record_ == nullptr && "a body leaves the simulation in OnDisable");
}

void Body::SetMass(float kilograms) {
  assert(kilograms > 0.0f && "a body's mass is positive; make it kinematic to pin it");
  // Keeps the mass above zero where asserts are compiled out: 0 becomes 1e-6.
  mass_ = std::max(kilograms, 1e-6f);
  if (record_ != nullptr) record_->owner->ApplyMass(*record_);
}

void Body::SetUseGravity(bool use) {
  useGravity_ = use;
  if (record_ != nullptr) {
    record_->owner->ApplyGravity(*record_);
    // Bullet does not move a sleeping body, so without waking it a resting body would stay put
    // after gravity changes.
    record_->rigid->activate(true);
  }
}

void Body::SetKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (record_ != nullptr) record_->owner->ApplyKinematic(*record_);
}

void Body::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (record_ != nullptr) record_->owner->ApplyDamping(*record_);
}

void Body::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  if (record_ != nullptr) record_->owner->ApplyDamping(*record_);
}

void Body::SetConstraints(BodyConstraints constraints) {
  constraints_ = constraints;
  if (record_ != nullptr) record_->owner->ApplyConstraints(*record_);
}

Vec3 Body::Velocity() const {
  return record_ != nullptr ? FromBt(record_->rigid->getLinearVelocity()) : velocity_;
}

void Body::SetVelocity(const Vec3& metresPerSecond) {
  velocity_ = metresPerSecond;
  if (btRigidBody* rigid = DynamicRigid(record_)) {
    // The factor multiplies each axis, so an axis with factor 0 gets no velocity: (3, 2, 1) with
    // factor (1, 0, 1) gives (3, 0, 1).
    rigid->setLinearVelocity(ToBt(metresPerSecond) * rigid->getLinearFactor());
    rigid->activate(true);
  }
}

Vec3 Body::AngularVelocity() const {
  return record_ != nullptr ? FromBt(record_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Body::SetAngularVelocity(const Vec3& radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  if (btRigidBody* rigid = DynamicRigid(record_)) {
    rigid->setAngularVelocity(ToBt(radiansPerSecond) * rigid->getAngularFactor());
    rigid->activate(true);
  }
}

void Body::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* rigid = DynamicRigid(record_);
  if (rigid == nullptr) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rigid->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again, so multiplying first makes the result independent of it:
      // 3 m/s² on 2 kg is applied as 6 N. VelocityChange does the same with an impulse.
      rigid->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      rigid->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rigid->applyCentralImpulse(f * mass_);
      break;
  }
  rigid->activate(true);
}

void Body::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  btRigidBody* rigid = DynamicRigid(record_);
  if (rigid == nullptr) return;
  const btVector3 f = ToBt(force);
  // Bullet wants the offset from the centre of mass in world axes, not the world point; an offset
  // of zero gives a push without spin.
  const btVector3 arm = ToBt(worldPoint) - rigid->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rigid->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      rigid->applyForce(f * mass_, arm);
      break;
    case ForceMode::Impulse:
      rigid->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      rigid->applyImpulse(f * mass_, arm);
      break;
  }
  rigid->activate(true);
}

void Body::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* rigid = DynamicRigid(record_);
  if (rigid == nullptr) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rigid->applyTorque(t);
      break;
    case ForceMode::Impulse:
      rigid->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Adds to the angular velocity directly, so inertia plays no part; the factor keeps frozen
      // axes out of the change.
      rigid->setAngularVelocity(rigid->getAngularVelocity() + t * rigid->getAngularFactor());
      break;
    case ForceMode::Acceleration: {
      // Torque = I * alpha, with the inertia turned into world axes.
      const btMatrix3x3& basis = rigid->getWorldTransform().getBasis();
      // The basis is a rotation, so its transpose is its inverse and brings the vector into body
      // axes. There the inertia is one number per axis, and a plain product does: 2 rad/s² about
      // an axis of inertia 0.5 needs a torque of 1.
      const btVector3 local = basis.transpose() * t;
      rigid->applyTorque(basis * (local * rigid->getLocalInertia()));
      break;
    }
  }
  rigid->activate(true);
}

void Body::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                             ForceMode mode) {
  btRigidBody* rigid = DynamicRigid(record_);
  if (rigid == nullptr) return;
  record_->owner->Refresh();  // the bounds of colliders added since the last step
  btVector3 min, max;
  rigid->getAabb(min, max);
  // Clamping to the bounds gives their closest point; an explosion inside them yields its own
  // position, hence distance 0 and full force.
  const Vec3 nearest = glm::clamp(position, FromBt(min), FromBt(max));
  const float distance = Distance(nearest, position);
  if (radius > 0.0f && distance > radius) return;
  // With radius 10 and distance 4 the factor is 0.6; at exactly 10 it is 0. The early return above
  // keeps it from going negative and turning the push into a pull.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Only the direction uses the lowered centre; distance and falloff still come from the real
  // position.
  const Vec3 centre = position - Vec3(0.0f, upwardsModifier, 0.0f);
  Vec3 direction = Normalized(FromBt(rigid->getCenterOfMassPosition()) - centre);
  // An explosion centred on the centre of mass has no direction to push in, so it pushes up.
  if (direction == Vec3(0.0f)) direction = kUp;
  AddForceAtPosition(direction * (force * falloff), nearest, mode);
}

void Body::MovePosition(const Vec3& position) {
  if (record_ == nullptr) {
    GetTransform().SetPosition(position);
    return;
  }
  // Only noted here for the PhysicsWorld to carry out. Position and rotation have separate flags,
  // so either can be requested alone, and a second call before it is carried out replaces the
  // first.
  record_->hasMovePosition = true;
  record_->movePosition = position;
}

void Body::MoveRotation(const Quat& rotation) {
  if (record_ == nullptr) {
    GetTransform().SetRotation(rotation);
    return;
  }
  record_->hasMoveRotation = true;
  record_->moveRotation = glm::normalize(rotation);
}

Vec3 Body::Position() const {
  return record_ != nullptr ? FromBt(record_->rigid->getWorldTransform().getOrigin())
                            : GetTransform().Position();
}

Quat Body::Rotation() const {
  return record_ != nullptr ? FromBt(record_->rigid->getWorldTransform().getRotation())
                            : GetTransform().Rotation();
}

bool Body::IsSleeping() const {
  return record_ != nullptr && record_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Body::Sleep() {
  if (btRigidBody* rigid = DynamicRigid(record_)) {
    // Clears the motion first, so a body woken later starts from rest instead of resuming its old
    // speed.
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->setActivationState(ISLAND_SLEEPING);
  }
}

void Body::WakeUp() {
  if (btRigidBody* rigid = DynamicRigid(record_)) rigid->activate(true);
}

void Body::Fields(FieldVisitor& fields) {
  fields.Field("mass", mass_);
  fields.Field("useGravity", useGravity_);
  fields.Field("isKinematic", isKinematic_);
  fields.Field("drag", drag_);
  fields.Field("angularDrag", angularDrag_);
  static constexpr struct {
    const char* name;
    BodyConstraints flag;
  } kFreezes[] = {
      {"freezePositionX", BodyConstraints::FreezePositionX},
      {"freezePositionY", BodyConstraints::FreezePositionY},
      {"freezePositionZ", BodyConstraints::FreezePositionZ},
      {"freezeRotationX", BodyConstraints::FreezeRotationX},
      {"freezeRotationY", BodyConstraints::FreezeRotationY},
      {"freezeRotationZ", BodyConstraints::FreezeRotationZ},
  };
  for (const auto& freeze : kFreezes) {
    // The mask is shown to the visitor as one bool per axis. Each goes through a local that the
    // visitor may change, and is then merged back without touching the other bits.
    bool frozen = HasAll(constraints_, freeze.flag);
    fields.Field(freeze.name, frozen);
    constraints_ = frozen ? (constraints_ | freeze.flag) : (constraints_ & ~freeze.flag);
  }
  if (record_ != nullptr) {
    record_->owner->ApplyKinematic(*record_);
    record_->owner->ApplyMass(*record_);
    record_->owner->ApplyDamping(*record_);
    record_->owner->ApplyConstraints(*record_);
  }
}

void Body::OnEnable() {
  // Fields hands out mass_ without SetMass's lower limit, so it is checked again before joining.
  // Written as a negated comparison, it catches NaN too.
  if (!(mass_ > 0.0f)) {
    Log::Warning("Body on \"", GetObject().Name(), "\": mass ", mass_,
                 " is not positive; using 1 kg");
    mass_ = 1.0f;
  }
  // Without a PhysicsWorld the body stays unsimulated and its setters go on storing values.
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->AddBody(*this);
}

void Body::OnDisable() {
  if (record_ == nullptr) return;
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->RemoveBody(*this);
}

}  // namespace engine
