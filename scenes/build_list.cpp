#include "scenes/build_list.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "game/ads/ads_report.h"
#include "game/ui/hud_button_binder.h"
#include "game/ui/save_notice.h"
#include "scenes/content.h"
#include "scenes/gameplay_data.h"
#include "scenes/gameplay_scene.h"
#include "scenes/report.h"

namespace scenes {
namespace {

engine::ScenePlan StartupPlan(engine::World&) {
  engine::ScenePlan plan;
  plan.steps.push_back([] {});
  plan.build = [](engine::World& world) {
    // Its loading screen goes on to the main menu by itself. The ads component keeps itself
    // across loads from the first start-up; the copies of later start-ups remove themselves.
    for (const char* name : {"AdsManager", "StartupLoading"}) {
      if (const engine::ObjectTemplate* t = world.Templates().Find(name)) {
        world.Instantiate(*t);
      } else {
        engine::Log::Warning("Startup: no template \"", name, "\"");
      }
    }
  };
  return plan;
}

engine::ScenePlan MainMenuPlan(engine::World&) {
  engine::ScenePlan plan;
  plan.steps.push_back([] {});
  plan.build = [](engine::World& world) {
    for (const char* name : {"MenuAudio", "MenuStage", "MainMenu"}) {
      if (const engine::ObjectTemplate* t = world.Templates().Find(name)) {
        world.Instantiate(*t);
      } else {
        engine::Log::Warning("MainMenu: no template \"", name, "\"");
      }
    }
  };
  return plan;
}

}  // namespace

std::vector<engine::SceneDefinition> BuildList() {
  return {
      {kStartupScene, StartupPlan}, {kGameplayScene, GameplayPlan}, {kMainMenuScene, MainMenuPlan}};
}

std::vector<std::string> RegisterContent(engine::World& world) {
  RegisterTypes(world);
  NameLayers(world.Layers());
  std::vector<std::string> errors = LoadData(world);
  if (!errors.empty()) return errors;  // the checks below read the templates
  if (const engine::ObjectTemplate* hud = world.Templates().Find("Hud")) {
    // The mission message's confirm button is bound by the gameplay scene's builder.
    constexpr std::string_view kBoundByScene[] = {"OnUnderstandClick"};
    errors = game::ui::CheckHudBindings(*hud, kBoundByScene);
  } else {
    errors.push_back(DataDir() + "/hud: no template is named \"Hud\"; the gameplay scene needs it");
  }
  if (std::optional<GameplayData> data = LoadGameplayData(world, errors)) {
    if (errors.empty()) world.AddSystem<GameplayDataHolder>(std::move(*data));
  }
  return errors;
}

void AddToReport(const engine::World& world, nlohmann::json& report) {
  AddGameSections(world, report);
  game::AddAdsToReport(world, report);
  report["settings_saved"] = world.Settings().CanSave();
  report["save_notice_shown"] = game::ui::SaveNotice::shown;
}

}  // namespace scenes
