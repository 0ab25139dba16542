/*
 * Switches a limb's collider with its strike and remembers which animator state started it. An
 * enable event goes through StrikeLimb, which records the sending layer and state; a disable event
 * clears the record. OnLateFrame compares each record with what the animator is playing now and
 * calls the matching disable operation once the strike is over.
 */
#include "game/heroes/striking_form.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"

namespace game {

namespace {

// The layer whose current state's clip holds the event `eventName`, or -1.
int LayerSending(const engine::Animator& animator, const char* eventName) {
  const engine::AnimatorController* controller = animator.Controller();
  if (controller == nullptr) return -1;
  // Searches by event name because the callback does not say which layer sent it. If the current
  // states of two layers both hold the event, the lower layer is taken.
  for (int layer = 0; layer < animator.LayerCount(); ++layer) {
    const engine::AnimatorLayer& data = controller->layers[static_cast<std::size_t>(layer)];
    const int state = data.FindState(animator.GetCurrentStateName(layer));
    if (state < 0) continue;
    for (const engine::AnimationEvent& event :
         data.states[static_cast<std::size_t>(state)].clip.events) {
      if (event.name == eventName) return layer;
    }
  }
  return -1;
}

}  // namespace

engine::ObjectRef& StrikingForm::LimbRef(LimbSlot limb) {
  switch (limb) {
    case kRightHand:
      return playerUtility.rightHand;
    case kLeftHand:
      return playerUtility.leftHand;
    case kRightFoot:
      return playerUtility.rightFoot;
    default:
      return playerUtility.leftFoot;
  }
}

void StrikingForm::StrikeLimb(LimbSlot limb, bool on, const char* eventName) {
  EnableLimb(LimbRef(limb), on);
  Strike& strike = strikes_[limb];
  // The old record is dropped first in both cases. After a disable this leaves layer -1, which
  // stops OnLateFrame from ending the same strike again.
  strike = Strike{};
  if (!on) return;
  const engine::Animator* animator = GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  // With no sender found the layer stays -1: the collider is on but unwatched, and only a disable
  // call turns it off.
  strike.layer = LayerSending(*animator, eventName);
  if (strike.layer >= 0) strike.state = std::string(animator->GetCurrentStateName(strike.layer));
}

void StrikingForm::OnLateFrame() {
  const engine::Animator* animator = GetComponent<engine::Animator>();
  for (int i = 0; i < kLimbCount; ++i) {
    Strike& strike = strikes_[static_cast<std::size_t>(i)];
    if (strike.layer < 0) continue;
    // A strike goes on only while its layer exists, has weight and is in the recorded state. If a
    // strike began in state A on layer 1 and that layer is now in state B, the limb goes off this
    // frame.
    const bool playing = animator != nullptr && strike.layer < animator->LayerCount() &&
                         animator->GetLayerWeight(strike.layer) > 0.0f &&
                         animator->GetCurrentStateName(strike.layer) == strike.state;
    if (playing) continue;
    // Through the form's own operation, so what it adds (the human's kick effect) ends too.
    switch (static_cast<LimbSlot>(i)) {
      case kRightHand:
        OnRight_Punch_Disable();
        break;
      case kLeftHand:
        OnLeft_Punch_Disable();
        break;
      case kRightFoot:
        OnRight_Kick_Disable();
        break;
      default:
        OnLeft_Kick_Disable();
        break;
    }
  }
}

void StrikingForm::OnRight_Punch_Enable() {
  PlayerBase::OnRight_Punch_Enable();
  StrikeLimb(kRightHand, true, "OnRight_Punch_Enable");
}
void StrikingForm::OnRight_Punch_Disable() {
  PlayerBase::OnRight_Punch_Disable();
  StrikeLimb(kRightHand, false, nullptr);
}
void StrikingForm::OnLeft_Punch_Enable() {
  PlayerBase::OnLeft_Punch_Enable();
  StrikeLimb(kLeftHand, true, "OnLeft_Punch_Enable");
}
void StrikingForm::OnLeft_Punch_Disable() {
  PlayerBase::OnLeft_Punch_Disable();
  StrikeLimb(kLeftHand, false, nullptr);
}
void StrikingForm::OnRight_Kick_Enable() {
  PlayerBase::OnRight_Kick_Enable();
  StrikeLimb(kRightFoot, true, "OnRight_Kick_Enable");
}
void StrikingForm::OnRight_Kick_Disable() {
  PlayerBase::OnRight_Kick_Disable();
  StrikeLimb(kRightFoot, false, nullptr);
}
void StrikingForm::OnLeft_Kick_Enable() {
  PlayerBase::OnLeft_Kick_Enable();
  StrikeLimb(kLeftFoot, true, "OnLeft_Kick_Enable");
}
void StrikingForm::OnLeft_Kick_Disable() {
  PlayerBase::OnLeft_Kick_Disable();
  StrikeLimb(kLeftFoot, false, nullptr);
}

}  // namespace game
