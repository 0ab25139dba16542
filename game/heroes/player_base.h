// The abstract base of the hero forms. The HUD starts and stops a form's punch and kick through
// On_Punch and On_Kick; the form's punch and kick animations call the eight limb operations at
// their striking frames (animation events of the same names, registered in OnCreate), which
// switch the limb hit colliders named by `playerUtility`.
//
// Contract of the eight limb operations for forms that override them: call the base operation
// first, then enable or disable one collider (EnableLimb). Each form disables all four colliders
// when it first starts (DisableAllLimbs), so a collider is live only between the enable and the
// disable event of one strike.
#pragma once

#include "game/core/player_utility.h"
#include "game/heroes/attack_manager.h"

namespace engine {
class BoxCollider;
}

namespace game {

class PlayerBase : public AttackManager {
 public:
  PlayerUtility playerUtility;

  void Fields(engine::FieldVisitor& fields) override;
  // Registers the eight limb events by their operation names.
  void OnCreate() override;

  virtual void On_Kick(int index, bool isKick) = 0;
  virtual void On_Punch(int index, bool isPunch) = 0;
  virtual void OnRight_Punch_Enable() {}
  virtual void OnRight_Punch_Disable() {}
  virtual void OnLeft_Punch_Enable() {}
  virtual void OnLeft_Punch_Disable() {}
  virtual void OnRight_Kick_Enable() {}
  virtual void OnRight_Kick_Disable() {}
  virtual void OnLeft_Kick_Enable() {}
  virtual void OnLeft_Kick_Disable() {}

  // The box collider of one limb reference, or null when the reference or the collider is absent.
  engine::BoxCollider* Limb(engine::ObjectRef& limb);

 protected:
  void EnableLimb(engine::ObjectRef& limb, bool enabled);
  void DisableAllLimbs();
};

}  // namespace game
