// Binds the HUD's buttons to their operations by object name, the rule every HUD and script
// relies on: "Operation" or "Operation:argument". For the operations that take a bool, a name
// without an argument is a start/stop pair (true on press, false on release) and
// "Operation:true" a click that sends true; operations with an int take it after the colon
// ("SwitchPlayer:3", "OnLoadMenu:2"); the rest are clicks. Names that are no operation are left
// alone, so other components may bind them.
//
// Put it on the HUD's root next to the UiManager; it binds every UiButton below it (inactive
// ones included) when it starts. SwitchPlayer goes to the scene's PlayerManager.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace engine {
class UiButton;
}

namespace game::ui {

class HudButtonBinder : public engine::Component {
 public:
  void OnStart() override;
  // Binds one button by its name; false when the name is no HUD operation.
  bool Bind(engine::UiButton& button);
};

}  // namespace game::ui
