/*
 * Connects a form's animation events to its limb operations and lets those operations switch hit
 * colliders. The events registered at creation reach a form's own overrides by virtual call, and
 * the overrides come back here through EnableLimb, which resolves the limb's reference again on
 * each call.
 */
#include "game/heroes/player_base.h"

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "game/core/object_refs.h"

namespace game {

void PlayerBase::Fields(engine::FieldVisitor& fields) {
  AttackManager::Fields(fields);
  fields.Field("playerUtility", playerUtility);
}

void PlayerBase::OnCreate() {
  // A form that overrides OnCreate must still call this one, or none of its eight limb events is
  // registered.
  RegisterEvent("OnRight_Punch_Enable", [this] { OnRight_Punch_Enable(); });
  RegisterEvent("OnRight_Punch_Disable", [this] { OnRight_Punch_Disable(); });
  RegisterEvent("OnLeft_Punch_Enable", [this] { OnLeft_Punch_Enable(); });
  RegisterEvent("OnLeft_Punch_Disable", [this] { OnLeft_Punch_Disable(); });
  RegisterEvent("OnRight_Kick_Enable", [this] { OnRight_Kick_Enable(); });
  RegisterEvent("OnRight_Kick_Disable", [this] { OnRight_Kick_Disable(); });
  RegisterEvent("OnLeft_Kick_Enable", [this] { OnLeft_Kick_Enable(); });
  RegisterEvent("OnLeft_Kick_Disable", [this] { OnLeft_Kick_Disable(); });
}

engine::BoxCollider* PlayerBase::Limb(engine::ObjectRef& limb) {
  engine::Object* object = ResolveObjectRef(*this, limb);
  return object != nullptr ? object->GetComponent<engine::BoxCollider>() : nullptr;
}

void PlayerBase::EnableLimb(engine::ObjectRef& limb, bool enabled) {
  // An absent limb or collider is skipped, so a form without one can still use DisableAllLimbs.
  if (engine::BoxCollider* collider = Limb(limb)) collider->SetEnabled(enabled);
}

void PlayerBase::DisableAllLimbs() {
  EnableLimb(playerUtility.leftHand, false);
  EnableLimb(playerUtility.rightHand, false);
  EnableLimb(playerUtility.leftFoot, false);
  EnableLimb(playerUtility.rightFoot, false);
}

}  // namespace game
