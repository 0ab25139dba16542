// The main menu's panels and back-button texts (scene data), held by MainMenuManager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "game/core/player_texts.h"

namespace game::ui {

struct MenuProperties {
  // Panels by index: 0 main, 1 settings, 2 mission choice, 3 levels of mission 1, 4 levels of
  // mission 2, 5 the loading panel, 6 a panel hidden when a level starts, 7 exit confirmation.
  std::vector<engine::ObjectRef> menus;
  engine::ObjectRef backBtnText;       // object carrying the back button's caption (UiText)
  engine::ObjectRef loadingSlider;     // kept for the data; the loading panel has its own bar
  std::string backText = texts::Back;  // caption below the main panel
  std::string exitText = texts::Exit;  // caption on the main panel

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("menus", menus);
    fields.Field("backBtnText", backBtnText);
    fields.Field("loadingSlider", loadingSlider);
    fields.Field("backText", backText);
    fields.Field("exitText", exitText);
  }
};

}  // namespace game::ui
