// Binds the HUD's buttons to their operations by object name, the rule every HUD and script
// relies on: "Operation" or "Operation:argument". For the operations that take a bool, a name
// without an argument is a start/stop pair (true on press, false on release) and
// "Operation:true" a click that sends true; operations with an int take it after the colon
// ("SwitchPlayer:3", "OnLoadMenu:2"); the rest are clicks. Every button of the HUD's data must
// bind, or be one that another component binds by name: CheckHudBindings refuses the rest when the
// data loads, so a mistyped name is an error instead of a button that does nothing.
//
// Put it on the HUD's root next to the UiManager; it binds every UiButton below it (inactive
// ones included) when it starts. SwitchPlayer goes to the scene's PlayerManager.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class UiButton;
struct ObjectTemplate;
}  // namespace engine

namespace game::ui {

class HudButtonBinder : public engine::Component {
 public:
  void OnStart() override;
  // Binds one button by its name; false when the name is no HUD operation.
  bool Bind(engine::UiButton& button);
  // Whether Bind would bind a button of this name.
  static bool Binds(std::string_view name);
};

// One line "file: /json/path: ..." per button in the HUD template `hud` (its whole tree) whose name
// binds to no HUD operation and is not in `boundElsewhere` (buttons that another component binds).
std::vector<std::string> CheckHudBindings(const engine::ObjectTemplate& hud,
                                          std::span<const std::string_view> boundElsewhere);

}  // namespace game::ui
