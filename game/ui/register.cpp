/*
 * Ties the type names written in scene data to the component classes of the HUD, loading, sound
 * and settings screens. It is a flat list of registrations that keeps no state of its own.
 */
#include "game/ui/register.h"

#include "engine/core/component_types.h"
#include "game/ui/active_form_mark.h"
#include "game/ui/audio_manager.h"
#include "game/ui/controls_screen.h"
#include "game/ui/enemy_tracker.h"
#include "game/ui/gameplay_hud.h"
#include "game/ui/hit_feedback.h"
#include "game/ui/hud_button_binder.h"
#include "game/ui/level_result.h"
#include "game/ui/loading.h"
#include "game/ui/loading_level_manager.h"
#include "game/ui/save_notice.h"
#include "game/ui/settings_screen.h"

namespace game {

void RegisterHudTypes(engine::ComponentTypes& types) {
  // The string is what data refers to and need not match the class: here "UiManager" creates a
  // GameplayHud. Changing a string breaks the data that uses it, while renaming a class does not.
  types.Register<ui::GameplayHud>("UiManager");
  types.Register<ui::ActiveFormMark>("ActiveFormMark");
  types.Register<ui::HudButtonBinder>("HudButtonBinder");
  types.Register<ui::EnemyTracker>("EnemyTracker");
  types.Register<ui::HitFeedback>("HitFeedback");
  types.Register<ui::LevelResult>("LevelResult");
  types.Register<ui::Loading>("Loading");
  types.Register<ui::LoadingLevelManager>("LoadingLevelManager");
  types.Register<AudioManager>("AudioManager");
  types.Register<ui::SaveNotice>("SaveNotice");
  types.Register<ui::SettingsScreen>("SettingsScreen");
  types.Register<ui::ControlsScreen>("ControlsScreen");
}

}  // namespace game
