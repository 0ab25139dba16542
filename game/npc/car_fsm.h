// A traffic car: drives its route of way points on the navigation mesh, stops while its detectors
// see something in the way and drives on 5 seconds later. Heroes and blasts stop a car for good by
// clearing carSettings.IsDrivable and switching its navigation agent off (see
// game/core/traffic_release.h).
//
// Object layout the component expects (see data/templates/traffic.json): on the root a NavAgent,
// a kinematic Body (its agent alone moves it), a box collider, the tag "Car" and its
// Detectors (the centre one and side ones across the car's width); children for the four wheels,
// each with a packages::RotationTween (the wheel-spin animation, off while standing), and one with
// the engine's AudioSource.
//
// Lifecycle:
// - OnCreate (the first activation): unless IsUseWayPoint, the route is built from wayPointParent
//   (SetupWayPoint). Code that builds a car fills carSettings before its object first activates.
// - OnStart: the start-up routine looks up the agent, sets IsDrivable, waits StartingWait seconds
//   of game time and starts CarBehaviourFSM, one step of currentState per frame (routine phase)
//   while IsDrivable is set. Once IsDrivable is cleared the machine ends and never starts again.
// - currentState is written by the car's own detectors (STOP, and PATROL five seconds later).
// - Traffic keeps flowing: a car that has stood kPatience seconds behind the same standing
//   obstacle (a prop, a wreck, an enemy that does not move on; never the player, nor a car still
//   in traffic, which drives on by itself) steers round it by the other lane, its detectors
//   ignoring that obstacle until it is past, then drives on along its route.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/car_state.h"
#include "game/core/traffic_car.h"

namespace engine {
class AudioSource;
class Collider;
class NavAgent;
}  // namespace engine

namespace packages {
class RotationTween;
}

namespace game {

class CarFSM : public engine::Component, public TrafficCar {
 public:
  // A route point closer than this (scene units, in three dimensions) counts as reached.
  static constexpr float kSwitchPointDistance = 3.5f;
  // Engine sound volumes: idling while stopped, full while driving, silent once destroyed.
  static constexpr float kIdleVolume = 0.3f;
  static constexpr float kDriveVolume = 1.0f;
  // Seconds behind the same standing obstacle before the car steers round it.
  static constexpr float kPatience = 8.0f;
  // The longest a way round may take before the car goes back to its route.
  static constexpr float kPassingSeconds = 8.0f;
  // The way round passes this far to the side of the obstacle's centre and this far beyond it.
  static constexpr float kPassingOffset = 3.5f;
  static constexpr float kPassingBeyond = 4.0f;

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
  void OnCreate() override;
  void OnStart() override;
  // Clears carSettings.IsDrivable (TakeOutOfTraffic).
  void LeaveTraffic() override { carSettings.IsDrivable = false; }

  // Appends to wayPoints every active object of wayPointParent's hierarchy, the parent first,
  // then its descendants depth first, and reverses the whole list when isReverseOrder is set.
  void SetupWayPoint();
  // The start-up routine: agent, IsDrivable, StartingWait, then CarBehaviourFSM.
  engine::Routine StartUp();
  engine::Routine CarBehaviourFSM();
  // One step of each state; CarBehaviourFSM calls the current state's.
  void OnStopCar();
  void OnPatrolCar();
  void OnAlertCar();
  void OnDestroyCar();
  // Route following, for the PATROL and ALERT steps.
  void OnMoveCar();
  // Enables or disables all four wheel spins.
  void OnEnableWheel(bool _active);
  float CalculateDistance(const engine::Vec3& _current, const engine::Vec3& _target) const;

  // Whether the wheel-spin animation runs: the left front wheel's tween is enabled and its
  // object active (it stands for all four).
  bool IsWheelSpinning();
  // The engine's sound source, or null.
  engine::AudioSource* Sound();

  // A detector stopped the car for `blocker` this frame.
  void OnBlockedBy(engine::Collider& blocker);
  // The car is on its way round `collider`; its detectors do not stop it for that one.
  bool IsPassing(const engine::Collider& collider) const;

 private:
  packages::RotationTween* Wheel(engine::ObjectRef& ref);
  void SetVolume(float volume);
  // Speed and turning speed of the driving states.
  void Drive(float speed, float turnSpeed);
  // Warnings, once at start, for the partners a drivable car needs.
  void CheckPartners();

  // Steers round the obstacle the car has waited behind for kPatience seconds, if it may.
  void KeepFlowing();
  bool MayPassRound(const engine::Collider& blocker) const;
  bool StartPassing(engine::Collider& blocker);
  // While passing: heads for the point beyond the obstacle; true until the way round is over.
  bool FollowWayRound();
  double Now() const;

  std::optional<engine::Vec3> requested_;     // the route point last handed to the agent
  engine::Handle<engine::Collider> blocker_;  // what the detectors last stopped the car for
  double blockedSince_ = 0.0;                 // game time of the first sighting of blocker_
  double blockerSeenAt_ = 0.0;                // game time of the last one
  engine::Handle<engine::Collider> passing_;  // the obstacle being passed
  double passingUntil_ = 0.0;
  engine::Vec3 wayRound_{0.0f};
};

}  // namespace game
