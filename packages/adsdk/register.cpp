/*
 * Makes the ad agent available to data as "AdAgent".
 */
#include "packages/adsdk/register.h"

#include "packages/adsdk/ad_agent.h"

namespace packages {

void RegisterAdSdkTypes(engine::ComponentTypes& types) {
  types.Register<AdAgent>("AdAgent");
}

}  // namespace packages
