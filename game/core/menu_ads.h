// What the main menu asks of the ads layer besides the placements: the canvas its dialogs go
// on, and the bottom banner. The ads component implements it next to AdsPlacement; the menu
// finds it with World::FindComponent<MenuAds>(true) and skips the call while there is none.
// Main thread only.
#pragma once

namespace engine {
class Object;
}

namespace game {

class MenuAds {
 public:
  virtual ~MenuAds() = default;
  // The menu's canvas object; it lives until the menu scene is replaced.
  virtual void SetCanvas(engine::Object& canvas) = 0;
  virtual void ShowAdBannerBottom() = 0;
};

}  // namespace game
