// Binds the main menu's buttons and switches to MainMenuManager's operations by object name:
// "Operation" for a click ("OnPlayClick", "OnBackClick"), "Operation:level" for the operations
// that take a number ("LoadLevelM1:2", "OnLoadLevelM2:7", "OnLoadMenu:1"). The switches are
// UiToggles named "OnMusicChange" and "OnSoundChange", bound to their value changes. Names that
// are no menu operation are left alone, so other components may bind them.
//
// Put it on the menu's root next to the MainMenuManager; it binds every button and switch below
// it (inactive ones included) when it starts.
#pragma once

#include "engine/core/component.h"

namespace engine {
class UiButton;
class UiToggle;
}  // namespace engine

namespace game::ui {

class MenuButtonBinder : public engine::Component {
 public:
  void OnStart() override;
  // Binds one button or switch by its name; false when the name is no menu operation (or an
  // operation that needs a number has none) or the scene has no MainMenuManager.
  bool Bind(engine::UiButton& button);
  bool Bind(engine::UiToggle& toggle);
};

}  // namespace game::ui
