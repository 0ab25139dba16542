// Contact component on a hero's hand or foot hit collider: the start of a collision with an
// enemy plays "Punch" and takes `damageAmount` from it. Trigger contacts do nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace game {

class PunchKickManager : public engine::Component {
 public:
  float damageAmount = 0.0f;  // health points per hit
  engine::ObjectRef audioManager;

  void Fields(engine::FieldVisitor& fields) override;
  void OnCollisionBegin(const engine::Collision& collision) override;
};

}  // namespace game
