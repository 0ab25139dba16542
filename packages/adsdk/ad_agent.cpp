/*
 * Runs the three ad kinds as small state machines, each with its own Stage, wait counter and
 * handle to its panel. Init has to accept a unit before anything loads; OnFrame then counts the
 * waits down and calls the matching Finish method, and the show methods build a panel from its
 * template and bind its buttons back to the agent. State is updated before the event that reports
 * it is raised, so a handler can query the agent or call it again. The interstitial and the
 * rewarded video share one hold on the world's time, which ends when neither is showing.
 */
#include "packages/adsdk/ad_agent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace packages {

namespace {

// A key such as "12ab34CD" passes, while one of seven characters or with a "g" in it does not. The
// cast matters because isxdigit is undefined for a negative char.
bool IsAppKey(std::string_view key) {
  return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) != 0;
         });
}

// Standard is 320x50 points, so 640x100 here, and Large is 320x90, so 640x180.
engine::Vec2 BannerPixels(BannerSize size) {
  // Two reference pixels a phone point on the 1280x720 reference screen.
  return size == BannerSize::Large ? engine::Vec2{640.0f, 180.0f} : engine::Vec2{640.0f, 100.0f};
}

}  // namespace

const char* AdUnitName(AdUnit unit) {
  switch (unit) {
    case AdUnit::Interstitial:
      return "interstitial";
    case AdUnit::Banner:
      return "banner";
    case AdUnit::RewardedVideo:
      return "rewarded video";
  }
  // Reached only by a value cast from outside the enum, so callers get a printable name instead of
  // null.
  return "unknown unit";
}

// Any value other than Top reads as "bottom", the same split PlaceBanner makes.
const char* BannerPositionName(BannerPosition position) {
  return position == BannerPosition::Top ? "top" : "bottom";
}

void AdAgent::Fields(engine::FieldVisitor& fields) {
  fields.Field("interstitialTemplate", interstitialTemplate);
  fields.Field("bannerTemplate", bannerTemplate);
  fields.Field("rewardedVideoTemplate", rewardedVideoTemplate);
  fields.Field("loadSeconds", loadSeconds);
  fields.Field("rewardedVideoSeconds", rewardedVideoSeconds);
  fields.Field("rewardedPlacement", rewardedPlacement);
  fields.Field("pausesGame", pausesGame);
}

bool AdAgent::Init(std::string_view appKey, const std::vector<AdUnit>& units) {
  if (!IsAppKey(appKey)) {
    // Only the length of the key is logged, which is enough to spot a truncated or empty one.
    engine::Log::Warning("AdAgent: the application key (", appKey.size(),
                         " characters) is not 8 hexadecimal characters; no ad unit initialised");
    return false;
  }
  for (const AdUnit unit : units) {
    const auto index = static_cast<std::size_t>(unit);
    // The range check keeps a value cast from outside the enum off the array. Skipping units
    // already set means that a repeated Init does not restart a rewarded video load or disturb one
    // that is showing.
    if (index >= std::size(initialised_) || initialised_[index]) continue;
    initialised_[index] = true;
    engine::Log::Info("AdAgent: ", AdUnitName(unit), " unit initialised");
    // Rewarded videos have no public load call, so the first load starts here and later ones from
    // CloseRewardedVideo.
    if (unit == AdUnit::RewardedVideo) StartRewardedVideoLoad();
  }
  return true;
}

bool AdAgent::IsInitialised(AdUnit unit) const {
  const auto index = static_cast<std::size_t>(unit);
  return index < std::size(initialised_) && initialised_[index];
}

std::vector<std::string> AdAgent::ValidateIntegration() {
  std::vector<std::string> problems;
  const std::pair<AdUnit, const std::string*> units[] = {
      {AdUnit::Interstitial, &interstitialTemplate},
      {AdUnit::Banner, &bannerTemplate},
      {AdUnit::RewardedVideo, &rewardedVideoTemplate}};
  // Both checks run for each unit, so one unit can add two problems: not initialised and without a
  // template.
  for (const auto& [unit, name] : units) {
    if (!IsInitialised(unit))
      problems.push_back(std::string(AdUnitName(unit)) + " unit not initialised");
    if (GetWorld().Templates().Find(*name) == nullptr) {
      problems.push_back("no " + std::string(AdUnitName(unit)) + " template \"" + *name + "\"");
    }
  }
  if (GetObject().GetComponentInParent<engine::Canvas>() == nullptr) {
    problems.push_back("no Canvas on the agent's object or above it: ads would not be drawn");
  }
  if (problems.empty()) {
    engine::Log::Info("AdAgent: integration complete");
  }
  for (const std::string& p : problems)
    engine::Log::Warning("AdAgent integration: ", p);
  return problems;
}

