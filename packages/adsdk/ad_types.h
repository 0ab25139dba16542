// The vocabulary of the ad SDK stand-in: ad units, banner sizes and positions, failures, the
// rewarded placement a reward names, and the event sets of the three ad kinds.
#pragma once

#include <string>

#include "engine/core/fields.h"
#include "packages/adsdk/ad_event.h"

namespace packages {

enum class AdUnit : int { Interstitial = 0, Banner = 1, RewardedVideo = 2 };

// Standard is 320x50 phone points, Large 320x90; drawn at two reference pixels a point.
enum class BannerSize : int { Standard = 0, Large = 1 };
enum class BannerPosition : int { Top = 0, Bottom = 1 };

const char* AdUnitName(AdUnit unit);
const char* BannerPositionName(BannerPosition position);

// Why a load or a show failed. Codes are stable; messages are for the log.
struct AdError {
  enum Code : int {
    NotInitialised = 1,  // the unit was not initialised with a valid application key
    NoTemplate = 2,      // the house ad's panel template is missing from the data
    NotReady = 3,        // a show was asked with nothing loaded
    AlreadyShowing = 4,  // a full-screen ad is on screen already
  };
  Code code = NotReady;
  std::string message;
};

// What a rewarded video pays, as the SDK reports it with the reward.
struct RewardedPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("placementName", placementName);
    fields.Field("rewardName", rewardName);
    fields.Field("rewardAmount", rewardAmount);
  }
};

struct InterstitialEvents {
  AdEvent<> Ready;
  AdEvent<AdError> LoadFailed;
  AdEvent<> ShowSucceeded;
  AdEvent<AdError> ShowFailed;
  AdEvent<> Clicked;
  AdEvent<> Opened;
  AdEvent<> Closed;
};

struct BannerEvents {
  AdEvent<> Loaded;
  AdEvent<AdError> LoadFailed;
  AdEvent<> Clicked;
  AdEvent<> ScreenPresented;
  AdEvent<> ScreenDismissed;
  AdEvent<> LeftApplication;
};

struct RewardedVideoEvents {
  AdEvent<> Opened;
  AdEvent<> Closed;
  AdEvent<bool> AvailabilityChanged;
  AdEvent<> Started;
  AdEvent<> Ended;
  AdEvent<RewardedPlacement> Rewarded;
  AdEvent<AdError> ShowFailed;
};

}  // namespace packages
