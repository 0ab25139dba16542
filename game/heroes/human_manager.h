// The human hero (PlayerType Normal): punches and kicks through the limb hit colliders and
// starts its hammer jump attack, bomb throw and pistol animations. It only drives the form's
// Animator (layer 1 carries the punch and pistol animations) and its four hit colliders; the
// weapons themselves come from the attacks' animation events.
#pragma once

#include "engine/core/fields.h"
#include "game/heroes/striking_form.h"

namespace engine {
class Animator;
}

namespace game {

class HumanManager : public StrikingForm {
 public:
  engine::ObjectRef anim;        // object carrying the Animator; empty: this object
  engine::ObjectRef KickEffect;  // optional: shown while the right foot's collider is live

  void Fields(engine::FieldVisitor& fields) override;
  // Hides the kick effect and disables the four hit colliders.
  void OnStart() override;

  // Only while UiManager::IsPlayerAlive: layer 1 to full weight, "IsPunch" = value,
  // "PunchType" = index.
  void On_Punch(int index, bool value) override;
  // Only while UiManager::IsPlayerAlive: "IsKick" = isKick, "KickType" = index.
  void On_Kick(int index, bool isKick) override;
  // The special attacks; the HUD calls each with true and again with false after its delay, and
  // only while the player is alive.
  void OnJumpAttack(bool isAttack);
  void OnBombThrow(bool isThrow);
  void OnPistolFire(bool isFire);

  void OnRight_Kick_Enable() override;
  void OnRight_Kick_Disable() override;

  engine::Animator* GetAnimator();

 private:
  void RaiseUpperLayer();
  void ShowKickEffect(bool shown);
};

}  // namespace game