// Returns null when the template is missing and reports nothing itself; each caller turns that
// into its own failure event.
engine::Object* AdAgent::BuildPanel(const std::string& templateName) {
  const engine::ObjectTemplate* t = GetWorld().Templates().Find(templateName);
  if (t == nullptr) return nullptr;
  engine::Object& panel = GetWorld().Instantiate(*t);
  panel.SetParent(&GetObject(), false);
  return &panel;
}

// Binds every button of that name below the panel. A panel without one is accepted silently and
// just has nothing to click for that action.
void AdAgent::BindButton(engine::Object& panel, const char* name, std::function<void()> onClick) {
  for (engine::UiButton* button : panel.GetComponentsInChildren<engine::UiButton>(true)) {
    if (button->GetObject().Name() == name) button->AddListener(onClick);
  }
}

void AdAgent::OnFrame() {
  // Unscaled time keeps loads and the video clock running while the game's time is held or slowed.
  const float dt = GetWorld().GetTime().UnscaledDeltaTime();
  // The wait is reduced only while the stage is Loading, because && stops at the first false test.
  // A loadSeconds of 0 therefore finishes on the next frame step, not inside the load call.
  if (interstitial_ == Stage::Loading && (interstitialWait_ -= dt) <= 0.0f) {
    FinishInterstitialLoad();
  }
  if (banner_ == Stage::Loading && (bannerWait_ -= dt) <= 0.0f) FinishBannerLoad();
  if (rewarded_ == Stage::Loading && (rewardedWait_ -= dt) <= 0.0f) FinishRewardedVideoLoad();
  if (rewarded_ == Stage::Showing && !rewardedEnded_) {
    if (rewardedPanel_.Get() == nullptr) {
      CloseRewardedVideo();  // the panel went away without its close button
    } else {
      rewardedWatched_ += dt;
      if (rewardedWatched_ >= rewardedVideoSeconds) {
        // Set before the events are raised, so the reward is paid once per showing: the enclosing
        // test fails from the next frame on, however long the panel stays up.
        rewardedEnded_ = true;
        ++rewardsPaid_;
        rewardedVideoEvents.Ended.Raise();
        rewardedVideoEvents.Rewarded.Raise(rewardedPlacement);
      }
      UpdateCountdown();
    }
  }
  // Covers a panel destroyed by something other than its close button; without this the stage
  // would stay Showing and the world would stay held.
  if (interstitial_ == Stage::Showing && interstitialPanel_.Get() == nullptr) CloseInterstitial();
}

void AdAgent::OnDestroy() {
  // Releases only a hold this agent took, so a hold set elsewhere is not undone by an agent that
  // had no ad up.
  if (holdingTime_) GetWorld().GetTime().SetHeld(false);
  holdingTime_ = false;
}

void AdAgent::HoldTime() {
  // A second full-screen ad finds the hold already taken and adds nothing, so there is one hold to
  // release, not a count.
  if (!pausesGame || holdingTime_) return;
  holdingTime_ = true;
  GetWorld().GetTime().SetHeld(true);
}

void AdAgent::ReleaseTime() {
  // The closing ad must have left Showing before this call, or its own stage would block the
  // release. With both kinds up, closing one keeps the world held for the other. pausesGame is not
  // consulted, so clearing it while an ad is up cannot strand the hold.
  if (!holdingTime_ || interstitial_ == Stage::Showing || rewarded_ == Stage::Showing) return;
  holdingTime_ = false;
  GetWorld().GetTime().SetHeld(false);
}

// --- interstitials -----------------------------------------------------------------------------

void AdAgent::LoadInterstitial() {
  if (!IsInitialised(AdUnit::Interstitial)) {
    interstitialEvents.LoadFailed.Raise(
        {AdError::NotInitialised, "interstitial unit not initialised"});
    return;
  }
  // One loaded interstitial at a time: a load while one is loading, ready or on screen is the
  // same load.
  if (interstitial_ != Stage::Empty) return;
  interstitial_ = Stage::Loading;
  interstitialWait_ = loadSeconds;
}

void AdAgent::FinishInterstitialLoad() {
  // Checks only that the template exists; the panel itself is built when the ad is shown.
  if (GetWorld().Templates().Find(interstitialTemplate) == nullptr) {
    interstitial_ = Stage::Empty;
    engine::Log::Warning("AdAgent: no interstitial template \"", interstitialTemplate, "\"");
    interstitialEvents.LoadFailed.Raise(
        {AdError::NoTemplate, "no interstitial template \"" + interstitialTemplate + "\""});
    return;
  }
  interstitial_ = Stage::Ready;
  interstitialEvents.Ready.Raise();
}

bool AdAgent::IsInterstitialReady() const {
  return interstitial_ == Stage::Ready;
}

bool AdAgent::IsInterstitialShowing() const {
  return interstitial_ == Stage::Showing;
}

