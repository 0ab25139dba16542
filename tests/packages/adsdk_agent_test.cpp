// The ad SDK stand-in: the load/show cycles of interstitials, banners and rewarded videos with
// their events, in real time (so paused games still get ads), the application key check, and
// missing panel templates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/object_template.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "packages/adsdk/ad_agent.h"
#include "packages/adsdk/register.h"
#include "support/world_fixture.h"

namespace {

using packages::AdAgent;
using packages::AdError;
using packages::AdUnit;
using packages::BannerPosition;
using packages::BannerSize;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A panel with the two buttons the agent binds.
nlohmann::json Panel(const std::string& name) {
  // The agent finds its buttons by name, so the names come from its own constants.
  const auto button = [](const char* n) {
    return nlohmann::json{{"name", n},
                          {"components", {{{"type", "UiRect"}}, {{"type", "UiButton"}}}}};
  };
  return {{"name", name},
          {"components", {{{"type", "UiRect"}}, {{"type", "UiImage"}}}},
          {"children", {button(AdAgent::kCloseButton), button(AdAgent::kClickButton)}}};
}

// Runs the agent with short load times and writes its interstitial and video events into one
// journal, so that a test can check their order across both kinds of ad. Tests that compare the
// journal therefore also see the video's events when they are about interstitials.
class AdAgentTest : public test::WorldTest {
 protected:
  AdAgentTest() : ui(world.AddSystem<engine::UiSystem>()) {
    engine::RegisterUiTypes(world.Types());
    packages::RegisterAdSdkTypes(world.Types());
    // The agent builds its panels from templates looked up by name, so these must be registered
    // before a load finishes.
    for (const char* name : {"HouseInterstitial", "HouseBanner", "HouseRewardedVideo"}) {
      std::vector<std::string> errors;
      auto t = engine::ParseObjectTemplate(Panel(name), "test", "/", world.Types(), world.Layers(),
                                           errors);
      EXPECT_TRUE(errors.empty()) << errors.front();
      world.Templates().Add(std::move(*t));
    }
    engine::Object& host = world.CreateObject("Ads");
    host.AddComponent<engine::Canvas>();
    agent = &host.AddComponent<AdAgent>();
    // At 0.02 s a frame a load takes ten frames, and the tests step eleven to be past it. The
    // video takes fifty, and the tests step fifty-one.
    agent->loadSeconds = 0.2f;
    agent->rewardedVideoSeconds = 1.0f;
    auto& i = agent->interstitialEvents;
    i.Ready.Subscribe([this] { journal.push_back("Ready"); });
    i.LoadFailed.Subscribe(
        [this](const AdError& e) { journal.push_back("LoadFailed:" + e.message); });
    i.Opened.Subscribe([this] { journal.push_back("Opened"); });
    i.ShowSucceeded.Subscribe([this] { journal.push_back("ShowSucceeded"); });
    // The failure code goes in as a number, which lets a test tell one reason for a refused show
    // from another.
    i.ShowFailed.Subscribe([this](const AdError& e) {
      journal.push_back("ShowFailed:" + std::to_string(static_cast<int>(e.code)));
    });
    i.Clicked.Subscribe([this] { journal.push_back("Clicked"); });
    i.Closed.Subscribe([this] { journal.push_back("Closed"); });
    auto& r = agent->rewardedVideoEvents;
    r.AvailabilityChanged.Subscribe(
        [this](bool a) { journal.push_back(a ? "Available" : "Unavailable"); });
    r.Opened.Subscribe([this] { journal.push_back("VideoOpened"); });
    r.Started.Subscribe([this] { journal.push_back("Started"); });
    r.Ended.Subscribe([this] { journal.push_back("Ended"); });
    r.Rewarded.Subscribe([this](const packages::RewardedPlacement& p) {
      journal.push_back("Rewarded:" + p.rewardName + ":" + std::to_string(p.rewardAmount));
    });
    r.Closed.Subscribe([this] { journal.push_back("VideoClosed"); });
    // Warnings from setting up must not be mistaken for those a test provokes.
    engine::Log::ClearCapture();
  }
  // Starts all three units. The rewarded video then loads without being asked, which is why
  // "Available" turns up in journals of tests that never request one.
  void Init() {
    ASSERT_TRUE(
        agent->Init("0a1B2c3D", {AdUnit::Interstitial, AdUnit::Banner, AdUnit::RewardedVideo}));
  }
  void Click(const char* name) { EXPECT_TRUE(ui.ClickByName(name)) << name; }

