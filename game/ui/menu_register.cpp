/*
 * Ties the names used in data to the menu's component classes; after renaming a string here, data
 * that still uses the old name no longer matches.
 */
#include "game/ui/menu_register.h"

#include "engine/core/component_types.h"
#include "game/ui/level_result.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_button_binder.h"
#include "game/ui/swipe_manager.h"

namespace game {

void RegisterMenuTypes(engine::ComponentTypes& types) {
  types.Register<ui::MainMenuManager>("MainMenuManager");
  types.Register<ui::MenuButtonBinder>("MenuButtonBinder");
  types.Register<ui::SwipeManager>("SwipeManager");
  types.Register<ui::LevelStars>("LevelStars");
}

}  // namespace game
