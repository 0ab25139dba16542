/*
 * Turns object names into listeners that call MainMenuManager. OnStart walks the buttons and
 * switches below its object and gives each to Bind, which looks the name up in a table of member
 * function pointers. Buttons try the operations without a number first, then those with one;
 * switches have a table of their own. Listeners hold a handle to the menu rather than a raw
 * pointer, and do nothing once it no longer resolves.
 */
#include "game/ui/menu_button_binder.h"

#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_toggle.h"
#include "game/ui/main_menu_manager.h"

namespace game::ui {

namespace {

using VoidOperation = void (MainMenuManager::*)();
using IntOperation = void (MainMenuManager::*)(int);

// std::less<> lets find take a string_view directly, without building a std::string. A new
// operation can be bound by name only after it is added to one of these tables.
const std::map<std::string, VoidOperation, std::less<>>& VoidOperations() {
  static const std::map<std::string, VoidOperation, std::less<>> table = {
      {"OnPlayClick", &MainMenuManager::OnPlayClick},
      {"OnSettingClick", &MainMenuManager::OnSettingClick},
      {"OnSettingBack", &MainMenuManager::OnSettingBack},
      {"OnBackClick", &MainMenuManager::OnBackClick},
      {"OnExitYes", &MainMenuManager::OnExitYes},
      {"OnExitNo", &MainMenuManager::OnExitNo},
      {"OnMission1_Clicked", &MainMenuManager::OnMission1_Clicked},
      {"OnMission2_Clicked", &MainMenuManager::OnMission2_Clicked},
      {"OnRateGameClick", &MainMenuManager::OnRateGameClick},
      {"OnMoreGamesClick", &MainMenuManager::OnMoreGamesClick},
      {"OnShareClick", &MainMenuManager::OnShareClick},
      {"ClickSound", &MainMenuManager::ClickSound},
  };
  return table;
}

const std::map<std::string, IntOperation, std::less<>>& IntOperations() {
  static const std::map<std::string, IntOperation, std::less<>> table = {
      {"LoadLevelM1", &MainMenuManager::LoadLevelM1},
      {"OnLoadLevelM2", &MainMenuManager::OnLoadLevelM2},
      {"OnLoadMenu", &MainMenuManager::OnLoadMenu},
      {"OnUnloadMenu", &MainMenuManager::OnUnloadMenu},
  };
  return table;
}

const std::map<std::string, VoidOperation, std::less<>>& SwitchOperations() {
  static const std::map<std::string, VoidOperation, std::less<>> table = {
      {"OnMusicChange", &MainMenuManager::OnMusicChange},
      {"OnSoundChange", &MainMenuManager::OnSoundChange},
  };
  return table;
}

// Prefers the menu on the binder's own object, then searches the scene. The handle may be empty,
// and Bind then returns false.
engine::Handle<MainMenuManager> FindMenu(engine::Component& from) {
  engine::Handle<MainMenuManager> menu = from.GetComponent<MainMenuManager>();
  if (!menu) menu = from.GetWorld().FindComponent<MainMenuManager>(true);
  return menu;
}

}  // namespace

void MenuButtonBinder::OnStart() {
  for (engine::UiButton* button : GetObject().GetComponentsInChildren<engine::UiButton>(true)) {
    Bind(*button);
  }
  for (engine::UiToggle* toggle : GetObject().GetComponentsInChildren<engine::UiToggle>(true)) {
    Bind(*toggle);
  }
}

bool MenuButtonBinder::Bind(engine::UiButton& button) {
  const std::string& name = button.GetObject().Name();
  const std::size_t colon = name.find(':');
  // Without a colon, find gives npos and substr keeps the whole name. "LoadLevelM1:2" has its
  // colon at 11 and splits into "LoadLevelM1" and "2".
  const std::string_view operation = std::string_view(name).substr(0, colon);
  const std::string_view argument =
      colon == std::string::npos ? std::string_view{} : std::string_view(name).substr(colon + 1);
  const engine::Handle<MainMenuManager> menu = FindMenu(*this);
  if (!menu) return false;

  // An argument is ignored here, so "OnPlayClick:3" binds like "OnPlayClick".
  if (auto it = VoidOperations().find(operation); it != VoidOperations().end()) {
    const VoidOperation op = it->second;
    button.AddListener([menu, op] {
      if (MainMenuManager* m = menu.Get()) (m->*op)();
    });
    return true;
  }
  int value = 0;
  const char* end = argument.data() + argument.size();
  const auto parsed = std::from_chars(argument.data(), end, value);
  // The whole argument must be a number that fits an int: "2" passes, while "", "2x" and "+2"
  // fail. "-1" parses too, and Menu answers null for it.
  const bool hasInt = !argument.empty() && parsed.ec == std::errc{} && parsed.ptr == end;
  if (auto it = IntOperations().find(operation); it != IntOperations().end() && hasInt) {
    const IntOperation op = it->second;
    // Captures the parsed value, not the views, which point into the object's name.
    button.AddListener([menu, op, value] {
      if (MainMenuManager* m = menu.Get()) (m->*op)(value);
    });
    return true;
  }
  return false;
}

bool MenuButtonBinder::Bind(engine::UiToggle& toggle) {
  const auto it = SwitchOperations().find(toggle.GetObject().Name());
  if (it == SwitchOperations().end()) return false;
  const engine::Handle<MainMenuManager> menu = FindMenu(*this);
  if (!menu) return false;
  const VoidOperation op = it->second;
  // The new state passed in is dropped; the operation reads it from the toggle the menu refers to.
  toggle.AddListener([menu, op](bool) {
    if (MainMenuManager* m = menu.Get()) (m->*op)();
  });
  return true;
}

}  // namespace game::ui
