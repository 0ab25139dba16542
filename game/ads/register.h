#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the ads layer's components for data: "AdsManager", "DialogBox", "PolicyUI", "CustomAd".
// The SDK's own "AdAgent" is registered by packages::RegisterAdSdkTypes. Call once at start-up,
// before any data is loaded.
void RegisterAdsTypes(engine::ComponentTypes& types);

}  // namespace game
