// The one process-wide ads component. It starts the ad SDK (its AdAgent, on a child object),
// offers banner, interstitial and rewarded-video operations, implements the ten placements (each
// shows an interstitial when one is ready, else does nothing), creates loading screens on demand,
// holds the canvas dialogs go on, and runs the consent layer: the country check, the age,
// consent, IP-permission and rate-us prompts and their stored answers.
//
// Lifetime: the first AdsManager created becomes Instance and is kept across scene loads; a
// later one (the start-up scene is loaded again after every level) removes its own object at the
// end of its first frame and, until then, hands every call to Instance. Instance is cleared when
// its component is destroyed. Main thread only; every operation may be called in any phase after
// creation.
//
// Settings: `mediationAppKey` and `ipLookupHost` have their defaults here, may be set in data,
// and are overridden by the settings-store keys "MediationAppKey" and "IPLookupHost" when those
// are present, so a build or a test points them elsewhere without a code change.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/platform/event_list.h"
#include "game/ads/dialog_box.h"
#include "game/ads/reward_types.h"
#include "game/core/ads_placement.h"
#include "game/core/menu_ads.h"
#include "game/core/warn_once.h"
#include "packages/adsdk/ad_event.h"
#include "packages/adsdk/ad_types.h"

namespace packages {
class AdAgent;
}

namespace game {

namespace ui {
class Loading;
}

class AdsManager : public engine::Component, public AdsPlacement, public MenuAds {
 public:
  enum class SensitiveInfo : int { storagePermission = 0, IPAddress = 1 };
  // (result, reward type, reward amount)
  using OnRewardedVideo = packages::AdEvent<RewardVideoResults, RewardType, int>;

  static constexpr const char* kAppKeySetting = "MediationAppKey";
  static constexpr const char* kLookupHostSetting = "IPLookupHost";

  // One placement call, as the run report lists it.
  struct PlacementCall {
    std::string name;
    bool interstitial = false;  // an interstitial was shown for it
  };

  static AdsManager* Instance;

  std::string mediationAppKey = "5e3a9c14";  // the build's key: 8 hexadecimal characters
  RewardVideoResults _rewardVideoResults = RewardVideoResults::Failed;
  RewardType _rewardType = RewardType::Cash;
  int _rewardValue = 0;
  bool isSettingsStoreDelete = false;      // wipe the settings store at creation
  engine::ObjectRef CanvasObj;             // set by the main menu (SetCanvas)
  std::string DialogBox = "DialogBox";     // dialog template; its root carries a game::DialogBox
  std::string Loading = "StartupLoading";  // loading-screen template carrying ui::Loading
  OnRewardedVideo OnRewardedVideoCallBack;
  std::string countryCode;  // from the last successful lookup; empty until then

  // The geolocation service asked by CheckConsent (see CountryLookupUrl); empty: no lookup.
  std::string ipLookupHost;
  bool checkConsentAtStart = false;  // run CheckConsent when the component starts
  // Where dialogs go while the menu has handed over no canvas: a canvas below this object, kept
  // across loads with it.
  engine::ObjectRef dialogLayer;
  // A template placed on every canvas the menu hands over (the privacy-policy button); empty:
  // none. It goes under the canvas's child of the path menuCanvasPanel when there is one (the
  // menu's top bar, shown on every menu screen, covered by the exit question and hidden while a
  // level loads), else on the canvas itself.
  std::string menuCanvasButton;
  std::string menuCanvasPanel;

  ~AdsManager() override;
  void Fields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

  // Placements.
  void OnLoading() override;
  void OnHomeButton() override;
  void OnNextButton() override;
  void OnReplayButton() override;
  void OnGamePause() override;
  void OnGameFail() override;
  void OnGameComplete() override;
  void OnMoreGames() override;
  void OnExitScreen() override;
  void OnSettingsScreen() override;

  void ShowIntersitialAd();
  void ShowAdInterstetials();
  bool HasInterstitial() const;
  void ShowAdBannerTop();
  // Loads the banner at the top, as ShowAdBannerTop does (position top, not bottom).
  void ShowAdBannerBottom() override;
  void ShowAdBanner();
  void HideAdBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowRewardedVideo(RewardType rewardType, int rewardAmount);
  void ShowRewardedVideosNew();
  bool HasRewardedVideo() const;
  void RewardBasedVideo_OnAdRewarded(const packages::RewardedPlacement& placement);
  void LoadScene(const std::string& sceneName);
  void LoadScene(int sceneIndex);
  void SetCanvas(engine::Object& _parent) override;
  engine::Object* GetCanvas();
  void RequestBanner() {}
  void RequestRewardedVideo() {}
  void ShowMediationTestSuite() {}
  void ShowPermissionPopUp(SensitiveInfo /*sensitiveInfo*/) {}
  engine::Routine StartRequesting();
  void BeforeShowingAd();

  // Consent and prompts.
  engine::Routine CheckConsent();
  void StartConsent();
  void AskConsent();
  void ShowAgePopUp();
  void ShowConsentPopup() {}
  void SetConsent(bool _consent);
  void ShowIPPermissionPopUp();
  void IPPermissionResult(bool permission);
  void ShowRateUsPopUp();
  void ShowPopUp(const std::string& popUpName, const std::string& heading,
                 const std::string& positiveButtonText, const std::string& negativeButtonText,
                 const std::string& instruction, const DialogPicture* image);

  // The SDK's agent on this object or below it; null (with one warning) when the data has none.
  packages::AdAgent* Agent() const;
  // The settings in effect: the store's value when it has the key, else the field.
  std::string AppKey() const;
  std::string LookupHost() const;
  // The latest placement calls (see EventList), oldest first.
  const std::vector<PlacementCall>& PlacementCalls() const { return placementCalls_.Items(); }
  std::size_t PlacementCallsDropped() const { return placementCalls_.Dropped(); }

 private:
  // The instance that serves calls made on this one: Instance once set, else this.
  AdsManager& Serving();
  bool IsDuplicate() const { return Instance != nullptr && Instance != this; }
  void Placement(const char* name);
  void SubscribeSdkEvents();
  // A dialog from the template at the origin, not yet placed; null (with a warning) without one.
  game::DialogBox* CreateDialog();
  // Under CanvasObj, keeping its local layout; while the menu has handed over no canvas (or it
  // is gone), under `dialogLayer` (or, without one, this component's own object).
  void PlaceDialog(game::DialogBox& dialog);
  // A loading screen from the `Loading` template; null (with a warning naming `what`) without one.
  ui::Loading* CreateLoadingScreen(const std::string& what);

  engine::EventList<PlacementCall> placementCalls_;
  bool subscribed_ = false;
  packages::AdSubscription rewardSubscription_ = 0;
  mutable WarnOnce warnedNoAgent_;
  bool menuHandedOver_ = false;  // a menu has set its canvas (it may be gone again)
  bool consentWaiting_ = false;  // a consent question waits for the next menu
};

}  // namespace game
