#include "game/core/traffic_release.h"

#include "engine/core/object.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/body.h"
#include "game/core/traffic_car.h"

namespace game {

bool TakeOutOfTraffic(engine::Object& car, BodyRelease release) {
  auto* agent = car.GetComponent<engine::NavAgent>();
  auto* fsm = car.GetComponent<TrafficCar>();
  if (agent == nullptr || fsm == nullptr) return false;
  fsm->LeaveTraffic();
  // A drivable car's body is kinematic (its agent moves it); out of traffic it is a free body.
  if (auto* body = car.GetComponent<engine::Body>()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
    if (release == BodyRelease::FreeConstraints)
      body->SetConstraints(engine::BodyConstraints::None);
  }
  agent->SetEnabled(false);
  return true;
}

}  // namespace game
