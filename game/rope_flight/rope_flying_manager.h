// Diagnostic only: logs what its object starts touching, and says so when that is a building.
// It changes nothing; which objects carry it is scene data (none do by default).
#pragma once

#include "engine/core/component.h"

namespace game {

class RopeFlyingManager : public engine::Component {
 public:
  // Logs the other collider's object name, then "Collide with building : " and the name when it
  // is tagged "Building".
  void OnTriggerBegin(engine::Collider& other) override;
  // As above with "Collision with building : ".
  void OnCollisionBegin(const engine::Collision& collision) override;
};

}  // namespace game
