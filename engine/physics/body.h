// A rigid body: makes its object (and the colliders on it and on its children that have no body
// of their own) move under forces, gravity and contacts. The body's centre of mass is its object's
// origin; its inertia comes from its solid colliders (a unit sphere's when it has none).
//
// Contract:
// - Every setter may be called at any time, also before the body is enabled or while its object
//   is inactive; settings are kept and apply when it joins the simulation. Velocities, forces and
//   moves only act while the body is simulated (enabled, object active, a PhysicsWorld present).
// - Units: metres, seconds, kilograms, newtons; angular velocities in radians per second about
//   world axes.
// - Forces added in OnPhysicsStep act on the step that follows; Force and Acceleration modes are
//   cleared after every step, so add them again each step for a continuous push.
// - The pose the simulation writes back to the object after each step can be changed by code:
//   the body is then teleported there before the next step, keeping its velocity.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

namespace detail {
struct BodyRecord;
}

class PhysicsWorld;

enum class ForceMode {
  Force,           // newtons, spread over the next step: dv = F / m * step
  Impulse,         // newton-seconds, at once: dv = J / m
  VelocityChange,  // m/s, at once, whatever the mass: dv = v
  Acceleration,    // m/s², over the next step, whatever the mass: dv = a * step
};

// Per-axis freezes about world axes. Frozen axes hold under contacts, forces and set velocities.
enum class BodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr BodyConstraints operator&(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr BodyConstraints operator~(BodyConstraints a) {
  return static_cast<BodyConstraints>(~static_cast<uint32_t>(a) &
                                      static_cast<uint32_t>(BodyConstraints::FreezeAll));
}
// Whether every flag of `flags` is set in `set`.
constexpr bool HasAll(BodyConstraints set, BodyConstraints flags) {
  return (set & flags) == flags;
}

class Body : public Component {
 public:
  Body();
  ~Body() override;

  float Mass() const { return mass_; }
  void SetMass(float kilograms);  // > 0
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // A kinematic body is moved only by code and takes no forces. Setting its object's transform
  // teleports it (it pushes what it lands in only by separating them); MovePosition/MoveRotation
  // sweep it there over a step, with the velocity that implies, so it shoves what is in the way.
  // Switch either way at any time; the body starts the new mode at rest.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  // Linear drag: each step velocity is divided by (1 + drag * step). Angular drag likewise.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  BodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(BodyConstraints constraints);

  // World-space velocities. Setting one wakes the body; frozen axes stay zero. A kinematic body's
  // velocity is the one its moves imply; setting it does nothing.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& metresPerSecond);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& radiansPerSecond);

  // Forces on a dynamic, simulated body (ignored otherwise). Each wakes the body.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `position`, fading linearly from `force` at the centre to nothing at
  // `radius` (a radius of 0 pushes at full force at any distance); it acts at the point of the
  // body's bounds nearest to the explosion, so it also spins the body. `upwardsModifier` moves the
  // apparent centre that far below `position`, which lifts what it pushes.
  void AddExplosionForce(float force, const Vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: go to this pose during the next step, pushing what is in the way; the object
  // shows it after that step. A dynamic body is teleported there instead.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // The simulated pose (the object's pose as of the last step when not simulated).
  Vec3 Position() const;
  Quat Rotation() const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  BodyConstraints constraints_ = BodyConstraints::None;
  // Kept while not simulated and handed to the simulation when the body joins it.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  detail::BodyRecord* record_ = nullptr;  // owned by the PhysicsWorld while simulated
};

}  // namespace engine
