/*
 * Routes ad, placement and scene-loading calls to the one surviving component. OnCreate claims
 * Instance or gives up the object, OnEnable attaches the SDK handlers, and OnStart initialises the
 * agent and starts the first loads; the later steps rely on Instance being settled. Ad operations
 * look up the agent at each call and do nothing without one. A closed interstitial triggers the
 * next load, while a rewarded video keeps its promised reward in fields until the SDK reports it.
 * SetCanvas takes the menu's canvas, under which loading screens and dialogs are placed.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "game/core/object_refs.h"
#include "game/ui/loading.h"
#include "packages/adsdk/ad_agent.h"

namespace game {

AdsManager* AdsManager::Instance = nullptr;

AdsManager::~AdsManager() {
  // A duplicate is destroyed while Instance still serves, so only the owner may clear the pointer.
  if (Instance == this) Instance = nullptr;
}

void AdsManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("mediationAppKey", mediationAppKey);
  fields.Field("isSettingsStoreDelete", isSettingsStoreDelete);
  fields.Field("CanvasObj", CanvasObj);
  fields.Field("DialogBox", DialogBox);
  fields.Field("Loading", Loading);
  fields.Field("ipLookupHost", ipLookupHost);
  fields.Field("checkConsentAtStart", checkConsentAtStart);
  fields.Field("dialogLayer", dialogLayer);
  fields.Field("menuCanvasButton", menuCanvasButton);
  fields.Field("menuCanvasPanel", menuCanvasPanel);
}

void AdsManager::OnCreate() {
  if (Instance == nullptr) {
    Instance = this;
    GetWorld().KeepAcrossLoads(GetObject());
  } else {
    GetWorld().Destroy(GetObject());
  }
  if (isSettingsStoreDelete) {
    GetWorld().Settings().DeleteAll();
    engine::Log::Info("AdsManager: settings store cleared (isSettingsStoreDelete)");
  }
}

void AdsManager::OnEnable() {
  if (!IsDuplicate()) SubscribeSdkEvents();
}

void AdsManager::SubscribeSdkEvents() {
  // Once: the subscriptions stay when the component is disabled, so enabling again must not add
  // a second set.
  if (subscribed_) return;
  packages::AdAgent* agent = Agent();
  if (agent == nullptr) return;
  // Set only once an agent is found, so an enable without one leaves the next enable free to try
  // again.
  subscribed_ = true;
  // The handlers hold a handle, not `this`: the subscriptions may outlive the component, and each
  // use tests Get() for null first.
  const engine::Handle<AdsManager> self(this);
  auto& i = agent->interstitialEvents;
  // Every handler but the closed one ignores its event: SDK failures show the user nothing.
  i.Ready.Subscribe([] {});
  i.LoadFailed.Subscribe([](const packages::AdError&) {});
  i.ShowSucceeded.Subscribe([] {});
  i.ShowFailed.Subscribe([](const packages::AdError&) {});
  i.Clicked.Subscribe([] {});
  i.Opened.Subscribe([] {});
  i.Closed.Subscribe([self] {
    if (AdsManager* ads = self.Get()) {
      // Loads the next interstitial as soon as one closes; OnStart loads only the first, and
      // HasInterstitial stays false until another is ready.
      if (packages::AdAgent* a = ads->Agent()) a->LoadInterstitial();
    }
  });
  auto& b = agent->bannerEvents;
  b.Loaded.Subscribe([] {});
  b.LoadFailed.Subscribe([](const packages::AdError&) {});
  b.Clicked.Subscribe([] {});
  b.ScreenPresented.Subscribe([] {});
  b.ScreenDismissed.Subscribe([] {});
  b.LeftApplication.Subscribe([] {});
  auto& r = agent->rewardedVideoEvents;
  r.Opened.Subscribe([] {});
  r.Closed.Subscribe([] {});
  r.AvailabilityChanged.Subscribe([](bool) {});
  r.Started.Subscribe([] {});
  r.Ended.Subscribe([] {});
  r.Rewarded.Subscribe([](const packages::RewardedPlacement&) {});
  r.ShowFailed.Subscribe([](const packages::AdError&) {});
}

void AdsManager::OnStart() {
  if (IsDuplicate()) return;  // goes at the end of this frame
  if (packages::AdAgent* agent = Agent()) {
    const std::string key = AppKey();
    // Init comes before the loads below, once per ad unit and with the same key, which is read
    // from the settings a single time.
    agent->Init(key, {packages::AdUnit::Interstitial});
    agent->Init(key, {packages::AdUnit::Banner});
    agent->Init(key, {packages::AdUnit::RewardedVideo});
    agent->ValidateIntegration();
    agent->LoadInterstitial();
    agent->LoadBanner(packages::BannerSize::Standard, packages::BannerPosition::Bottom);
  }
  if (checkConsentAtStart) StartRoutine(CheckConsent());
}

// Searches anew on each call and keeps no pointer, so callers must test the result each time. The
// warning member is mutable because this method is const.
packages::AdAgent* AdsManager::Agent() const {
  auto* agent = GetObject().GetComponentInChildren<packages::AdAgent>(true);
  if (agent == nullptr) {
    warnedNoAgent_.Warn("AdsManager on \"", GetObject().Name(),
                        "\": no AdAgent on its object or below it; ads are skipped");
  }
  return agent;
}

std::string AdsManager::AppKey() const {
  return GetWorld().Settings().GetString(kAppKeySetting, mediationAppKey);
}

std::string AdsManager::LookupHost() const {
  return GetWorld().Settings().GetString(kLookupHostSetting, ipLookupHost);
}

AdsManager& AdsManager::Serving() {
  return Instance != nullptr ? *Instance : *this;
}

// Shared body of the ten placements. The call is recorded on the serving instance, so one made on
// a duplicate is not lost when that object goes.
void AdsManager::Placement(const char* name) {
  AdsManager& ads = Serving();
  // Read before showing, since showing may use up the ready ad; the same value decides the show
  // and is recorded.
  const bool ready = ads.HasInterstitial();
  if (ready) ads.ShowIntersitialAd();
  ads.placementCalls_.Push({name, ready});
}

void AdsManager::OnLoading() {
  Placement("OnLoading");
}
void AdsManager::OnHomeButton() {
  Placement("OnHomeButton");
}
void AdsManager::OnNextButton() {
  Placement("OnNextButton");
}
void AdsManager::OnReplayButton() {
  Placement("OnReplayButton");
}
void AdsManager::OnGamePause() {
  Placement("OnGamePause");
}
void AdsManager::OnGameFail() {
  Placement("OnGameFail");
}
void AdsManager::OnGameComplete() {
  Placement("OnGameComplete");
}
void AdsManager::OnMoreGames() {
  Placement("OnMoreGames");
}
void AdsManager::OnExitScreen() {
  Placement("OnExitScreen");
}
void AdsManager::OnSettingsScreen() {
  Placement("OnSettingsScreen");
}

void AdsManager::ShowIntersitialAd() {
  if (IsDuplicate()) return Instance->ShowIntersitialAd();
  packages::AdAgent* agent = Agent();
  if (agent != nullptr && agent->IsInterstitialReady()) agent->ShowInterstitial();
}

void AdsManager::ShowAdInterstetials() {
  ShowIntersitialAd();
}

bool AdsManager::HasInterstitial() const {
  if (IsDuplicate()) return Instance->HasInterstitial();
  const packages::AdAgent* agent = Agent();
  return agent != nullptr && agent->IsInterstitialReady();
}

void AdsManager::ShowAdBannerTop() {
  if (IsDuplicate()) return Instance->ShowAdBannerTop();
  if (packages::AdAgent* agent = Agent()) {
    // Loads again on every call, because the position is given at load time; OnStart's banner was
    // loaded for the bottom.
    agent->LoadBanner(packages::BannerSize::Standard, packages::BannerPosition::Top);
    agent->DisplayBanner();
  }
}

void AdsManager::ShowAdBannerBottom() {
  ShowAdBannerTop();
}

void AdsManager::ShowAdBanner() {
  if (IsDuplicate()) return Instance->ShowAdBanner();
  if (packages::AdAgent* agent = Agent()) agent->DisplayBanner();
}

void AdsManager::HideAdBanner() {
  if (IsDuplicate()) return Instance->HideAdBanner();
  if (packages::AdAgent* agent = Agent()) {
    agent->HideBanner();
    // The banner is destroyed as well as hidden, so ShowAdBannerTop, which loads first, is the way
    // to bring one back.
    agent->DestroyBanner();
  }
}

void AdsManager::HideBanner() {
  HideAdBanner();
  DestroyBanner();
}

void AdsManager::DestroyBanner() {
  if (IsDuplicate()) return Instance->DestroyBanner();
  if (packages::AdAgent* agent = Agent()) agent->DestroyBanner();
}

bool AdsManager::HasRewardedVideo() const {
  if (IsDuplicate()) return Instance->HasRewardedVideo();
  const packages::AdAgent* agent = Agent();
  return agent != nullptr && agent->IsRewardedVideoAvailable();
}

// Notes the reward, then shows the video; the reward is paid out in RewardBasedVideo_OnAdRewarded.
// HasRewardedVideo is true only with an agent, so the pointer below needs no test of its own.
void AdsManager::ShowRewardedVideo(RewardType rewardType, int rewardAmount) {
  if (IsDuplicate()) return Instance->ShowRewardedVideo(rewardType, rewardAmount);
  if (!HasRewardedVideo()) return;
  packages::AdAgent* agent = Agent();
  _rewardType = rewardType;
  _rewardValue = rewardAmount;
  auto& rewarded = agent->rewardedVideoEvents.Rewarded;
  // At most one reward handler at a time. If a video asked for with amount 20 ends unrewarded, its
  // handler stays; a second request for 50 reuses it and overwrites the amount, so one callback
  // with 50 follows.
  if (!rewarded.IsSubscribed(rewardSubscription_)) {
    const engine::Handle<AdsManager> self(this);
    rewardSubscription_ = rewarded.Subscribe([self](const packages::RewardedPlacement& p) {
      if (AdsManager* ads = self.Get()) ads->RewardBasedVideo_OnAdRewarded(p);
    });
  }
  if (agent->IsRewardedVideoAvailable()) agent->ShowRewardedVideo();
}

void AdsManager::RewardBasedVideo_OnAdRewarded(const packages::RewardedPlacement& /*placement*/) {
  if (packages::AdAgent* agent = Agent()) {
    agent->rewardedVideoEvents.Rewarded.Unsubscribe(rewardSubscription_);
  }
  // Cleared before the callback is raised, so a listener that starts another video from it gets a
  // fresh subscription.
  rewardSubscription_ = 0;
  _rewardVideoResults = RewardVideoResults::Completed;
  if (OnRewardedVideoCallBack.SubscriberCount() > 0) {
    OnRewardedVideoCallBack.Raise(RewardVideoResults::Completed, _rewardType, _rewardValue);
  }
}

