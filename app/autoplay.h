// Plays as a user would, through the virtual controls and the UI buttons only: confirms the
// mission message, walks the active hero to the nearest living enemy, faces it and strikes with the
// buttons its form shows, closes house ads; on the completion panel it presses
// next, on the failure panel replay; in the main menu it starts the highest unlocked level. Serves
// as demo, soak test and benchmark load. It reads the world to decide, and acts only through the
// input system.
#pragma once

#include <string>

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace game {
class EnemyFSM;
class GameController;
class PlayerManager;
namespace ui {
class UiManager;
}
}  // namespace game

namespace packages {
class ThirdPersonCamera;
}

namespace app {

class Autoplay {
 public:
  // Call once a frame, before the world's frame.
  void Act(engine::World& world);

 private:
  void Fight(engine::World& world);
  void Menu(engine::World& world);
  void Refresh(engine::World& world);
  // Taps a button that leaves the level, once, then waits for the load.
  void Leave(engine::World& world, const char* name);
  // Clicks a button as a pointer would: pressed now, released on the next frame.
  void Click(engine::World& world, const char* name);

  const char* held_ = nullptr;  // a button pressed last frame, to release now
  std::string menuHeld_;        // the same for a menu button, whose name is built
  double nextStrike_ = 0.0;     // unscaled time of the next strike
  double nextLeave_ = 0.0;      // unscaled time the next tap on next or replay may come
  int strikes_ = 0;
  // The gameplay scene's parts, found once per scene.
  std::size_t scenesSeen_ = 0;
  engine::Handle<game::ui::UiManager> hud_;
  engine::Handle<game::GameController> controller_;
  engine::Handle<game::PlayerManager> roster_;
  engine::Handle<packages::ThirdPersonCamera> camera_;
  std::vector<engine::Handle<game::EnemyFSM>> enemies_;
};

}  // namespace app
