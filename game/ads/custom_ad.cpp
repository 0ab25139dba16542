/*
 * Ties a one-second routine to the component's enabled state; the kept id lets OnDisable stop it.
 */
#include "game/ads/custom_ad.h"

#include "game/ads/ads_manager.h"

namespace game {

void CustomAd::OnEnable() {
  wait_ = StartRoutine(WaitWhileAds());
}

void CustomAd::OnDisable() {
  StopRoutine(wait_);
  wait_ = 0;
}

engine::Routine CustomAd::WaitWhileAds() {
  if (AdsManager::Instance != nullptr) co_await engine::Wait(1.0);
}

}  // namespace game
