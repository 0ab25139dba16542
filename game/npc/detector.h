// One of a traffic car's look-ahead rays (centre, left or right). Once a frame, while its car is
// drivable, it casts a ray from its origin point along the point's forward direction; when the
// first collider hit is something the car must stop for, it sets the car's state to STOP and
// starts a resume timer that sets PATROL five seconds later.
//
// What stops the car: "Player" and "Enemy" for every detector; "Car", "RoadBlockA", "RoadBlockB"
// and "ConcreteBlock" for the centre one only. The centre detector's ray length is doubled at
// start. A timer starts for every frame with a sighting, so a car moves on five seconds after the
// first frame of a sighting if the way is clear by then; anything that stays in front stops it
// again each frame. Each sighting is also reported to the car (CarFSM::OnBlockedBy), which steers
// round an obstacle it has waited behind for long; the obstacle it is passing stops it no more.
//
// Lifecycle: OnStart starts the detection routine, whose first cast runs at once; after each
// frame it goes on only while the car's IsDrivable is set, and ends for good once it is cleared.
// Casts run in the routine phase and see the colliders as of the frame's last physics step.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/warn_once.h"

namespace engine {
class Collider;
}

namespace game {

class CarFSM;

class Detector : public engine::Component {
 public:
  enum class Position : int { CENTER = 0, LEFT = 1, RIGHT = 2 };

  // Seconds from a sighting until its timer sets the car back to PATROL.
  static constexpr float kResumeWait = 5.0f;

  struct DetectionSetting {
    // The ray starts at this object's position and runs along its forward (+Z) direction.
    engine::ObjectRef originePoint;
    float distance = 0.0f;  // ray length, scene units; doubled at start for the centre detector
    // The car this detector belongs to. Not data: found at start on this object or a parent
    // when not set.
    engine::Handle<CarFSM> carFSM;
    Position detectorPosition = Position::CENTER;

    void Fields(engine::FieldVisitor& fields);
  };

  // The result of the last cast.
  struct HitInfo {
    bool hit = false;
    engine::Vec3 point{0.0f};
    float distance = 0.0f;
    engine::Handle<engine::Collider> collider;
  };

  DetectionSetting detectionSettings;
  HitInfo hitInfo;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;

  // The detection routine: one look-ahead per frame while the car is drivable.
  engine::Routine OnDetectionBehave();
  // The resume timer: sets the car's state to PATROL after kResumeWait seconds of game time.
  engine::Routine OnMoveCar();

  // Whether an object with `tag`, seen by a detector at `position`, stops the car.
  static bool StopsCar(Position position, std::string_view tag);

 private:
  // One cast and its consequence.
  void LookAhead();
  bool CarDrivable() const;

  WarnOnce warnedNoOrigin_;
};

}  // namespace game
