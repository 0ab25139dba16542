// The HUD's calls into the hero forms that only some forms have. A form component implements the
// interface next to PlayerBase; the HUD finds it on the form object its properties name (a
// cross-cast through GetComponent) and skips the call when the object or the interface is absent.
#pragma once

namespace game {

// The monster's buttons.
class MonsterActions {
 public:
  virtual ~MonsterActions() = default;
  virtual void OnJumpAttack(bool isAttack) = 0;
  virtual void OnSuperJump(bool isSuperJump) = 0;
  virtual void OnFastMove() = 0;
  virtual void onPunchAttack(bool isPunchAttack) = 0;
  virtual void OnPick_Object(bool isPick) = 0;
  virtual void OnThrow_Object(bool isThrow) = 0;
};

// The robot's buttons.
class RobotActions {
 public:
  virtual ~RobotActions() = default;
  virtual void OnFlyingUP() = 0;
  virtual void OnFlyingDown() = 0;
};

// The rope hero's rope button.
class RopeHeroActions {
 public:
  virtual ~RopeHeroActions() = default;
  virtual void CreateRope() = 0;
};

}  // namespace game
