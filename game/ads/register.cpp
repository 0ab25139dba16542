/*
 * Binds the type names used in data to the ads components, SceneBanner included. Data refers to
 * these strings, so changing one breaks the data that uses it.
 */
#include "game/ads/register.h"

#include "engine/core/component_types.h"
#include "game/ads/ads_manager.h"
#include "game/ads/custom_ad.h"
#include "game/ads/dialog_box.h"
#include "game/ads/policy_ui.h"
#include "game/ads/scene_banner.h"

namespace game {

void RegisterAdsTypes(engine::ComponentTypes& types) {
  types.Register<AdsManager>("AdsManager");
  types.Register<DialogBox>("DialogBox");
  types.Register<PolicyUI>("PolicyUI");
  types.Register<CustomAd>("CustomAd");
  types.Register<SceneBanner>("SceneBanner");
}

}  // namespace game
