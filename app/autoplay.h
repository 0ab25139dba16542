// Plays as a user would, through the virtual controls and the UI buttons only: confirms the
// mission message, walks the active hero to the nearest living enemy, faces it and strikes with the
// buttons its form shows, steps aside when something blocks the way, moves on to the next hero
// form after each kill, closes house ads; on the completion panel it presses next, on the failure
// panel replay; in the main menu it starts the highest unlocked level. Serves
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
class GameplayHud;
}
}  // namespace game

namespace engine {
class VirtualControl;
}

namespace packages {
class ThirdPersonCamera;
}

namespace app {

class Autoplay {
 public:
  // `straight`: play as a new player does, walking straight at the nearest enemy by sight (no
  // routes from the navigation mesh), stepping aside only when blocked.
  explicit Autoplay(bool straight = false) : straight_(straight) {}

  // Call once a frame, before the world's frame.
  void Act(engine::World& world);

 private:
  void Fight(engine::World& world);
  // Between fights, after a kill: the next form of the roster, as a player tries them all.
  bool SwitchForm(engine::World& world, engine::VirtualControl& stick, float nearestEnemy);
  // The stick direction for `toward`, or a step aside once the hero has stood still while
  // pushing the stick (a stopped car, a prop, a corner too tight for a big form).
  engine::Vec3 Unblock(const engine::Vec3& from, const engine::Vec3& toward, double now);
  void Menu(engine::World& world);
  void Refresh(engine::World& world);
  // Taps a button that leaves the level, once, then waits for the load.
  void Leave(engine::World& world, const char* name);
  // Clicks a button as a pointer would: pressed now, released on the next frame.
  void Click(engine::World& world, const char* name);

  bool straight_ = false;
  const char* held_ = nullptr;  // a button pressed last frame, to release now
  std::string menuHeld_;        // the same for a menu button, whose name is built
  double nextStrike_ = 0.0;     // unscaled time of the next strike
  double nextLeave_ = 0.0;      // unscaled time the next tap on next or replay may come
  double panelSince_ = -1.0;    // unscaled time an end panel showed; < 0: none shows
  // Form switching: the kills seen so far, the form wanted next, when a refused switch may be
  // asked again.
  int killsSeen_ = 0;
  int wantedForm_ = -1;
  double nextSwitch_ = 0.0;
  double switchAsked_ = -1.0;  // when the stick was let go for the pending switch
  std::string switchButton_;   // the name held_ points into while a switch button is pressed
  // Getting unstuck: where and when the hero last made headway, the step aside in progress.
  engine::Vec3 headwayFrom_{0.0f};
  double headwayAt_ = 0.0;
  double asideUntil_ = 0.0;
  float asideSign_ = 1.0f;
  // The gameplay scene's parts, found once per scene.
  std::size_t scenesSeen_ = 0;
  engine::Handle<game::ui::GameplayHud> hud_;
  engine::Handle<game::GameController> controller_;
  engine::Handle<game::PlayerManager> roster_;
  engine::Handle<packages::ThirdPersonCamera> camera_;
  std::vector<engine::Handle<engine::Component>> enemies_;  // melee enemies and guards
  // The living enemies of this frame's search: the least their route may measure, their place in
  // enemies_.
  struct Candidate {
    float atLeast;
    std::size_t index;
  };
  std::vector<Candidate> candidates_;
};

}  // namespace app
