// The ad placements and the ads component's life: every placement shows a ready interstitial,
// the interstitial cycle, the banners, rewarded videos with their bookkeeping, the one instance
// kept across loads, and the settings that can be overridden.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads_scene.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/loading.h"

namespace gametest {
namespace {

using game::AdsManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Pairs a placement method with the name the manager is expected to record for it, so that one
// test body can serve all the rows listed below.
struct PlacementRow {
  std::string name;
  // Pointer to a member taking no arguments: it is bound to the manager under test at the call, as
  // in (manager.*row.call)(), so a row holds no instance.
  void (AdsManager::*call)();
};

// Joins the ads scene fixture with a row parameter; a test written with TEST_P on it runs once for
// each row and reads that row through GetParam().
class EveryPlacement : public AdsScene, public ::testing::WithParamInterface<PlacementRow> {};

// Two in a row with one interstitial loaded: the first shows it, the second nothing; once the
// user closes it the next one loads and the same placement shows again.
TEST_P(EveryPlacement, ShowsTheReadyInterstitialOnceUntilTheNextHasLoaded) {
  const PlacementRow& row = GetParam();
  AdsManager& manager = Build();
  (manager.*row.call)();
  // This early call still leaves a record with interstitial false, which is why three calls are
  // counted further down and not two.
  EXPECT_EQ(agent->InterstitialsShown(), 0) << "nothing loaded yet: nothing shown, no retry";
  WaitForInterstitial();

  (manager.*row.call)();
  (manager.*row.call)();
  EXPECT_EQ(agent->InterstitialsShown(), 1);
  ASSERT_NE(agent->InterstitialPanel(), nullptr) << "the house ad is on screen";
  EXPECT_TRUE(agent->InterstitialPanel()->ActiveInHierarchy());
  // Calls are recorded whether or not an ad appears: 0 came before loading, 1 showed the ad, 2
  // came while it was on screen. The assertion stops the test before the indexing below could run
  // past the end.
  ASSERT_EQ(manager.PlacementCalls().size(), 3u);
  EXPECT_FALSE(manager.PlacementCalls()[0].interstitial);
  EXPECT_TRUE(manager.PlacementCalls()[1].interstitial);
  EXPECT_FALSE(manager.PlacementCalls()[2].interstitial);
  EXPECT_EQ(manager.PlacementCalls()[1].name, row.name);

  // The close has to be followed by a step before the panel is checked, and by a wait for loading
  // before the placement can show again.
  Click(packages::AdAgent::kCloseButton);
  Step();
  EXPECT_EQ(agent->InterstitialPanel(), nullptr);
  WaitForInterstitial();
  (manager.*row.call)();
  // The counter is cumulative: one showing before the close and one after it make 2.
  EXPECT_EQ(agent->InterstitialsShown(), 2);
}

// The string in a row must match the name the manager records for that method, because the test
// compares the two. A new placement needs only a new row here.
INSTANTIATE_TEST_SUITE_P(
    TenPlacements, EveryPlacement,
    ::testing::Values(PlacementRow{"OnLoading", &AdsManager::OnLoading},
                      PlacementRow{"OnHomeButton", &AdsManager::OnHomeButton},
                      PlacementRow{"OnNextButton", &AdsManager::OnNextButton},
                      PlacementRow{"OnReplayButton", &AdsManager::OnReplayButton},
                      PlacementRow{"OnGamePause", &AdsManager::OnGamePause},
                      PlacementRow{"OnGameFail", &AdsManager::OnGameFail},
                      PlacementRow{"OnGameComplete", &AdsManager::OnGameComplete},
                      PlacementRow{"OnMoreGames", &AdsManager::OnMoreGames},
                      PlacementRow{"OnExitScreen", &AdsManager::OnExitScreen},
                      PlacementRow{"OnSettingsScreen", &AdsManager::OnSettingsScreen}),
    RowName());

TEST_F(AdsScene, InterstitialsLoadAndShowWhileTheGameIsPaused) {
  Build();
  // With scale 0 scaled time stands still, so the wait below can succeed only if loading does not
  // depend on it.
  world.GetTime().SetTimeScale(0.0f);  // the pause placement comes with time scale 0
  WaitForInterstitial();
  ads->OnGamePause();
  EXPECT_EQ(agent->InterstitialsShown(), 1);
}

TEST_F(AdsScene, StartUpInitialisesTheSdkAndTheMenuBannerGoesToTheTop) {
  Build();
  for (auto unit : {packages::AdUnit::Interstitial, packages::AdUnit::Banner,
                    packages::AdUnit::RewardedVideo}) {
    EXPECT_TRUE(agent->IsInitialised(unit)) << packages::AdUnitName(unit);
  }
  RunFor(1.0);
  EXPECT_TRUE(agent->IsBannerLoaded()) << "the start-up banner is loaded";
  EXPECT_FALSE(agent->IsBannerVisible()) << "and not displayed until asked";
  // The position before any request is Bottom, so the Top found later must come from the call that
  // follows.
  EXPECT_EQ(agent->CurrentBannerPosition(), packages::BannerPosition::Bottom);

  ads->ShowAdBannerBottom();  // as the main menu does when it starts
  RunFor(1.0);
  // An assertion and not an expectation, since the panel is dereferenced a few lines below.
  ASSERT_TRUE(agent->IsBannerVisible());
  EXPECT_EQ(agent->CurrentBannerPosition(), packages::BannerPosition::Top)
      << "the bottom banner operation loads the banner at the top";
  const auto* rect = agent->BannerPanel()->GetComponent<engine::UiRect>();
  // Anchors and screen rectangles count in opposite directions: the top edge is anchor y 1 but
  // screen y 0.
  EXPECT_EQ(rect->anchorMin.y, 1.0f);
  const engine::UiScreenRect onScreen = ui.ScreenRectOf(*agent->BannerPanel());
  EXPECT_NEAR(onScreen.y, 0.0f, 0.5f) << "flush with the top of the screen";

  ads->HideBanner();
  Step();
  // Hiding drops the banner altogether, leaving it unloaded and without a panel, unlike the loaded
  // but invisible state seen after start-up.
  EXPECT_FALSE(agent->IsBannerLoaded());
  EXPECT_EQ(agent->BannerPanel(), nullptr);
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(AdsScene, ABadApplicationKeyTurnsAdsOffWithoutLoggingTheKey) {
  // The key goes into the store before Build, so that it is already there when the component
  // starts.
  store.SetString(AdsManager::kAppKeySetting, "not-a-key!");
  Build();
  RunFor(1.0);
  EXPECT_FALSE(agent->IsInitialised(packages::AdUnit::Interstitial));
  ads->OnGameFail();
  EXPECT_EQ(agent->InterstitialsShown(), 0);
  ASSERT_FALSE(Warnings().empty());
  EXPECT_THAT(Warnings().front(), HasSubstr("application key"));
  // Every warning is searched, not just the first, because a later one could also repeat the key.
  for (const std::string& w : Warnings())
    EXPECT_THAT(w, ::testing::Not(HasSubstr("not-a-key!")));
}

TEST_F(AdsScene, RewardedVideoPaysRegisteredCallbacksOnlyWhenWatchedToTheEnd) {
  Build();
  std::vector<std::tuple<game::RewardVideoResults, game::RewardType, int>> paid;
  ads->OnRewardedVideoCallBack.Subscribe(
      [&](game::RewardVideoResults r, game::RewardType t, int v) { paid.emplace_back(r, t, v); });

  ads->ShowRewardedVideo(game::RewardType::Gold, 50);  // none available yet
  EXPECT_EQ(ads->_rewardValue, 0) << "nothing is stored without a video";
  EXPECT_EQ(agent->rewardedVideoEvents.Rewarded.SubscriberCount(), 1u)
      << "and nothing subscribed but the component's own do-nothing handler";

  RunFor(1.0);
  ASSERT_TRUE(ads->HasRewardedVideo());
  ads->ShowRewardedVideo(game::RewardType::Gold, 50);
  EXPECT_TRUE(agent->IsRewardedVideoShowing());
  // No game time is run between showing and closing, so the video cannot have reached its end.
  Click(packages::AdAgent::kCloseButton);  // skipped after a moment
  Step();
  EXPECT_TRUE(paid.empty()) << "a skipped video reports nothing";

  RunFor(1.0);
  ads->ShowRewardedVideo(game::RewardType::Grenades, 3);
  // The extra 0.1 carries the clock just past the video's full length; the reward is expected
  // before the close button is clicked.
  RunFor(agent->rewardedVideoSeconds + 0.1);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0],
            std::make_tuple(game::RewardVideoResults::Completed, game::RewardType::Grenades, 3));
  EXPECT_EQ(ads->_rewardVideoResults, game::RewardVideoResults::Completed);
  // Back to the count from before any video, after one skipped and one completed showing, so
  // handlers do not pile up and pay twice.
  EXPECT_EQ(agent->rewardedVideoEvents.Rewarded.SubscriberCount(), 1u)
      << "the bookkeeping handler unsubscribed itself";
  Click(packages::AdAgent::kCloseButton);
  RunFor(1.0);
  EXPECT_TRUE(ads->HasRewardedVideo()) << "the next video loads after the close";
  // Closing a video that was already paid must not pay again, so the total stays at 1.
  EXPECT_EQ(paid.size(), 1u);
}

TEST_F(AdsScene, OneInstanceIsKeptAcrossLoadsAndALaterCopyRemovesItself) {
  AdsManager& first = Build();
  WaitForInterstitial();
  world.Scenes().LoadScene(0);
  ASSERT_EQ(AdsManager::Instance, &first) << "kept across the scene switch";

  // Written after the first instance has started, so only the start of the copy below can account
  // for the key vanishing.
  store.SetInt("UnLocked", 3);
  // Taken by value, so the flag is set on this local template and not through a reference to the
  // registered one.
  engine::ObjectTemplate copy = *world.Templates().Find("AdsManager");
  copy.components[0].fields["isSettingsStoreDelete"] = true;
  engine::Object& second = world.Instantiate(copy);
  auto* duplicate = second.GetComponent<AdsManager>();
  EXPECT_FALSE(store.HasKey("UnLocked")) << "even a copy that removes itself clears the store";
  // Removal takes effect at the next step, so the pointer is still usable here; it must not be
  // used after that step.
  duplicate->OnGameComplete();  // reached by a type search before it has gone
  EXPECT_EQ(agent->InterstitialsShown(), 1) << "the first instance serves the call";
  // The call made on the duplicate is recorded by the first instance, which had no placement calls
  // before it.
  EXPECT_EQ(first.PlacementCalls().size(), 1u);
  Step();
  EXPECT_EQ(world.FindComponents<AdsManager>(true).size(), 1u);
  EXPECT_EQ(AdsManager::Instance, &first);
  EXPECT_EQ(world.FindComponents<packages::AdAgent>(true).size(), 1u);
}

TEST_F(AdsScene, LoadSceneCreatesTheLoadingScreenUnderTheCanvas) {
  Build();
  engine::Object& canvas = MenuCanvas();
  ads->LoadScene("Gameplay");
  auto* loading = world.FindComponent<game::ui::Loading>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->GetObject().Parent(), &canvas);
  // Checked first because the scene name is read through this pointer on the next line.
  ASSERT_NE(loading->asynchOperation, nullptr);
  EXPECT_EQ(loading->asynchOperation->SceneName(), "Gameplay");
  EXPECT_TRUE(loading->ShowAds);

  ads->LoadScene(7);  // no such build index
  EXPECT_THAT(Warnings().back(), HasSubstr("build index 7"));
}

}  // namespace
}  // namespace gametest