void AdAgent::ShowInterstitial() {
  // Showing gives AlreadyShowing, while Empty and Loading both give NotReady.
  if (interstitial_ != Stage::Ready) {
    interstitialEvents.ShowFailed.Raise(
        {interstitial_ == Stage::Showing ? AdError::AlreadyShowing : AdError::NotReady,
         "no interstitial ready"});
    return;
  }
  engine::Object* panel = BuildPanel(interstitialTemplate);
  if (panel == nullptr) {
    // The template was there when the load finished but is not now. Going back to Empty lets
    // LoadInterstitial start afresh, which it would refuse while the stage is Ready.
    interstitial_ = Stage::Empty;
    interstitialEvents.ShowFailed.Raise(
        {AdError::NoTemplate, "no interstitial template \"" + interstitialTemplate + "\""});
    return;
  }
  interstitial_ = Stage::Showing;
  interstitialPanel_ = panel;
  ++interstitialsShown_;
  HoldTime();
  // The click handlers hold a handle instead of a bare this, so a click that arrives after the
  // agent is gone finds null and does nothing.
  const engine::Handle<AdAgent> self(this);
  BindButton(*panel, kCloseButton, [self] {
    if (AdAgent* agent = self.Get()) agent->CloseInterstitial();
  });
  BindButton(*panel, kClickButton, [self] {
    if (AdAgent* agent = self.Get()) agent->interstitialEvents.Clicked.Raise();
  });
  interstitialEvents.Opened.Raise();
  interstitialEvents.ShowSucceeded.Raise();
}

void AdAgent::CloseInterstitial() {
  // Makes a second close harmless, so Closed is raised once for each ad shown.
  if (interstitial_ != Stage::Showing) return;
  if (engine::Object* panel = interstitialPanel_.Get()) GetWorld().Destroy(*panel);
  interstitialPanel_.Reset();
  interstitial_ = Stage::Empty;
  ReleaseTime();
  // Raised last, with the stage already Empty, so a handler may call LoadInterstitial for the next
  // ad straight away.
  interstitialEvents.Closed.Raise();
}

// --- banners -----------------------------------------------------------------------------------

void AdAgent::LoadBanner(BannerSize size, BannerPosition position) {
  if (!IsInitialised(AdUnit::Banner)) {
    bannerEvents.LoadFailed.Raise({AdError::NotInitialised, "banner unit not initialised"});
    return;
  }
  // This also clears bannerWanted_, so DisplayBanner has to be called after LoadBanner; a request
  // made before it is lost.
  DestroyBanner();  // a new banner replaces the old one and waits for its own display call
  bannerSize_ = size;
  bannerPosition_ = position;
  banner_ = Stage::Loading;
  bannerWait_ = loadSeconds;
}

void AdAgent::FinishBannerLoad() {
  // Unlike the full-screen kinds, the banner's panel is built when its load finishes, so showing
  // and hiding only switch it on and off.
  engine::Object* panel = BuildPanel(bannerTemplate);
  if (panel == nullptr) {
    banner_ = Stage::Empty;
    engine::Log::Warning("AdAgent: no banner template \"", bannerTemplate, "\"");
    bannerEvents.LoadFailed.Raise(
        {AdError::NoTemplate, "no banner template \"" + bannerTemplate + "\""});
    return;
  }
  PlaceBanner(*panel);
  panel->SetActive(bannerWanted_);
  bannerPanel_ = panel;
  // Panels draw in child order: a full-screen ad already up stays over the new banner.
  for (engine::Object* fullScreen : {interstitialPanel_.Get(), rewardedPanel_.Get()}) {
    if (fullScreen == nullptr) continue;
    // Taking the panel off the agent and adding it again moves it behind the banner in child
    // order, so it is drawn later and on top.
    fullScreen->SetParent(nullptr, false);
    fullScreen->SetParent(&GetObject(), false);
  }
  banner_ = Stage::Ready;
  const engine::Handle<AdAgent> self(this);
  BindButton(*panel, kClickButton, [self] {
    if (AdAgent* agent = self.Get()) agent->bannerEvents.Clicked.Raise();
  });
  bannerEvents.Loaded.Raise();
}

void AdAgent::PlaceBanner(engine::Object& panel) const {
  auto* rect = panel.GetComponent<engine::UiRect>();
  if (rect == nullptr) rect = &panel.AddComponent<engine::UiRect>();
  // Anchors and pivot share this value, so the banner's own edge sits on the matching edge of its
  // parent: 1 puts its top at the top, 0 its bottom at the bottom, both centred across.
  const float y = bannerPosition_ == BannerPosition::Top ? 1.0f : 0.0f;
  rect->anchorMin = {0.5f, y};
  rect->anchorMax = {0.5f, y};
  rect->pivot = {0.5f, y};
  rect->anchoredPosition = {0.0f, 0.0f};
  rect->size = BannerPixels(bannerSize_);
}

