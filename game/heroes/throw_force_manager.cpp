/*
 * Pushes a thrown body for a short time and then lets physics carry it. SetupProperties stores the
 * thrust and direction and starts the timer, OnFrame applies the forces, and the routine ends them
 * by setting `thrust` to zero.
 */
#include "game/heroes/throw_force_manager.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/body.h"

namespace game {

void ThrowForceManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("thrust", thrust);
}

void ThrowForceManager::OnCreate() {
  if (GetComponent<engine::Body>() == nullptr) GetObject().AddComponent<engine::Body>();
}

void ThrowForceManager::OnStart() {
  rBody = GetComponent<engine::Body>();
}

void ThrowForceManager::OnFrame() {
  if (thrust == 0.0f) return;
  engine::Body* body = rBody.Get();
  engine::Object* direction = playerDirection.Get();
  // No push happens before OnStart has taken the body, or once the body or the direction object is
  // gone.
  if (body == nullptr || direction == nullptr) return;
  const engine::Transform& axes = direction->GetTransform();
  body->AddForce(axes.Forward() * thrust, engine::ForceMode::Force);
  // A thrust of 300 gives 200 upwards, so the throw rises in an arc.
  body->AddForce(axes.Up() * (thrust / 1.5f), engine::ForceMode::Force);
  body->AddTorque(axes.Right() * thrust, engine::ForceMode::Force);
}

void ThrowForceManager::SetupProperties(float _thrust, engine::Transform& _playerDirection,
                                        float _mass) {
  thrust = _thrust;
  playerDirection = &_playerDirection.GetObject();
  StartRoutine(SetupProperties_Wait(_mass));
}

engine::Routine ThrowForceManager::SetupProperties_Wait(float mass) {
  co_await engine::Wait(kThrustSeconds);
  // The given mass arrives only now; during the push the body keeps the mass it had.
  if (engine::Body* body = GetComponent<engine::Body>()) body->SetMass(mass);
  thrust = 0.0f;
}

}  // namespace game
