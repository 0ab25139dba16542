// The main menu as the game builds it: the "MainMenu" template of data/menu/menu.json, the menu's
// sound list (click, menu and gameplay music on silent clips), the UI and platform services
// (headless, so URLs are only recorded), a two-scene build list for the loading panel, and a
// recorder standing in for the ads component.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/core/platform_services.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_types.h"
#include "game/core/ads_placement.h"
#include "game/core/game_layers.h"
#include "game/core/menu_ads.h"
#include "game/core/register.h"
#include "game/game_world.h"
#include "game/mission/register.h"
#include "game/placement_recorder.h"
#include "game/ui/audio_manager.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_register.h"
#include "game/ui/register.h"
#include "packages/controls/register.h"

namespace gametest {

class MenuAdsRecorder : public PlacementRecorder, public game::MenuAds {
 public:
  void SetCanvas(engine::Object& canvas) override { calls.push_back("SetCanvas:" + canvas.Name()); }
  void ShowAdBannerBottom() override { calls.push_back("ShowAdBannerBottom"); }
};

class MenuScene : public GameWorld {
 protected:
  MenuScene()
      : audio(world.AddSystem<engine::AudioSystem>(false)),
        ui(world.AddSystem<engine::UiSystem>()),
        platform(world.AddSystem<engine::PlatformServices>(true)) {
    engine::RegisterUiTypes(world.Types());
    engine::RegisterAudioTypes(world.Types());
    game::RegisterCoreTypes(world.Types());
    game::RegisterMissionTypes(world.Types());
    game::RegisterHudTypes(world.Types());
    game::RegisterMenuTypes(world.Types());
    packages::RegisterControlsTypes(world.Types());
    game::GameLayers::Name(world.Layers());
    const auto recipe = [](const char* name, float seconds) {
      return nlohmann::json{
          {"name", name},
          {"layers", {{{"wave", "sine"}, {"freq_hz", 440}, {"duration_s", seconds}}}}};
    };
    const std::vector<std::string> clipErrors = audio.Clips().Load(
        {{"clips", {recipe("Click", 0.1f), recipe("MainMenu", 4.0f), recipe("GamePlay", 4.0f)}}},
        "menu test clips");
    EXPECT_TRUE(clipErrors.empty()) << clipErrors.front();
    const std::vector<std::string> errors = world.Templates().LoadFile(
        FORMSHIFT_SOURCE_DIR "/data/menu/menu.json", world.Types(), world.Layers());
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto empty = [](engine::World&) {
      engine::ScenePlan plan;
      plan.steps.push_back([] {});
      return plan;
    };
    world.Scenes().SetBuildList({{"Startup", empty}, {"Gameplay", empty}});
  }

  // Builds the menu as its scene does. Store settings before calling it: the menu reads them at
  // its start, which this runs (one frame).
  void Build(bool withAds = true) {
    if (withAds) ads = &world.CreateObject("Ads").AddComponent<MenuAdsRecorder>();
    engine::Object& sounds = world.CreateObject("MenuAudio");
    sounds.SetActive(false);
    auto& list = sounds.AddComponent<game::AudioManager>();
    for (const char* name : {"Click", "MainMenu", "GamePlay"}) {
      game::SoundInfo info;
      info.Name = name;
      info.clip = name;
      info.isLoop = std::string(name) != "Click";
      list.sounds.push_back(info);
    }
    sounds.SetActive(true);
    sound = &list;
    const engine::ObjectTemplate* menuTemplate = world.Templates().Find("MainMenu");
    ASSERT_NE(menuTemplate, nullptr);
    root = &world.Instantiate(*menuTemplate);
    menu = root->GetComponent<game::ui::MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    Step();
  }

  bool Playing(const char* name) { return sound->Find(name)->source->IsPlaying(); }
  // The indices of the panels that are active themselves.
  std::set<int> ShownPanels() {
    std::set<int> shown;
    for (int i = 0; i < 8; ++i) {
      engine::Object* panel = menu->Menu(i);
      EXPECT_NE(panel, nullptr) << "panel " << i;
      if (panel != nullptr && panel->ActiveSelf()) shown.insert(i);
    }
    return shown;
  }
  std::string BackCaption() {
    return root->Find("TopBar/OnBackClick/Text")->GetComponent<engine::UiText>()->text;
  }
  // A click on the button or switch of that name, as a pointer (or a script) makes it.
  void Click(const std::string& name) { EXPECT_TRUE(ui.ClickByName(name)) << name; }

  engine::AudioSystem& audio;
  engine::UiSystem& ui;
  engine::PlatformServices& platform;
  MenuAdsRecorder* ads = nullptr;
  game::AudioManager* sound = nullptr;
  engine::Object* root = nullptr;
  game::ui::MainMenuManager* menu = nullptr;
};

}  // namespace gametest
