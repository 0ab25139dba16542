// The four limb hit colliders of a melee fighter (an enemy, a guard): live only between an attack
// clip's enable and disable events ("OnRightHandEnable" ... "OnLeftFootDisable"), and off at start
// and at death.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace game {

struct LimbColliders {
  engine::ObjectRef& rightHand;
  engine::ObjectRef& leftHand;
  engine::ObjectRef& rightFoot;
  engine::ObjectRef& leftFoot;

  // Switches the collider on the limb's object; a limb with no object or no collider is skipped.
  static void Set(engine::ObjectRef& limb, bool enabled);
  void SetAll(bool enabled) const;
  // Registers the eight enable and disable events on `owner`, which holds the references.
  void RegisterEvents(engine::Component& owner) const;
};

}  // namespace game