void AdAgent::DisplayBanner() {
  // The wish is stored as well as applied, so FinishBannerLoad can honour it for a banner still
  // loading.
  bannerWanted_ = true;
  if (engine::Object* panel = bannerPanel_.Get()) panel->SetActive(true);
}

void AdAgent::HideBanner() {
  bannerWanted_ = false;
  if (engine::Object* panel = bannerPanel_.Get()) panel->SetActive(false);
}

// Setting the stage to Empty also cancels a load in progress, since OnFrame then no longer counts
// its wait.
void AdAgent::DestroyBanner() {
  if (engine::Object* panel = bannerPanel_.Get()) GetWorld().Destroy(*panel);
  bannerPanel_.Reset();
  bannerWanted_ = false;
  banner_ = Stage::Empty;
}

bool AdAgent::IsBannerLoaded() const {
  // The stage stays Ready if something else destroys the panel, so the handle is checked too.
  return banner_ == Stage::Ready && bannerPanel_.Get() != nullptr;
}

bool AdAgent::IsBannerVisible() const {
  const engine::Object* panel = bannerPanel_.Get();
  return panel != nullptr && panel->ActiveInHierarchy();
}

// --- rewarded videos ---------------------------------------------------------------------------

void AdAgent::StartRewardedVideoLoad() {
  rewarded_ = Stage::Loading;
  rewardedWait_ = loadSeconds;
}

void AdAgent::FinishRewardedVideoLoad() {
  if (GetWorld().Templates().Find(rewardedVideoTemplate) == nullptr) {
    rewarded_ = Stage::Empty;
    engine::Log::Warning("AdAgent: no rewarded video template \"", rewardedVideoTemplate, "\"");
    return;
  }
  rewarded_ = Stage::Ready;
  // Announced only when the load succeeded; a missing template is logged and leaves the stage
  // Empty.
  rewardedVideoEvents.AvailabilityChanged.Raise(true);
}

bool AdAgent::IsRewardedVideoAvailable() const {
  return rewarded_ == Stage::Ready;
}

bool AdAgent::IsRewardedVideoShowing() const {
  return rewarded_ == Stage::Showing;
}

void AdAgent::ShowRewardedVideo() {
  if (rewarded_ != Stage::Ready) {
    rewardedVideoEvents.ShowFailed.Raise(
        {rewarded_ == Stage::Showing ? AdError::AlreadyShowing : AdError::NotReady,
         "no rewarded video available"});
    return;
  }
  engine::Object* panel = BuildPanel(rewardedVideoTemplate);
  if (panel == nullptr) {
    rewarded_ = Stage::Empty;
    rewardedVideoEvents.ShowFailed.Raise(
        {AdError::NoTemplate, "no rewarded video template \"" + rewardedVideoTemplate + "\""});
    return;
  }
  rewarded_ = Stage::Showing;
  rewardedPanel_ = panel;
  // Watched time and the ended flag belong to one showing, so both are reset before the first
  // countdown text is written.
  rewardedWatched_ = 0.0f;
  rewardedEnded_ = false;
  ++rewardedVideosShown_;
  HoldTime();
  const engine::Handle<AdAgent> self(this);
  BindButton(*panel, kCloseButton, [self] {
    if (AdAgent* agent = self.Get()) agent->CloseRewardedVideo();
  });
  UpdateCountdown();
  rewardedVideoEvents.Opened.Raise();
  rewardedVideoEvents.Started.Raise();
  rewardedVideoEvents.AvailabilityChanged.Raise(false);
}

void AdAgent::UpdateCountdown() {
  engine::Object* panel = rewardedPanel_.Get();
  if (panel == nullptr) return;
  for (engine::UiText* text : panel->GetComponentsInChildren<engine::UiText>(true)) {
    if (text->GetObject().Name() != kCountdownText) continue;
    // Rounds up, so 4.2 seconds left reads "Reward in 5" and the text does not reach 0 while there
    // is still time to wait.
    const float left = std::max(0.0f, rewardedVideoSeconds - rewardedWatched_);
    text->text = rewardedEnded_ ? "Reward earned"
                                : "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
  }
}

void AdAgent::CloseRewardedVideo() {
  // Serves both the close button and OnFrame. Closing before rewardedEnded_ is set drops the
  // watched time, and nothing is paid.
  if (rewarded_ != Stage::Showing) return;
  if (engine::Object* panel = rewardedPanel_.Get()) GetWorld().Destroy(*panel);
  rewardedPanel_.Reset();
  rewarded_ = Stage::Empty;
  ReleaseTime();
  rewardedVideoEvents.Closed.Raise();
  // Starts after Closed has been raised, so a handler that asks for another video at once gets
  // NotReady and should wait for AvailabilityChanged(true).
  StartRewardedVideoLoad();
}

}  // namespace packages
