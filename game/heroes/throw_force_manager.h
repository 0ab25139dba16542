// Flies an object the monster threw: every frame, while `thrust` is not zero, it pushes the
// object's body along the forward axis of `playerDirection` with `thrust` newtons, along its up
// axis with a third less, and spins it about its right axis with `thrust` newton-metres. Half a
// second after SetupProperties the thrust stops and the body takes the mass given.
//
// Requires a physics body: added to an object without one, it adds a fresh body with the engine's
// default settings (mass 1 kg). The forces go once per rendered frame, as continuous forces.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Body;
class Transform;
}  // namespace engine

namespace game {

class ThrowForceManager : public engine::Component {
 public:
  static constexpr float kThrustSeconds = 0.5f;

  float thrust = 0.0f;
  engine::Handle<engine::Object> playerDirection;  // its axes give the throw direction
  engine::Handle<engine::Body> rBody;              // taken at start

  void Fields(engine::FieldVisitor& fields) override;
  // Adds the body the component needs when the object has none.
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // Call right after adding the component.
  void SetupProperties(float _thrust, engine::Transform& _playerDirection, float _mass);
  engine::Routine SetupProperties_Wait(float mass);
};

}  // namespace game
