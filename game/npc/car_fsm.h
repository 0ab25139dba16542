// A traffic car: drives its route of way points on the navigation mesh, stops while its detectors
// see something in the way and drives on 5 seconds later. Heroes and blasts stop a car for good by
// clearing carSettings.IsDrivable and switching its navigation agent off (see traffic_release.h).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "game/core/car_state.h"

namespace engine {
class NavAgent;
}

namespace game {

class CarFSM : public engine::Component {
 public:
  struct CarSetting {
    float stopSpeed = 0.0f;
    float patrolSpeed = 3.5f;
    float patrolTurnSpeed = 180.0f;  // degrees per second
    float alertSpeed = 8.0f;
    float alertTrunSpeed = 250.0f;  // degrees per second
    float destroySpeed = 0.0f;
    engine::ObjectRef wayPointParent;
    bool IsUseWayPoint = false;
    std::vector<engine::ObjectRef> wayPoints;
    int wayPointIndx = 0;
    bool isReverseOrder = false;
    CarState currentState = CarState::STOP;
    bool IsDrivable = false;  // set at start
    bool IsEnemyCar = false;
    engine::ObjectRef leftFW;
    engine::ObjectRef rightFW;
    engine::ObjectRef leftRW;
    engine::ObjectRef rightRW;
    engine::ObjectRef sound;

    void Fields(engine::FieldVisitor& fields);
  };

  CarSetting carSettings;
  engine::Handle<engine::NavAgent> agent;  // looked up at start
  float StartingWait = 0.0f;               // seconds before the car starts driving

  void Fields(engine::FieldVisitor& fields) override;
};

}  // namespace game
