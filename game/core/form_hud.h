// What the hero forms need of the HUD: which button groups it shows. The HUD component
// (ui::GameplayHud) implements it; the roster and the monster reach it through their `uiManager`
// object reference, or by a type search when that names nothing, and skip the call while the
// scene has no HUD.
#pragma once

namespace game {

class FormHud {
 public:
  virtual ~FormHud() = default;

  // Shows the button group of the human form, of the rope hero, of the robot and of the monster,
  // and the punch and kick buttons, by the five flags in that order.
  virtual void SetPlayerUi(bool isClownUi, bool isRopeUi, bool isRobotUi, bool isMonsterUi,
                           bool _punchKick) = 0;
  // Shows or hides the monster's pick and throw buttons.
  virtual void Pick_Throw_Ui(bool isPickUi, bool isThrowUi) = 0;
};

}  // namespace game
