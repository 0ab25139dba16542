// Asynchronous scene loading: progress in real steps, held activation at exactly 0.9, the switch.

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "support/world_fixture.h"

namespace {

// Checks the path of a scene load from request to switch. SetUp gives the world three scenes, each
// planned as three counted steps followed by a build that creates one marker object, so a test can
// tell from the markers which scene is live. Each Step() of the fixture advances the load by one
// plan step, and a further Step() makes the switch unless activation is held. The tests read the
// outcome from the load handle, the active scene and the history. LoaderComponent plays the part
// of game code that polls a held load and releases it itself.
class SceneLoadTest : public test::WorldTest {
 protected:
  void SetUp() override {
    // The returned planner runs when a scene is loaded, after SetUp has ended, so it holds the
    // marker pointer by value; that works because string literals live for the whole program.
    auto plan = [this](const char* marker) {
      return [this, marker](engine::World&) {
        engine::ScenePlan p;
        for (int i = 0; i < 3; ++i)
          p.steps.push_back([this] { ++stepsRun; });
        p.build = [marker](engine::World& w) { w.CreateObject(marker); };
        return p;
      };
    };
    // The order gives the build indices used below: Startup 0, Gameplay 1, MainMenu 2.
    world.Scenes().SetBuildList({{"Startup", plan("StartupObject")},
                                 {"Gameplay", plan("GameplayObject")},
                                 {"MainMenu", plan("MenuObject")}});
    world.Scenes().LoadScene(0);
    // Drops whatever Startup's own steps added, so that a test counts only the steps of the load
    // it starts.
    stepsRun = 0;
  }
  int stepsRun = 0;
};

TEST_F(SceneLoadTest, HeldLoadStopsAtExactlyPointNineUntilAllowed) {
  auto load = world.Scenes().LoadSceneAsync("Gameplay");
  ASSERT_NE(load, nullptr);
  load->SetAllowSceneActivation(false);
  EXPECT_FLOAT_EQ(load->Progress(), 0.0f);

  std::vector<float> progress;
  // Three frames run the three steps (0.3, 0.6, 0.9); the other three must change nothing while
  // activation is held.
  for (int i = 0; i < 6; ++i) {
    Step();
    progress.push_back(load->Progress());
  }
  EXPECT_EQ(stepsRun, 3);
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  EXPECT_FLOAT_EQ(progress[1], 0.6f);
  EXPECT_EQ(progress[2], 0.9f) << "exactly 0.9, so callers may compare with ==";
  EXPECT_EQ(progress[5], 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_NE(world.FindByName("StartupObject"), nullptr) << "the old scene stays while held";

  load->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(world.FindByName("StartupObject"), nullptr);
  EXPECT_NE(world.FindByName("GameplayObject"), nullptr);
  EXPECT_EQ(world.Scenes().ActiveScene().name, "Gameplay");
  EXPECT_EQ(world.Scenes().History(), (std::vector<std::string>{"Startup", "Gameplay"}));
}

TEST_F(SceneLoadTest, UnheldLoadSwitchesAfterItsSteps) {
  auto load = world.Scenes().LoadSceneAsync(2);
  // Three frames use up the plan; the switch needs a fourth.
  Steps(3);
  EXPECT_FALSE(load->IsDone());
  Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(world.Scenes().ActiveScene().buildIndex, 2);
}

TEST_F(SceneLoadTest, ASwitchCancelsTheLoadsQueuedBehindIt) {
  // Replay tapped twice: two held loads of the same scene. The first switches; the second, whose
  // requester went with the old scene, must not hold up the next level's load for good.
  auto first = world.Scenes().LoadSceneAsync("Gameplay");
  auto second = world.Scenes().LoadSceneAsync("Gameplay");
  first->SetAllowSceneActivation(false);
  second->SetAllowSceneActivation(false);
  Steps(3);
  first->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(second->IsCancelled());
  EXPECT_FALSE(world.Scenes().HasPendingLoad());

  auto next = world.Scenes().LoadSceneAsync("MainMenu");
  // Again three steps and one switch. A stale load still queued ahead would use these frames, and
  // this one would not finish.
  Steps(4);
  EXPECT_TRUE(next->IsDone()) << "nothing stale in front of it";
  EXPECT_EQ(world.Scenes().History(),
            (std::vector<std::string>{"Startup", "Gameplay", "MainMenu"}));
}

TEST_F(SceneLoadTest, UnknownScenesAreRefusedWithAWarning) {
  // Captured warnings outlive a single call, so they are cleared before an exact count is taken.
  engine::Log::ClearCapture();
  EXPECT_EQ(world.Scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(world.Scenes().LoadSceneAsync(7), nullptr);
  EXPECT_EQ(engine::Log::CapturedWarnings().size(), 2u);
  EXPECT_EQ(world.Scenes().IndexOf("MainMenu"), 2);
  EXPECT_EQ(world.Scenes().NameOf(1), "Gameplay");
}

// A component of the old scene that started the load is destroyed by the switch it caused.
class LoaderComponent : public engine::Component {
 public:
  void OnStart() override {
    load = GetWorld().Scenes().LoadSceneAsync("MainMenu");
    load->SetAllowSceneActivation(false);
  }
  void OnFrame() override {
    // Exact comparison works because progress stops at 0.9f itself, not at a rounded sum. The
    // switch this allows destroys the component along with the old scene.
    if (load && load->Progress() == 0.9f) load->SetAllowSceneActivation(true);
  }
  std::shared_ptr<engine::SceneLoad> load;
};

TEST_F(SceneLoadTest, LoaderInOldSceneDrivesItsOwnReplacement) {
  world.CreateObject("Loader").AddComponent<LoaderComponent>();
  Steps(6);
  EXPECT_EQ(world.Scenes().ActiveScene().name, "MainMenu");
  EXPECT_EQ(world.FindByName("Loader"), nullptr);
}

}  // namespace
