// Plays as a user would, through the virtual controls and the UI buttons only: confirms the
// mission message, walks the active hero to the nearest living enemy, faces it and strikes; on the
// completion panel it presses next, on the failure panel replay; in the main menu it starts the
// highest unlocked level. Serves as demo, soak test and
// benchmark load. It reads the world to decide, and acts only through the input system.
#pragma once

#include <string>

#include "engine/core/world.h"

namespace app {

class Autoplay {
 public:
  // Call once a frame, before the world's frame.
  void Act(engine::World& world);

 private:
  void Fight(engine::World& world);
  void Menu(engine::World& world);
  // Clicks a button as a pointer would: pressed now, released on the next frame.
  void Click(engine::World& world, const char* name);

  const char* held_ = nullptr;  // a button pressed last frame, to release now
  std::string menuHeld_;        // the same for a menu button, whose name is built
  double nextStrike_ = 0.0;     // unscaled time of the next strike
  int strikes_ = 0;
};

}  // namespace app