// Sets no reward and adds no handler: OnRewardedVideoCallBack is raised for this video only if an
// earlier ShowRewardedVideo left its handler in place.
void AdsManager::ShowRewardedVideosNew() {
  if (IsDuplicate()) return Instance->ShowRewardedVideosNew();
  packages::AdAgent* agent = Agent();
  if (agent != nullptr && agent->IsRewardedVideoAvailable()) agent->ShowRewardedVideo();
}

// `what` serves only the warning, so LoadScene passes a quoted name or "build index 3" to tell its
// two forms apart. As with dialogs, an object without the component is destroyed again.
ui::Loading* AdsManager::CreateLoadingScreen(const std::string& what) {
  const engine::ObjectTemplate* t = GetWorld().Templates().Find(Loading);
  engine::Object* screen = t != nullptr ? &GetWorld().Instantiate(*t) : nullptr;
  auto* loading = screen != nullptr ? screen->GetComponent<ui::Loading>() : nullptr;
  if (loading == nullptr) {
    engine::Log::Warning("AdsManager: no loading template \"", Loading,
                         "\" with a Loading component; ", what, " not loaded");
    if (screen != nullptr) GetWorld().Destroy(*screen);
  }
  return loading;
}

void AdsManager::LoadScene(const std::string& sceneName) {
  if (IsDuplicate()) return Instance->LoadScene(sceneName);
  if (ui::Loading* loading = CreateLoadingScreen("\"" + sceneName + "\"")) {
    loading->LoadScene(sceneName);
    loading->GetObject().SetParent(GetCanvas(), false);
  }
}

