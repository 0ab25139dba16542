// Contact component on a hero's hand or foot hit collider: the start of a collision with an
// enemy plays `hitSound` ("Punch" unless the data names another, "Kick" on feet) and takes
// `damageAmount` from it. Trigger contacts do nothing.
#pragma once

#include <string>
#include "engine/core/component.h"

#include "engine/core/fields.h"
#include "game/core/component_names.h"

namespace game {

class PunchKickManager : public engine::Component {
 public:
  float damageAmount = 0.0f;  // health points per hit
  engine::ObjectRef audioManager;
  std::string hitSound = ComponentNames::PunchSound;

  void Fields(engine::FieldVisitor& fields) override;
  void OnCollisionBegin(const engine::Collision& collision) override;
};

}  // namespace game
