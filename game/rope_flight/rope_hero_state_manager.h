// Drives the rope hero through the end of a flight and of a climb. Every frame: in EndFly it calls
// the hero's OnEndFly (which moves on to Climbing at once, so EndFly never outlasts one step of
// this component); in EndClimb it calls the hero's OnEndClimb again, each call starting one more
// one-second wait, the first of which to finish sets Normal. Other states do nothing.
//
// The state is process-wide and survives scene loads; this component sets Normal when it starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/core/partner.h"
#include "game/rope_flight/rope_state.h"

namespace game {

class RopeHeroManager;

class RopeHeroStateManager : public engine::Component {
 public:
  engine::ObjectRef ropeHeroManager;  // object carrying the RopeHeroManager; empty: this object
  static inline RopeState currentRopeState = RopeState::Normal;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;
  void OnFrame() override;

  // The hero, or null (warned once) when the reference names none.
  RopeHeroManager* Hero();

 private:
  Partner<RopeHeroManager> hero_{"RopeHeroStateManager", PartnerSearch::OwnObject};
};

}  // namespace game
