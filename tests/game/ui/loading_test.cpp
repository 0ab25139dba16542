/*
 * Follows loading screens from the start of a load to the change of scene. The fixture registers
 * three small scenes whose preparation takes a known number of steps, so a test can step frame by
 * frame and watch the bar fill. One kind of screen loads the menu or a named scene and may ask for
 * an ad, the other is a panel that loads a build index. In both the new scene is held back until
 * the bar is nearly or quite full, and the tests pin down the frame where that ends.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/ads_placement.h"
#include "game/ui/loading.h"
#include "game/ui/loading_level_manager.h"
#include "support/world_fixture.h"

namespace {

using engine::Object;

// Lives outside the fixture so that the component in the world can reach it, which is why `SetUp`
// has to reset it for each test.
int loadingAds = 0;

class AdsCounter : public engine::Component, public game::AdsPlacement {
 public:
  void OnLoading() override { ++loadingAds; }
  void OnHomeButton() override {}
  void OnNextButton() override {}
  void OnReplayButton() override {}
  void OnGamePause() override {}
  void OnGameFail() override {}
  void OnGameComplete() override {}
  void OnMoreGames() override {}
  void OnExitScreen() override {}
  void OnSettingsScreen() override {}
};

engine::ObjectRef RefTo(Object& object) {
  engine::ObjectRef ref;
  ref.path = object.Name();
  ref.object = &object;
  return ref;
}

// Three scenes of ten preparation steps each; every scene has a loading screen with a bar and a
// percentage label; the ads object is kept across loads.
class LoadingTest : public test::WorldTest {
 protected:
  void SetUp() override {
    loadingAds = 0;
    // Returns a builder that makes a fresh plan when it is called. `panel` is captured by value at
    // both levels, because the builders are kept in the build list after this function has
    // returned.
    auto plan = [](bool panel) {
      return [panel](engine::World&) {
        engine::ScenePlan p;
        p.steps.assign(10, [] {});
        p.build = [panel](engine::World& w) {
          Object& screen = w.CreateObject("Screen");
          // Inactive until the references are set, so the loading component is not created with an
          // empty bar or label.
          screen.SetActive(false);
          Object& bar = w.CreateObject("Bar", &screen);
          bar.AddComponent<engine::UiImage>();
          Object& label = w.CreateObject("Label", &screen);
          label.AddComponent<engine::UiText>();
          if (panel) {
            auto& manager = screen.AddComponent<game::ui::LoadingLevelManager>();
            manager.loadingBar = RefTo(bar);
            manager.levelIndex = 2;
          } else {
            auto& loading = screen.AddComponent<game::ui::Loading>();
            loading.LoadingFiller = RefTo(bar);
            loading.LoadingPercentage = RefTo(label);
          }
          screen.SetActive(true);
        };
        return p;
      };
    };
    // The position in this list is the build index: 0 is "Startup", 1 "Gameplay" and 2 "MainMenu",
    // which is also the panel's `levelIndex`.
    world.Scenes().SetBuildList(
        {{"Startup", plan(false)}, {"Gameplay", plan(true)}, {"MainMenu", plan(false)}});
    Object& ads = world.CreateObject("Ads");
    ads.AddComponent<AdsCounter>();
    world.KeepAcrossLoads(ads);
  }
  // Looked up by name at each call, because a change of scene replaces the bar.
  float Fill() { return world.FindByName("Bar")->GetComponent<engine::UiImage>()->FillAmount(); }
  std::string Label() { return world.FindByName("Label")->GetComponent<engine::UiText>()->text; }
};

// At most two decimals, with trailing zeros dropped: 0.9 gives "90 %", and 0.12345, which is
// 12.345 %, rounds to "12.35 %".
TEST(LoadingText, WritesThePercentageInItsShortestForm) {
  EXPECT_EQ(game::ui::PercentageText(0.455f), "45.5 %");
  EXPECT_EQ(game::ui::PercentageText(0.9f), "90 %");
  EXPECT_EQ(game::ui::PercentageText(0.12345f), "12.35 %");
}

TEST_F(LoadingTest, TheStartupScreenLoadsTheMenuHeldAndLetsItInAtPointNine) {
  world.Scenes().LoadScene(0);
  Step();  // starts the load of "MainMenu"
  Steps(4);
  EXPECT_GT(Fill(), 0.2f);
  EXPECT_LT(Fill(), 0.9f);
  EXPECT_EQ(world.Scenes().ActiveScene().name, "Startup") << "held";
  Steps(12);
  EXPECT_EQ(world.Scenes().ActiveScene().name, "MainMenu");
  EXPECT_EQ(loadingAds, 0) << "no loading ad for the menu";
  // The menu's own screen has the same component as the startup scene, so the extra steps show
  // that it does not begin a load by itself.
  Steps(20);
  EXPECT_EQ(world.Scenes().ActiveScene().name, "MainMenu") << "waits for a LoadScene call";
}

TEST_F(LoadingTest, AGameplayLoadAsksForTheAdOnceAfterHalfway) {
  world.Scenes().LoadScene(2);
  auto* loading = world.FindComponent<game::ui::Loading>();
  loading->LoadScene("Gameplay");
  EXPECT_TRUE(loading->ShowAds);
  int firstAdFrame = -1;
  // The limit of 14 frames turns a load that never finishes into a failed check instead of an
  // endless loop. `firstAdFrame` makes the fill check run once, in the frame where the ad was
  // first asked for.
  for (int i = 0; i < 14 && world.Scenes().ActiveScene().name == "MainMenu"; ++i) {
    Step();
    if (loadingAds == 1 && firstAdFrame < 0) {
      firstAdFrame = i;
      EXPECT_GT(Fill(), 0.5f);
    }
  }
  EXPECT_EQ(loadingAds, 1);
  EXPECT_EQ(world.Scenes().ActiveScene().name, "Gameplay");
}

TEST_F(LoadingTest, ThePanelStartsOneFrameLateAndFillsToFullAtTheHeldPoint) {
  world.Scenes().LoadScene(1);  // its panel loads build index 2
  Step();
  EXPECT_EQ(Fill(), 0.0f) << "the first frame shows an empty bar";
  EXPECT_FALSE(world.Scenes().HasPendingLoad());
  Step();
  EXPECT_TRUE(world.Scenes().HasPendingLoad()) << "the load starts one frame later";
  // A shared pointer keeps the load readable after the panel that started it has gone with its
  // scene.
  const std::shared_ptr<engine::SceneLoad> load =
      world.FindComponent<game::ui::LoadingLevelManager>()->asyncOp;
  ASSERT_NE(load, nullptr);
  float last = 0.0f;
  for (int i = 0; i < 20 && world.Scenes().ActiveScene().name == "Gameplay"; ++i) {
    // Read before the step, since the step may swap the scene and with it the bar. After the loop
    // `last` is therefore the final fill shown by the old scene.
    last = Fill();
    EXPECT_FALSE(load->AllowSceneActivation()) << "held up to a fill of 0.9, frame " << i;
    Step();
  }
  // The bar shows progress divided by 0.9: 0.81 / 0.9 is 0.9, and a progress of 0.9 fills it. The
  // scene is released above a fill of 0.9, not at it.
  EXPECT_FLOAT_EQ(last, 0.9f) << "a fill of exactly 0.9 (progress 0.81) still holds";
  EXPECT_TRUE(load->AllowSceneActivation()) << "the next fill, 1, lets the scene in";
  EXPECT_EQ(world.Scenes().ActiveScene().name, "MainMenu");
}

}  // namespace