void AdsManager::LoadScene(int sceneIndex) {
  if (IsDuplicate()) return Instance->LoadScene(sceneIndex);
  if (ui::Loading* loading = CreateLoadingScreen("build index " + std::to_string(sceneIndex))) {
    loading->LoadScene(sceneIndex);
    loading->GetObject().SetParent(GetCanvas(), false);
  }
}

void AdsManager::SetCanvas(engine::Object& _parent) {
  if (IsDuplicate()) return Instance->SetCanvas(_parent);
  // The path from the data is dropped, so the reference now rests on the handed-over object alone.
  CanvasObj.path.clear();
  CanvasObj.object = &_parent;
  menuHandedOver_ = true;
  if (!menuCanvasButton.empty()) {
    if (const engine::ObjectTemplate* t = GetWorld().Templates().Find(menuCanvasButton)) {
      // Find looks below the new canvas; a panel path that matches nothing falls back to the
      // canvas itself, without a warning.
      engine::Object* panel = menuCanvasPanel.empty() ? nullptr : _parent.Find(menuCanvasPanel);
      GetWorld().Instantiate(*t).SetParent(panel != nullptr ? panel : &_parent, false);
    } else {
      engine::Log::Warning("AdsManager: no template \"", menuCanvasButton,
                           "\" for the menu canvas");
    }
  }
  if (consentWaiting_) StartConsent();  // last, so the question lies over the menu's buttons
}

// Resolved at each call; null means the canvas is gone or was never set, which StartConsent tells
// apart by menuHandedOver_.
engine::Object* AdsManager::GetCanvas() {
  return ResolveObjectRef(*this, CanvasObj);
}

engine::Routine AdsManager::StartRequesting() {
  co_await engine::Wait(0.2);
}

void AdsManager::BeforeShowingAd() {
  engine::Log::Info("Permission Granted...");
}

}  // namespace game
