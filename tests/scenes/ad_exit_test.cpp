// Leaving a level while a full-screen ad is ready, in the real scenes from launch: the ad shown on
// the way out waits over the game, and once it is closed the scene that runs then plays at full
// speed (a replayed level shows its briefing, the menu answers), never frozen.

#include <string>

#include "engine/core/handle.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_manager.h"
#include "game/ui/gameplay_hud.h"
#include "packages/adsdk/ad_agent.h"
#include "scene_world.h"

namespace {

enum class Way { ReplayFromPause, HomeFromPause, NextFromCompletion, ReplayFromFailure };

struct ExitRow {
  const char* name;
  Way way;
  const char* button;     // pressed on the panel that is up
  const char* nextScene;  // where the way out ends up
};

class AdExit : public scenetest::SceneWorld, public ::testing::WithParamInterface<ExitRow> {
 protected:
  packages::AdAgent* Agent() {
    return game::AdsManager::Instance != nullptr
               ? game::AdsManager::Instance->GetObject().GetComponentInChildren<packages::AdAgent>()
               : nullptr;
  }
  std::string Scene() const { return world.Scenes().ActiveScene().name; }
  bool Shown(const char* path) const {
    const engine::Object* o = world.FindByPath(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // Frames until `done` holds, at most `seconds` of real time.
  template <class Done>
  bool Until(Done done, double seconds = 20.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i)
      Frames(1);
    return done();
  }
  void WaitForInterstitial() {
    ASSERT_TRUE(Until([&] { return Agent() != nullptr && Agent()->IsInterstitialReady(); }));
  }
  // Closes the ad that is up, as the player does.
  void CloseAd() {
    ASSERT_TRUE(Agent()->IsInterstitialShowing());
    Frames(30);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f) << "the game waits behind the ad";
    ASSERT_TRUE(ui->ClickByName(packages::AdAgent::kCloseButton));
  }

  engine::UiSystem* ui = world.GetSystem<engine::UiSystem>();
};

TEST_P(AdExit, TheSceneAfterTheAdRunsAndShowsItsBriefing) {
  const ExitRow& row = GetParam();
  ASSERT_TRUE(problems.empty()) << problems.front();
  store_.SetInt("UnLocked", 2);
  ASSERT_TRUE(world.Scenes().LoadScene(scenes::kStartupScene));
  ASSERT_TRUE(Until([&] { return Scene() == scenes::kMainMenuScene; }));
  Load(1, 1);
  ASSERT_TRUE(Until([&] { return Shown("/Hud/MessagePopup"); }));
  ASSERT_TRUE(ui->ClickByName("OnUnderstandClick"));
  Frames(10);
  auto* hud = world.FindComponent<game::ui::GameplayHud>();
  ASSERT_NE(hud, nullptr);
  const engine::Handle<game::ui::GameplayHud> levelHud(hud);

  // The panel the way out starts from; its placement shows an ad when one is ready.
  WaitForInterstitial();
  switch (row.way) {
    case Way::ReplayFromPause:
    case Way::HomeFromPause:
      ASSERT_TRUE(ui->ClickByName("OnPauseAndResume"));
      break;
    case Way::NextFromCompletion:
      hud->OnMissionCompleted();
      break;
    case Way::ReplayFromFailure:
      hud->OnMissionFailed();
      break;
  }
  Frames(1);
  CloseAd();
  // The next one loads while the panel is up; the button's placement shows it.
  WaitForInterstitial();
  ASSERT_TRUE(ui->ClickByName(row.button));
  Frames(1);
  CloseAd();

  ASSERT_TRUE(Until([&] { return !levelHud.Get() && Scene() == row.nextScene; }));
  Seconds(1.0);
  EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "not frozen after the ad";
  if (std::string(row.nextScene) == scenes::kGameplayScene) {
    EXPECT_TRUE(Until([&] { return Shown("/Hud/MessagePopup"); }))
        << "the replayed level shows its briefing";
    EXPECT_FALSE(Shown("/Hud/Panels/Pause"));
  }
  const double gameTime = world.GetTime().GameTime();
  Seconds(1.0);
  EXPECT_GT(world.GetTime().GameTime(), gameTime + 0.9) << "game time runs";
}

INSTANTIATE_TEST_SUITE_P(WaysOut, AdExit,
                         ::testing::Values(ExitRow{"ReplayFromPause", Way::ReplayFromPause,
                                                   "OnReplayClicked", scenes::kGameplayScene},
                                           ExitRow{"HomeFromPause", Way::HomeFromPause,
                                                   "OnHomeClicked", scenes::kMainMenuScene},
                                           ExitRow{"NextFromCompletion", Way::NextFromCompletion,
                                                   "OnNextClicked", scenes::kMainMenuScene},
                                           ExitRow{"ReplayFromFailure", Way::ReplayFromFailure,
                                                   "OnReplayClicked", scenes::kGameplayScene}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
