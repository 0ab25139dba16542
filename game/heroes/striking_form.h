// A hero form whose eight limb operations do what every fighting form's do: each calls the base
// operation, then switches its one limb collider (right hand, left hand, right foot, left foot of
// `playerUtility`) on or off. The human, monster, rope hero and robot derive from it and add only
// what is their own (the human's kick effect).
//
// A strike's limb is live from its enable event to its disable event. A strike can end without
// reaching its disable event (a hit reaction or death takes over the layer, the layer's weight
// drops to 0, another state is faded into): each late frame a limb switched on by an animation
// event goes off again once the state that sent the event is no longer playing on its layer, so
// no limb stays live after its strike, whatever ended it. A limb a form's own operation holds live
// (the rope hero's hands in flight) is not watched.
#pragma once

#include <array>
#include <string>

#include "game/heroes/player_base.h"

namespace engine {
class Animator;
}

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

  // Switches off each limb whose strike has ended (see the file comment).
  void OnLateFrame() override;

 private:
  enum LimbSlot { kRightHand, kLeftHand, kRightFoot, kLeftFoot, kLimbCount };
  // The strike a limb is live for: the layer and state whose clip sent its enable event.
  struct Strike {
    int layer = -1;  // -1: not watched
    std::string state;
  };

  engine::ObjectRef& LimbRef(LimbSlot limb);
  // Switches the limb on for the strike now playing the event `eventName`, or off.
  void StrikeLimb(LimbSlot limb, bool on, const char* eventName);

  std::array<Strike, kLimbCount> strikes_;
};

}  // namespace game
