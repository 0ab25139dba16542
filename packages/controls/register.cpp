/*
 * Ties four component classes to the type names that data uses for them; renaming an entry breaks
 * the data that still uses the old name.
 */
#include "packages/controls/register.h"

#include "packages/controls/joystick.h"
#include "packages/controls/key_buttons.h"
#include "packages/controls/touch_pad.h"
#include "packages/controls/ui_navigator.h"

namespace packages {

void RegisterControlsTypes(engine::ComponentTypes& types) {
  types.Register<Joystick>("Joystick");
  types.Register<TouchPad>("TouchPad");
  types.Register<KeyButtons>("KeyButtons");
  types.Register<UiNavigator>("UiNavigator");
}

}  // namespace packages
