/*
 * Switches the colliders of four limbs on and off, either all together or one at a time through
 * named events.
 */
#include "game/npc/limb_colliders.h"

#include <string>

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

void LimbColliders::Set(engine::ObjectRef& limb, bool enabled) {
  engine::Object* holder = limb.Get();
  if (holder == nullptr) return;
  if (auto* collider = holder->GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

void LimbColliders::SetAll(bool enabled) const {
  for (engine::ObjectRef* limb : {&rightHand, &leftHand, &rightFoot, &leftFoot})
    Set(*limb, enabled);
}

// Builds names such as OnRightHandEnable and OnRightHandDisable. The handlers keep pointers to
// this object's limb references, so it has to stay at the same address for as long as the owner
// can fire them.
void LimbColliders::RegisterEvents(engine::Component& owner) const {
  const struct {
    const char* name;
    engine::ObjectRef* limb;
  } limbs[] = {{"RightHand", &rightHand},
               {"LeftHand", &leftHand},
               {"RightFoot", &rightFoot},
               {"LeftFoot", &leftFoot}};
  for (const auto& [name, limb] : limbs) {
    engine::ObjectRef* ref = limb;
    owner.RegisterEvent(std::string("On") + name + "Enable", [ref] { Set(*ref, true); });
    owner.RegisterEvent(std::string("On") + name + "Disable", [ref] { Set(*ref, false); });
  }
}

}  // namespace game
