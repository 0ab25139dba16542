/*
 * Adds the ads layer's state to a JSON run report by reading the shared AdsManager instance. What
 * is written depends on what exists: without a manager only an empty placements array, with a
 * manager but no ad agent the placements, country and dialogs. Placement calls come from the
 * manager, dialogs from a search of the world, and the ad states from the agent found on the
 * manager's object or its children.
 */
#include "game/ads/ads_report.h"

#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/dialog_box.h"
#include "packages/adsdk/ad_agent.h"

namespace game {

void AddAdsToReport(const engine::World& world, nlohmann::json& report) {
  const AdsManager* ads = AdsManager::Instance;
  // Instance is shared by the whole program, so a manager living in another world is treated as
  // absent.
  if (ads != nullptr && &ads->GetWorld() != &world) ads = nullptr;
  nlohmann::json placements = nlohmann::json::array();
  if (ads != nullptr) {
    for (const AdsManager::PlacementCall& call : ads->PlacementCalls()) {
      placements.push_back({{"name", call.name}, {"interstitial", call.interstitial}});
    }
  }
  report["events"]["placements"] = placements;
  if (ads == nullptr) return;
  if (ads->PlacementCallsDropped() > 0) {
    report["events"]["dropped"]["placements"] = ads->PlacementCallsDropped();
  }

  nlohmann::json& section = report["ads"];
  // An unknown country is written as null, not as an empty string.
  section["country"] =
      ads->countryCode.empty() ? nlohmann::json() : nlohmann::json(ads->countryCode);
  nlohmann::json dialogs = nlohmann::json::array();
  for (const DialogBox* dialog : world.FindComponents<DialogBox>()) {
    dialogs.push_back(dialog->GetObject().Name());
  }
  section["dialogs"] = dialogs;
  const packages::AdAgent* agent = ads->GetObject().GetComponentInChildren<packages::AdAgent>(true);
  if (agent == nullptr) return;
  section["interstitial"] = {{"ready", agent->IsInterstitialReady()},
                             {"showing", agent->IsInterstitialShowing()},
                             {"shown", agent->InterstitialsShown()}};
  section["banner"] = {{"loaded", agent->IsBannerLoaded()},
                       {"visible", agent->IsBannerVisible()},
                       {"position", packages::BannerPositionName(agent->CurrentBannerPosition())}};
  section["rewarded_video"] = {{"available", agent->IsRewardedVideoAvailable()},
                               {"showing", agent->IsRewardedVideoShowing()},
                               {"shown", agent->RewardedVideosShown()},
                               {"rewards", agent->RewardsPaid()}};
}

}  // namespace game
