#include "game/heroes/striking_form.h"

namespace game {

void StrikingForm::OnRight_Punch_Enable() {
  PlayerBase::OnRight_Punch_Enable();
  EnableLimb(playerUtility.rightHand, true);
}
void StrikingForm::OnRight_Punch_Disable() {
  PlayerBase::OnRight_Punch_Disable();
  EnableLimb(playerUtility.rightHand, false);
}
void StrikingForm::OnLeft_Punch_Enable() {
  PlayerBase::OnLeft_Punch_Enable();
  EnableLimb(playerUtility.leftHand, true);
}
void StrikingForm::OnLeft_Punch_Disable() {
  PlayerBase::OnLeft_Punch_Disable();
  EnableLimb(playerUtility.leftHand, false);
}
void StrikingForm::OnRight_Kick_Enable() {
  PlayerBase::OnRight_Kick_Enable();
  EnableLimb(playerUtility.rightFoot, true);
}
void StrikingForm::OnRight_Kick_Disable() {
  PlayerBase::OnRight_Kick_Disable();
  EnableLimb(playerUtility.rightFoot, false);
}
void StrikingForm::OnLeft_Kick_Enable() {
  PlayerBase::OnLeft_Kick_Enable();
  EnableLimb(playerUtility.leftFoot, true);
}
void StrikingForm::OnLeft_Kick_Disable() {
  PlayerBase::OnLeft_Kick_Disable();
  EnableLimb(playerUtility.leftFoot, false);
}

}  // namespace game