  engine::UiSystem& ui;
  AdAgent* agent = nullptr;
};

TEST_F(AdAgentTest, InterstitialCycleLoadShowCloseAndLoadAgain) {
  // Asked before Init on purpose: it must fail at once with an event, the first entry of the
  // journal below.
  agent->LoadInterstitial();
  Init();
  agent->Init("0a1B2c3D", {AdUnit::Interstitial});  // asked again: tolerated
  agent->LoadInterstitial();
  // A request during a running load joins it, so the journal holds a single "Ready".
  agent->LoadInterstitial();  // the same load
  Steps(9);
  EXPECT_FALSE(agent->IsInterstitialReady()) << "0.18 s of the 0.2 s load";
  world.GetTime().SetTimeScale(0.0f);  // loads run in real time
  // Brings the load to 0.22 s with the game's clock stopped.
  Steps(2);
  ASSERT_TRUE(agent->IsInterstitialReady());

  agent->ShowInterstitial();
  // The first call has used up the loaded ad, so this one reports a failure and leaves the open
  // panel as it is.
  agent->ShowInterstitial();
  ASSERT_NE(agent->InterstitialPanel(), nullptr);
  EXPECT_EQ(agent->InterstitialPanel()->Parent(), &agent->GetObject());
  Click(AdAgent::kClickButton);
  Click(AdAgent::kCloseButton);
  Step();
  EXPECT_EQ(agent->InterstitialPanel(), nullptr);
  EXPECT_FALSE(agent->IsInterstitialReady()) << "the next one needs a load of its own";
  EXPECT_THAT(journal,
              ElementsAre("LoadFailed:interstitial unit not initialised", "Ready", "Available",
                          "Opened", "ShowSucceeded", "ShowFailed:4", "Clicked", "Closed"));
  // The refused second show is not counted.
  EXPECT_EQ(agent->InterstitialsShown(), 1);
}

TEST_F(AdAgentTest, AFullScreenAdPausesTheGameUntilItIsClosed) {
  Init();
  // The world waits behind the ad; once it closes, the world runs at the scale the game itself
  // last set: the one it had, or the one a scene that started under the ad (or a pause) set.
  struct Row {
    const char* name;
    float before;                // the game's scale when the ad opens
    std::optional<float> under;  // what the game sets while the ad is up, if anything
    float after;                 // the scale the world runs at once the ad is closed
  };
  // In the third row the game stands at 0, a new scene asks for 1 under the ad, and the scale
  // still reads 0 until the close, when the requested 1 takes effect. Restoring the scale
  // remembered at opening would give 0 there and leave the new scene frozen.
  for (const Row row : {Row{"playing", 1.0f, std::nullopt, 1.0f},
                        Row{"paused by the player", 0.0f, std::nullopt, 0.0f},
                        Row{"paused, then a new scene starts", 0.0f, 1.0f, 1.0f},
                        Row{"playing, then the player pauses", 1.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(row.name);
    agent->LoadInterstitial();
    // 0.6 s of real time, well past the load. The row before may have left the scale at 0, which
    // must not hold the load up.
    Steps(30);
    ASSERT_TRUE(agent->IsInterstitialReady());
    world.GetTime().SetTimeScale(row.before);
    agent->ShowInterstitial();
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    if (row.under) world.GetTime().SetTimeScale(*row.under);
    // Taken after the game has set its own scale, so the three frames that follow would show any
    // time leaking through.
    const double gameTime = world.GetTime().GameTime();
    Steps(3);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f) << "held while the ad is up";
    EXPECT_EQ(world.GetTime().GameTime(), gameTime) << "the game waits behind the ad";
    Click(AdAgent::kCloseButton);
    // Read without another frame in between: the close itself has to hand the scale back.
    EXPECT_EQ(world.GetTime().TimeScale(), row.after);
  }
  // A banner that arrives while an ad is up lies under it.
  agent->LoadInterstitial();
  Steps(30);
  agent->ShowInterstitial();
  agent->LoadBanner(packages::BannerSize::Standard, packages::BannerPosition::Top);
  agent->DisplayBanner();
  Steps(30);
  ASSERT_NE(agent->BannerPanel(), nullptr);
  const engine::Object& agentObject = agent->GetObject();
  // Children are drawn in order, so the last one covers the rest. The banner joins later than the
  // interstitial and must still be placed before it.
  EXPECT_EQ(agentObject.Child(agentObject.ChildCount() - 1), agent->InterstitialPanel())
      << "drawn last, on top";
  Click(AdAgent::kCloseButton);

  ASSERT_TRUE(agent->IsRewardedVideoAvailable());
  // The last row left the scale at 0. Without this line the check for 0 below would pass even if
  // the video paused nothing.
  world.GetTime().SetTimeScale(1.0f);
  agent->ShowRewardedVideo();
  Step();
  EXPECT_EQ(world.GetTime().TimeScale(), 0.0f) << "a rewarded video as well";
  Click(AdAgent::kCloseButton);
  EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(AdAgentTest, BannerLoadsWherePlacedShowsWhenAskedAndIsReplacedByANewLoad) {
  Init();
  agent->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  agent->DisplayBanner();  // before it has loaded: shows on arrival
  Steps(11);
  ASSERT_TRUE(agent->IsBannerVisible());
  // The banner's top edge plus its height must meet the lower edge of the 720 high screen.
  EXPECT_EQ(
      ui.ScreenRectOf(*agent->BannerPanel()).y + ui.ScreenRectOf(*agent->BannerPanel()).height,
      720.0f)
      << "flush with the bottom";
  // A handle turns false once its object is destroyed, so it can be tested after the replacement,
  // where a plain pointer would dangle.
  const engine::Handle<engine::Object> first(agent->BannerPanel());

  agent->LoadBanner(BannerSize::Large, BannerPosition::Top);
  Steps(11);
  EXPECT_FALSE(first) << "the old banner is gone";
  EXPECT_FALSE(agent->IsBannerVisible()) << "a new banner waits for its own display call";
  // The earlier display call went with the old banner and does not carry over to the new one.
  agent->DisplayBanner();
  EXPECT_EQ(ui.ScreenRectOf(*agent->BannerPanel()).y, 0.0f);
  EXPECT_EQ(agent->BannerPanel()->GetComponent<engine::UiRect>()->size.y, 180.0f);
  // Hiding keeps the banner loaded, ready to be shown again; destroying it below gives up the load
  // as well.
  agent->HideBanner();
  EXPECT_FALSE(agent->IsBannerVisible());
  EXPECT_TRUE(agent->IsBannerLoaded());
  agent->DestroyBanner();
  agent->DestroyBanner();  // nothing left: nothing happens
  Step();
  EXPECT_FALSE(agent->IsBannerLoaded());
  // Searches inactive objects too, so a banner that was merely hidden would still be found.
  EXPECT_EQ(world.FindByName("HouseBanner", true), nullptr);
}

TEST_F(AdAgentTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  Init();
  Steps(11);
  ASSERT_TRUE(agent->IsRewardedVideoAvailable());
  agent->ShowRewardedVideo();
  // Ten frames are 0.2 s of the 1 s video, so neither "Ended" nor "Rewarded" may appear before
  // this close.
  Steps(10);
  Click(AdAgent::kCloseButton);  // skipped half way
  Steps(11);
  ASSERT_TRUE(agent->IsRewardedVideoAvailable()) << "the next video loads after a close";
  agent->ShowRewardedVideo();
  // The video counts real time, so it must reach its end while the game's clock stands still.
  world.GetTime().SetTimeScale(0.0f);
  Steps(51);
  Click(AdAgent::kCloseButton);
  // Each show uses up the loaded video, hence "Unavailable" right after "Started". The reward
  // follows "Ended" and comes before the close, so closing is not what earns it.
  EXPECT_THAT(journal, ElementsAre("Available", "VideoOpened", "Started", "Unavailable",
                                   "VideoClosed", "Available", "VideoOpened", "Started",
                                   "Unavailable", "Ended", "Rewarded:Coins:1", "VideoClosed"));
  EXPECT_EQ(agent->RewardsPaid(), 1);
}

TEST_F(AdAgentTest, ABadKeyInitialisesNothingAndIsNotLogged) {
  // The key accepted elsewhere has eight hex digits. These are empty, one digit short, one too
  // long, and of the right length with a g in it.
  for (const char* key : {"", "0a1b2c3", "0a1b2c3d4", "0a1b2c3g"}) {
    EXPECT_FALSE(agent->Init(key, {AdUnit::Interstitial})) << key;
  }
  EXPECT_FALSE(agent->IsInitialised(AdUnit::Interstitial));
  // The three non-empty keys share these seven characters, so one search covers them all.
  for (const std::string& w : engine::Log::CapturedWarnings()) {
    EXPECT_THAT(w, ::testing::Not(HasSubstr("0a1b2c3")));
  }
  const auto problems = agent->ValidateIntegration();
  EXPECT_EQ(problems.size(), 3u) << "the three units";
}

TEST_F(AdAgentTest, AMissingPanelTemplateFailsTheLoadWithAWarning) {
  // Changed before the load, which then runs its full time and fails when the panel is needed. The
  // video has its own template and still becomes available.
  agent->interstitialTemplate = "NoSuchPanel";
  Init();
  agent->LoadInterstitial();
  Steps(11);
  EXPECT_FALSE(agent->IsInterstitialReady());
  EXPECT_THAT(journal,
              ElementsAre("LoadFailed:no interstitial template \"NoSuchPanel\"", "Available"));
  ASSERT_FALSE(engine::Log::CapturedWarnings().empty());
  EXPECT_THAT(engine::Log::CapturedWarnings().back(), HasSubstr("NoSuchPanel"));
}

TEST(AdEventTest, HandlersRemovedDuringARaiseAreNotCalledByIt) {
  packages::AdEvent<int> event;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference and reads it during the
  // raise, after the line below has filled it in.
  packages::AdSubscription second = 0;
  event.Subscribe([&](int v) {
    calls.push_back("first:" + std::to_string(v));
    event.Unsubscribe(second);
    // Handlers added during a raise wait for the next one; if they joined at once, "late" would
    // already follow "first:1".
    event.Subscribe([&](int) { calls.push_back("late"); });
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  event.Raise(1);
  EXPECT_THAT(calls, ElementsAre("first:1"));
  // False, because the first handler has already removed this subscription.
  EXPECT_FALSE(event.Unsubscribe(second));
  event.Raise(2);
  // "late" appears once: the second raise calls the handler added during the first and adds
  // another, which would run in a third.
  EXPECT_THAT(calls, ElementsAre("first:1", "first:2", "late"));
}

}  // namespace
