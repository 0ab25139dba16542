/*
 * Drives a car along a route of points with a state machine stepped once a frame. OnCreate may
 * build the route from the scene, and OnStart waits StartingWait seconds before the loop begins.
 * carSettings.currentState picks the step, and OnMoveCar and StartPassing change it. OnBlockedBy
 * only records what is in the way; KeepFlowing, run before each step, decides from those times
 * whether to steer round it. While passing_ is set, the way-round point replaces the route, and
 * requested_ remembers the last destination the agent accepted.
 */
#include "game/npc/car_fsm.h"

#include <algorithm>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/core/object_refs.h"
#include "game/core/sound_switch.h"
#include "game/core/tag_manager.h"
#include "packages/tween/rotation_tween.h"

namespace game {

// The strings are the keys of the data, alertTrunSpeed and wayPointIndx included, so respelling
// one means changing the data as well. IsDrivable has no key because StartUp sets it.
void CarFSM::CarSetting::Fields(engine::FieldVisitor& fields) {
  fields.Field("stopSpeed", stopSpeed);
  fields.Field("patrolSpeed", patrolSpeed);
  fields.Field("patrolTurnSpeed", patrolTurnSpeed);
  fields.Field("alertSpeed", alertSpeed);
  fields.Field("alertTrunSpeed", alertTrunSpeed);
  fields.Field("destroySpeed", destroySpeed);
  fields.Field("wayPointParent", wayPointParent);
  fields.Field("IsUseWayPoint", IsUseWayPoint);
  fields.Field("wayPoints", wayPoints);
  fields.Field("wayPointIndx", wayPointIndx);
  fields.Field("isReverseOrder", isReverseOrder);
  fields.Field("currentState", currentState);
  fields.Field("IsEnemyCar", IsEnemyCar);
  fields.Field("leftFW", leftFW);
  fields.Field("rightFW", rightFW);
  fields.Field("leftRW", leftRW);
  fields.Field("rightRW", rightRW);
  fields.Field("sound", sound);
}

void CarFSM::Fields(engine::FieldVisitor& fields) {
  fields.Field("carSettings", carSettings);
  fields.Field("StartingWait", StartingWait);
}

void CarFSM::OnCreate() {
  // With IsUseWayPoint set, the route is the wayPoints list from the data, unchanged.
  if (!carSettings.IsUseWayPoint) SetupWayPoint();
}

void CarFSM::OnStart() {
  StartRoutine(StartUp());
}

void CarFSM::SetupWayPoint() {
  engine::Object* parent = ResolveObjectRef(*this, carSettings.wayPointParent);
  if (parent == nullptr) return;  // reported at start, when the route is still empty
  std::vector<engine::ObjectRef> route;
  // Collects depth first, the parent itself included, and an inactive object drops its whole
  // subtree. A parent P with children A (holding A1) and B gives P, A, A1, B, or B, A1, A, P when
  // reversed.
  std::function<void(engine::Object&)> collect = [&](engine::Object& object) {
    if (!object.ActiveInHierarchy()) return;
    engine::ObjectRef point;
    point.object = &object;
    route.push_back(point);
    for (engine::Object* child : object.Children())
      collect(*child);
  };
  collect(*parent);
  if (carSettings.isReverseOrder) std::reverse(route.begin(), route.end());
  // Collected points go after those the data already lists, and only the collected part is
  // reversed.
  carSettings.wayPoints.insert(carSettings.wayPoints.end(), route.begin(), route.end());
}

engine::Routine CarFSM::StartUp() {
  // Must come before CheckPartners, which reports a missing agent.
  agent = GetComponent<engine::NavAgent>();
  carSettings.IsDrivable = true;
  CheckPartners();
  // The engine idles from the start, under the sound switch like every effect.
  if (engine::AudioSource* engineSound = Sound()) {
    PlayUnderSwitch(GetWorld(), *engineSound, SoundKind::Effect);
  }
  co_await engine::Wait(StartingWait);
  // Taken out of traffic while waiting to set off, the machine ends at once.
  StartRoutine(CarBehaviourFSM());
}

engine::Routine CarFSM::CarBehaviourFSM() {
  // One state step per frame; the loop is the routine starting itself afresh while drivable.
  while (carSettings.IsDrivable) {
    // Runs before the switch, since StartPassing may set the state to PATROL and the step for it
    // then follows in the same frame.
    KeepFlowing();
    switch (carSettings.currentState) {
      case CarState::STOP:
        OnStopCar();
        break;
      case CarState::PATROL:
        OnPatrolCar();
        break;
      case CarState::ALERT:
        OnAlertCar();
        break;
      case CarState::DESTROY:
        OnDestroyCar();
        break;
    }
    co_await engine::NextFrame();
  }
}

void CarFSM::OnStopCar() {
  if (engine::NavAgent* a = agent.Get()) {
    a->SetSpeed(carSettings.stopSpeed);
    a->SetStopped(true);
  }
  // The wheels double as the mark of the last state: volume and wheels are changed only on the
  // first stopped frame, while they still spin.
  if (IsWheelSpinning()) {
    SetVolume(kIdleVolume);
    OnEnableWheel(false);
  }
}

void CarFSM::OnPatrolCar() {
  Drive(carSettings.patrolSpeed, carSettings.patrolTurnSpeed);
  if (!IsWheelSpinning()) {
    SetVolume(kDriveVolume);
    OnEnableWheel(true);
    // Undoes the SetStopped(true) of OnStopCar when the car sets off again.
    if (engine::NavAgent* a = agent.Get()) a->SetStopped(false);
  }
  OnMoveCar();
}

void CarFSM::OnAlertCar() {
  Drive(carSettings.alertSpeed, carSettings.alertTrunSpeed);
  if (!IsWheelSpinning()) {
    OnEnableWheel(true);
    if (engine::NavAgent* a = agent.Get()) a->SetStopped(false);
  }
  OnMoveCar();
}

void CarFSM::OnDestroyCar() {
  // Ends the loop at its next check, so this step runs once. It also lets other cars steer round
  // this one (MayPassRound).
  carSettings.IsDrivable = false;
  if (engine::NavAgent* a = agent.Get()) a->SetSpeed(carSettings.destroySpeed);
  SetVolume(0.0f);
}

void CarFSM::OnMoveCar() {
  if (FollowWayRound()) return;
  std::vector<engine::ObjectRef>& points = carSettings.wayPoints;
  if (points.empty()) return;  // warned at start: the car drives nowhere
  const int count = static_cast<int>(points.size());
  if (carSettings.wayPointIndx < 0 || carSettings.wayPointIndx >= count) {
    carSettings.wayPointIndx = 0;  // a start index from data that this route does not have
  }
  engine::Object* point =
      ResolveObjectRef(*this, points[static_cast<std::size_t>(carSettings.wayPointIndx)]);
  // A point destroyed with its scene part counts as reached, so the car goes on to the next.
  const float d = point != nullptr ? CalculateDistance(GetTransform().Position(),
                                                       point->GetTransform().Position())
                                   : 0.0f;
  // A missing point has distance 0, so point is used below only when it exists; this relies on
  // kSwitchPointDistance being above 0.
  if (d >= kSwitchPointDistance) {
    const engine::Vec3 target = point->GetTransform().Position();
    engine::NavAgent* a = agent.Get();
    // The agent is asked only when the target changes, not every frame. A refused request leaves
    // requested_ alone and is tried again next frame.
    if (a != nullptr && requested_ != target && a->SetDestination(target)) requested_ = target;
    return;
  }
  ++carSettings.wayPointIndx;
  // With 4 points, reaching index 3 makes it 4, which wraps to 0. An enemy car also stops there,
  // after one run of the route.
  if (carSettings.wayPointIndx >= count) {
    if (carSettings.IsEnemyCar) carSettings.currentState = CarState::STOP;
    carSettings.wayPointIndx = 0;
  }
}

void CarFSM::OnEnableWheel(bool _active) {
  for (engine::ObjectRef* ref :
       {&carSettings.leftFW, &carSettings.rightFW, &carSettings.leftRW, &carSettings.rightRW}) {
    if (packages::RotationTween* wheel = Wheel(*ref)) wheel->SetEnabled(_active);
  }
}

float CarFSM::CalculateDistance(const engine::Vec3& _current, const engine::Vec3& _target) const {
  return engine::Distance(_current, _target);
}

bool CarFSM::IsWheelSpinning() {
  // The left front wheel stands for all four, which OnEnableWheel switches together.
  const packages::RotationTween* tween = Wheel(carSettings.leftFW);
  return tween != nullptr && tween->IsActiveAndEnabled();
}

engine::AudioSource* CarFSM::Sound() {
  engine::Object* holder = ResolveObjectRef(*this, carSettings.sound);
  return holder != nullptr ? holder->GetComponent<engine::AudioSource>() : nullptr;
}

packages::RotationTween* CarFSM::Wheel(engine::ObjectRef& ref) {
  engine::Object* wheel = ResolveObjectRef(*this, ref);
  return wheel != nullptr ? wheel->GetComponent<packages::RotationTween>() : nullptr;
}

void CarFSM::SetVolume(float volume) {
  if (engine::AudioSource* source = Sound()) source->volume = volume;
}

void CarFSM::Drive(float speed, float turnSpeed) {
  if (engine::NavAgent* a = agent.Get()) {
    a->SetSpeed(speed);
    a->angularSpeed = turnSpeed;
  }
}

double CarFSM::Now() const {
  return GetWorld().GetTime().GameTime();
}

void CarFSM::OnBlockedBy(engine::Collider& blocker) {
  const double now = Now();
  // A new obstacle, or the same one after a clear second, starts the wait afresh.
  if (blocker_.Get() != &blocker || now - blockerSeenAt_ > 1.0) {
    blocker_ = &blocker;
    blockedSince_ = now;
  }
  blockerSeenAt_ = now;
}

bool CarFSM::IsPassing(const engine::Collider& collider) const {
  return passing_.Get() == &collider;
}

bool CarFSM::MayPassRound(const engine::Collider& blocker) const {
  const engine::Object& object = blocker.GetObject();
  if (object.CompareTag(TagManager::Player)) return false;  // the player is waited for
  // The collider may sit on a part of the car, so the CarFSM is searched for up the hierarchy.
  const auto* car = object.GetComponentInParent<CarFSM>();
  return car == nullptr || !car->carSettings.IsDrivable;  // a car in traffic moves on itself
}

void CarFSM::KeepFlowing() {
  const double now = Now();
  // Gives up a way round that takes too long. Clearing requested_ makes OnMoveCar ask for the
  // route point again.
  if (passing_ && now >= passingUntil_) {
    passing_ = {};
    requested_.reset();
  }
  engine::Collider* blocker = blocker_.Get();
  // The blocker must have been reported within the last half second and have been in the way for
  // at least kPatience seconds.
  if (blocker == nullptr || now - blockerSeenAt_ > 0.5 || now - blockedSince_ < kPatience) return;
  // When no way round is found, blocker_ stays set and the attempt is repeated next frame while
  // the reports go on.
  if (MayPassRound(*blocker) && StartPassing(*blocker)) blocker_ = {};
}

bool CarFSM::StartPassing(engine::Collider& blocker) {
  engine::NavAgent* a = agent.Get();
  if (a == nullptr) return false;
  const engine::Transform& self = GetTransform();
  const engine::Vec3 at = blocker.GetObject().GetTransform().Position();
  engine::Vec3 ahead = self.Forward();
  ahead.y = 0.0f;
  ahead = engine::Normalized(ahead);
  // The heading turned a quarter in the ground plane: (0, 0, 1) gives (-1, 0, 0).
  const engine::Vec3 left(-ahead.z, 0.0f, ahead.x);
  // By the other lane first (traffic keeps right), else by the kerb side.
  for (const float side : {1.0f, -1.0f}) {
    // Measured from the blocker, not from the car: kPassingOffset to one side of it and
    // kPassingBeyond past it. The first side the agent accepts is taken.
    const engine::Vec3 point = at + left * (side * kPassingOffset) + ahead * kPassingBeyond;
    if (!a->SetDestination(point)) continue;
    engine::Log::Info("CarFSM on \"", GetObject().Name(), "\": steering round \"",
                      blocker.GetObject().Name(), "\"");
    passing_ = &blocker;
    passingUntil_ = Now() + kPassingSeconds;
    wayRound_ = point;
    requested_ = point;
    // PATROL also releases a car standing in STOP, as OnPatrolCar starts its agent again.
    carSettings.currentState = CarState::PATROL;
    return true;
  }
  return false;
}

// True means the way round is still being driven and OnMoveCar leaves the route alone this frame;
// false hands over to the route at once. Height is ignored in the distance, unlike for route
// points.
bool CarFSM::FollowWayRound() {
  if (!passing_) return false;
  engine::Vec3 offset = wayRound_ - GetTransform().Position();
  offset.y = 0.0f;
  if (engine::Length(offset) >= kSwitchPointDistance) return true;
  passing_ = {};
  requested_.reset();  // the route point is asked for afresh
  return false;
}

// Only warns, once at start. The car runs on without the part, because each later use checks for
// null.
void CarFSM::CheckPartners() {
  const std::string& name = GetObject().Name();
  if (!agent) {
    engine::Log::Warning("CarFSM on \"", name,
                         "\": no NavAgent on the object; the car cannot move");
  }
  if (carSettings.wayPoints.empty()) {
    engine::Log::Warning("CarFSM on \"", name, "\": no route (wayPointParent \"",
                         carSettings.wayPointParent.path,
                         "\" names no object and wayPoints is empty); the car drives nowhere");
  }
  for (engine::ObjectRef* ref :
       {&carSettings.leftFW, &carSettings.rightFW, &carSettings.leftRW, &carSettings.rightRW}) {
    if (Wheel(*ref) == nullptr) {
      engine::Log::Warning("CarFSM on \"", name, "\": wheel \"", ref->path,
                           "\" has no RotationTween; it will not spin");
    }
  }
  if (Sound() == nullptr) {
    engine::Log::Warning("CarFSM on \"", name, "\": sound \"", carSettings.sound.path,
                         "\" has no AudioSource; the engine is silent");
  }
}

}  // namespace game
