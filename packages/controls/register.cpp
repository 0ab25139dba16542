#include "packages/controls/register.h"

#include "packages/controls/joystick.h"
#include "packages/controls/touch_pad.h"

namespace packages {

void RegisterControlsTypes(engine::ComponentTypes& types) {
  types.Register<Joystick>("Joystick");
  types.Register<TouchPad>("TouchPad");
}

}  // namespace packages
