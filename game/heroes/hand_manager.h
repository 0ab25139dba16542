// Contact component on a hero's hand hit collider. While the collider is live (between the
// punch animation's enable and disable events) the start of a contact hits what it touches:
// an enemy takes 50 and shows the punch effect; a car, for the monster's hands only, shakes the
// camera and is pushed away from the hand. Contacts that persist or end do nothing, so one
// strike hits each object once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace game {

class HandManager : public engine::Component {
 public:
  bool isMonster = false;
  engine::ObjectRef cameraShakeManager;  // object carrying the CameraShakeManager
  engine::ObjectRef monsterManager;      // the monster form, whose PunchAttack pushes the car
  std::string punchEffect;               // template created where an enemy is hit
  engine::ObjectRef audioManager;

  void Fields(engine::FieldVisitor& fields) override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnCollisionBegin(const engine::Collision& collision) override;

 private:
  void HitEnemy(engine::Object& enemy);
  void ShakeCamera();
  void PushCar(engine::Object& car, float force);
};

}  // namespace game
