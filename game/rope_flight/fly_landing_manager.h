// Resets the robot's flight state to Normal when its body's collision with a collider tagged
// "Floor" begins (brushing a floor while sinking counts too, so the next press in that flight
// plays the start effect again). Sits on the object whose collider touches the floor: the robot
// hero itself in the rig. `flyingManager` empty: the FlyingManager on this object or a parent.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/core/partner.h"

namespace game {

class FlyingManager;

class FlyLandingManager : public engine::Component {
 public:
  engine::ObjectRef flyingManager;

  void Fields(engine::FieldVisitor& fields) override;
  void OnCollisionBegin(const engine::Collision& collision) override;

  FlyingManager* Flight();

 private:
  Partner<FlyingManager> flight_{"FlyLandingManager", PartnerSearch::Parents};
};

}  // namespace game
