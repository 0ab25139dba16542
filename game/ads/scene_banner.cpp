/*
 * Applies the scene's banner choice once, at start, through the shared AdsManager instance.
 */
#include "game/ads/scene_banner.h"

#include "game/ads/ads_manager.h"

namespace game {

void SceneBanner::OnStart() {
  AdsManager* ads = AdsManager::Instance;
  if (ads == nullptr) return;
  if (visible) {
    ads->ShowAdBanner();
  } else {
    ads->HideAdBanner();
  }
}

}  // namespace game
