// Makes a landed blow read: the game holds for a moment (hit-stop, longer for a killing blow), the
// damage rises from the struck figure as a number, and a killing blow throws off a bigger burst
// (the template `killEffect`). Sits on the HUD's world overlay (a full-screen group under the
// canvas) and receives every enemy hit as the scene's HitObserver. The struck figure's flash and
// its push back are the enemy's own.
//
// Hit-stop slows the time scale to `hitStopScale` for a few real (unscaled) milliseconds and puts
// back 1; it never starts while the game is paused and never undoes a pause made during it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/core/hit_observer.h"
#include "game/core/timed_effects.h"

namespace engine {
class Object;
}

namespace game::ui {

class HitFeedback : public engine::Component, public HitObserver {
 public:
  float hitStopSeconds = 0.05f;   // real seconds a blow holds the game
  float killStopSeconds = 0.12f;  // ...and a killing blow
  float hitStopScale = 0.05f;     // the time scale while it holds
  float numberSeconds = 0.8f;     // how long a damage number shows
  float numberRisePx = 70.0f;     // how far it rises meanwhile (reference pixels)
  std::string killEffect = "KillBurst";

  void Fields(engine::FieldVisitor& fields) override;
  void OnHit(const HitReport& hit) override;
  void OnLateFrame() override;

  // True while a hit-stop holds the game.
  bool Holding() const { return holdUntil_ > 0.0; }

 private:
  struct Number {
    engine::Handle<engine::Object> element;
    engine::Vec3 at{0.0f};
    double shownAt = 0.0;  // unscaled
    bool killing = false;
  };
  std::vector<Number> numbers_;
  double holdUntil_ = 0.0;  // unscaled time the hit-stop ends; 0: none
  int made_ = 0;
  TimedEffects effects_{"HitFeedback"};
};

}  // namespace game::ui
