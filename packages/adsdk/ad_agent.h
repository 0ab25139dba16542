// The ad SDK's single agent: local house ads with the operations and events of an ad-mediation
// SDK. It never contacts any network: every ad is a UI panel built from an object template of the
// game's data and drawn on the agent's own canvas, so a player sees it and closes it.
//
// Put it on an object that carries a Canvas (drawn above the game's UI) and that lives as long as
// the game wants ads, typically a child of the object kept across scene loads. Every operation is
// for the main thread, in any phase after the agent's creation; events are raised from its frame
// step (loads finishing, a rewarded video ending) or from the click on one of its panels.
//
// Cycle of each kind:
// - Interstitial: LoadInterstitial -> loadSeconds later Ready -> ShowInterstitial puts the panel
//   up (Opened, ShowSucceeded) -> its close button takes it down (Closed). One at a time; the
//   next needs a new load.
// - Banner: LoadBanner(size, position) -> loadSeconds later Loaded, the panel built hidden ->
//   DisplayBanner shows it (asked before it has loaded, it shows on arrival), HideBanner hides it,
//   DestroyBanner removes it. A new LoadBanner replaces the banner there is.
// - Rewarded video: loaded by itself once its unit is initialised -> AvailabilityChanged(true) ->
//   ShowRewardedVideo (Opened, Started, AvailabilityChanged(false)) -> after rewardedVideoSeconds
//   on screen Ended and Rewarded -> the close button takes it down (Closed) and the next loads.
//   Closed before the end, it pays nothing.
// Loads and the video's clock run in real time, so ads work while the game is paused.
//
// A full-screen ad (an interstitial or a rewarded video) takes the game's place while it is up, as
// on a phone, where the game is paused behind it: with pausesGame the agent holds the world still
// (engine::Time::SetHeld) from the ad's opening to its closing. The game's own time scale is left
// alone, so whatever the game sets meanwhile (a scene that starts under the ad, a pause) is the
// scale the world runs at once the ad is closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "packages/adsdk/ad_types.h"

namespace packages {

class AdAgent : public engine::Component {
 public:
  // The buttons of a house ad panel, found by object name anywhere below the panel.
  static constexpr const char* kCloseButton = "HouseAdClose";
  static constexpr const char* kClickButton = "HouseAdClick";
  // An optional UiText below the rewarded panel showing the seconds left.
  static constexpr const char* kCountdownText = "HouseAdCountdown";

  std::string interstitialTemplate = "HouseInterstitial";
  std::string bannerTemplate = "HouseBanner";
  std::string rewardedVideoTemplate = "HouseRewardedVideo";
  float loadSeconds = 0.5f;           // real time a house ad takes to load
  float rewardedVideoSeconds = 5.0f;  // real time on screen before the video counts as watched
  bool pausesGame = true;
  RewardedPlacement rewardedPlacement{"DefaultRewardedVideo", "Coins", 1};

  InterstitialEvents interstitialEvents;
  BannerEvents bannerEvents;
  RewardedVideoEvents rewardedVideoEvents;

  void Fields(engine::FieldVisitor& fields) override;
  void OnFrame() override;
  // An agent that goes away with an ad up lets the world run again.
  void OnDestroy() override;

  // Initialises the units with the application key (8 hexadecimal characters). May be called any
  // number of times, with any units; a unit initialised stays so. A bad key initialises nothing
  // and warns (without writing the key to the log). Returns whether the key was accepted.
  bool Init(std::string_view appKey, const std::vector<AdUnit>& units);
  bool IsInitialised(AdUnit unit) const;
  // Logs what the integration lacks (uninitialised units, missing panel templates, no canvas).
  // Returns the problems, empty when the integration is complete.
  std::vector<std::string> ValidateIntegration();

  void LoadInterstitial();
  bool IsInterstitialReady() const;
  bool IsInterstitialShowing() const;
  void ShowInterstitial();

  void LoadBanner(BannerSize size, BannerPosition position);
  void DisplayBanner();
  void HideBanner();
  // Destroying when there is no banner does nothing.
  void DestroyBanner();
  bool IsBannerLoaded() const;
  bool IsBannerVisible() const;
  BannerPosition CurrentBannerPosition() const { return bannerPosition_; }

  bool IsRewardedVideoAvailable() const;
  bool IsRewardedVideoShowing() const;
  void ShowRewardedVideo();

  // What went on screen, for reports and tests.
  int InterstitialsShown() const { return interstitialsShown_; }
  int RewardedVideosShown() const { return rewardedVideosShown_; }
  int RewardsPaid() const { return rewardsPaid_; }
  engine::Object* InterstitialPanel() const { return interstitialPanel_.Get(); }
  engine::Object* BannerPanel() const { return bannerPanel_.Get(); }
  engine::Object* RewardedVideoPanel() const { return rewardedPanel_.Get(); }

 private:
  enum class Stage { Empty, Loading, Ready, Showing };

  // A copy of the template under the agent, with its close and click buttons bound; null (and a
  // warning) when the template is missing.
  engine::Object* BuildPanel(const std::string& templateName);
  void BindButton(engine::Object& panel, const char* name, std::function<void()> onClick);
  void FinishInterstitialLoad();
  void FinishBannerLoad();
  void FinishRewardedVideoLoad();
  void StartRewardedVideoLoad();
  void CloseInterstitial();
  void CloseRewardedVideo();
  void PlaceBanner(engine::Object& panel) const;
  void UpdateCountdown();
  // Pauses the game for a full-screen ad, and lets it go on once no such ad is up.
  void HoldTime();
  void ReleaseTime();

  bool initialised_[3] = {false, false, false};

  Stage interstitial_ = Stage::Empty;
  float interstitialWait_ = 0.0f;
  engine::Handle<engine::Object> interstitialPanel_;
  int interstitialsShown_ = 0;

  Stage banner_ = Stage::Empty;  // Ready: built; Showing is not used (see bannerVisible_)
  float bannerWait_ = 0.0f;
  BannerSize bannerSize_ = BannerSize::Standard;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  bool bannerWanted_ = false;  // DisplayBanner asked for it
  engine::Handle<engine::Object> bannerPanel_;

  Stage rewarded_ = Stage::Empty;
  float rewardedWait_ = 0.0f;
  float rewardedWatched_ = 0.0f;
  bool rewardedEnded_ = false;
  engine::Handle<engine::Object> rewardedPanel_;
  int rewardedVideosShown_ = 0;
  int rewardsPaid_ = 0;

  bool holdingTime_ = false;  // this agent holds the world still for a full-screen ad
};

}  // namespace packages
