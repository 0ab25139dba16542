// The ads layer as the start-up scene builds it: the "AdsManager" template of data/ads/ads.json
// with its SDK agent and house ad panels, the dialog template, the start-up loading screen, the
// UI and platform services (headless, so URLs are only recorded) and a two-scene build list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/platform_services.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "game/ads/ads_manager.h"
#include "game/ads/dialog_box.h"
#include "game/ads/register.h"
#include "game/game_world.h"
#include "game/ui/register.h"
#include "packages/adsdk/ad_agent.h"
#include "packages/adsdk/register.h"

namespace gametest {

class AdsScene : public GameWorld {
 protected:
  AdsScene()
      : ui(world.AddSystem<engine::UiSystem>()),
        platform(world.AddSystem<engine::PlatformServices>(true)) {
    engine::RegisterUiTypes(world.Types());
    game::RegisterHudTypes(world.Types());
    packages::RegisterAdSdkTypes(world.Types());
    game::RegisterAdsTypes(world.Types());
    for (const char* file : {FORMSHIFT_SOURCE_DIR "/data/ads/ads.json",
                             FORMSHIFT_SOURCE_DIR "/data/templates/startup.json"}) {
      const std::vector<std::string> errors =
          world.Templates().LoadFile(file, world.Types(), world.Layers());
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
    const auto empty = [](engine::World&) {
      engine::ScenePlan plan;
      plan.steps.push_back([] {});
      return plan;
    };
    world.Scenes().SetBuildList({{"Startup", empty}, {"Gameplay", empty}, {"MainMenu", empty}});
    world.Scenes().LoadScene(2);  // not the start-up scene: loading screens wait to be told
  }
  // Creates the ads component from its template (store settings first: it reads them when it
  // starts) and runs its first frame.
  game::AdsManager& Build(bool checkConsentAtStart = false) {
    const engine::ObjectTemplate* t = world.Templates().Find("AdsManager");
    EXPECT_NE(t, nullptr);
    engine::Object& object = world.Instantiate(*t);
    auto* manager = object.GetComponent<game::AdsManager>();
    manager->checkConsentAtStart = checkConsentAtStart;
    ads = manager;
    agent = object.GetComponentInChildren<packages::AdAgent>(true);
    Step();
    return *manager;
  }
  // Frames until `seconds` more have passed in real time (the SDK loads in real time).
  void RunFor(double seconds) {
    const double end = world.GetTime().UnscaledTime() + seconds - 1e-9;
    while (world.GetTime().UnscaledTime() < end)
      Step();
  }
  void WaitForInterstitial() {
    for (int i = 0; i < 200 && !agent->IsInterstitialReady(); ++i)
      Step();
    ASSERT_TRUE(agent->IsInterstitialReady());
  }
  // A menu canvas for dialogs, handed to the ads layer as the menu does.
  engine::Object& MenuCanvas() {
    engine::Object& canvas = world.CreateObject("MainMenu");
    canvas.AddComponent<engine::Canvas>();
    ads->SetCanvas(canvas);
    return canvas;
  }
  std::vector<game::DialogBox*> Dialogs() { return world.FindComponents<game::DialogBox>(); }
  game::DialogBox* OnlyDialog() {
    const auto dialogs = Dialogs();
    EXPECT_EQ(dialogs.size(), 1u);
    return dialogs.size() == 1 ? dialogs.front() : nullptr;
  }
  bool Logged(const std::string& text) const {
    for (const engine::LogLine& line : engine::Log::Captured()) {
      if (line.text == text) return true;
    }
    return false;
  }
  void Click(const std::string& name) { EXPECT_TRUE(ui.ClickByName(name)) << name; }

  engine::UiSystem& ui;
  engine::PlatformServices& platform;
  game::AdsManager* ads = nullptr;
  packages::AdAgent* agent = nullptr;
};

}  // namespace gametest
