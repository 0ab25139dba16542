// A hero form whose eight limb operations do what every fighting form's do: each calls the base
// operation, then switches its one limb collider (right hand, left hand, right foot, left foot of
// `playerUtility`) on or off. The human, monster, rope hero and robot derive from it and add only
// what is their own (the human's kick effect).
#pragma once

#include "game/heroes/player_base.h"

namespace game {

class StrikingForm : public PlayerBase {
 public:
  void OnRight_Punch_Enable() override;
  void OnRight_Punch_Disable() override;
  void OnLeft_Punch_Enable() override;
  void OnLeft_Punch_Disable() override;
  void OnRight_Kick_Enable() override;
  void OnRight_Kick_Disable() override;
  void OnLeft_Kick_Enable() override;
  void OnLeft_Kick_Disable() override;
};

}  // namespace game
