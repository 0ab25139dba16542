#include "game/npc/detector.h"

#include <optional>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/core/object_refs.h"
#include "game/core/tag_manager.h"
#include "game/npc/car_fsm.h"

namespace game {

void Detector::DetectionSetting::Fields(engine::FieldVisitor& fields) {
  fields.Field("originePoint", originePoint);
  fields.Field("distance", distance);
  fields.Field("detectorPosition", detectorPosition);
}

void Detector::Fields(engine::FieldVisitor& fields) {
  fields.Field("detectionSettings", detectionSettings);
}

bool Detector::StopsCar(Position position, std::string_view tag) {
  if (tag == TagManager::Player || tag == TagManager::Enemy) return true;
  if (position != Position::CENTER) return false;
  return tag == TagManager::Car || tag == TagManager::RoadBlockA || tag == TagManager::RoadBlockB ||
         tag == TagManager::ConcreteBlock;
}

void Detector::OnStart() {
  if (!detectionSettings.carFSM)
    detectionSettings.carFSM = GetObject().GetComponentInParent<CarFSM>();
  if (!detectionSettings.carFSM) {
    engine::Log::Warning("Detector on \"", GetObject().Name(),
                         "\": no CarFSM on the object or above it; it looks for nothing");
    return;
  }
  // The centre ray looks twice as far: it alone stops the car for cars and road blocks.
  if (detectionSettings.detectorPosition == Position::CENTER) detectionSettings.distance *= 2.0f;
  StartRoutine(OnDetectionBehave());
}

bool Detector::CarDrivable() const {
  const CarFSM* car = detectionSettings.carFSM.Get();
  return car != nullptr && car->carSettings.IsDrivable;
}

engine::Routine Detector::OnDetectionBehave() {
  // The first look runs at once, even before the car's start-up has set IsDrivable; from then on
  // one look a frame while the car is drivable.
  do {
    LookAhead();
    co_await engine::NextFrame();
  } while (CarDrivable());
}

void Detector::LookAhead() {
  hitInfo = HitInfo{};
  CarFSM* car = detectionSettings.carFSM.Get();
  engine::Object* origin = ResolveObjectRef(*this, detectionSettings.originePoint);
  if (car == nullptr) return;
  if (origin == nullptr) {
    warnedNoOrigin_.Warn("Detector on \"", GetObject().Name(), "\": originePoint \"",
                         detectionSettings.originePoint.path, "\" names no object");
    return;
  }
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return;
  const engine::Transform& ray = origin->GetTransform();
  // The car's own colliders are left out: an origin point inside its body must not see it.
  const std::optional<engine::RaycastHit> hit =
      physics->RaycastExcluding(ray.Position(), ray.Forward(), detectionSettings.distance,
                                engine::kDefaultRaycastLayers, car->GetObject());
  if (!hit) return;
  hitInfo.hit = true;
  hitInfo.point = hit->point;
  hitInfo.distance = hit->distance;
  hitInfo.collider = hit->collider;
  if (!StopsCar(detectionSettings.detectorPosition, hit->collider->GetObject().Tag())) return;
  if (car->IsPassing(*hit->collider)) return;  // on its way round this one
  car->carSettings.currentState = CarState::STOP;
  car->OnBlockedBy(*hit->collider);
  StartRoutine(OnMoveCar());
}

engine::Routine Detector::OnMoveCar() {
  co_await engine::Wait(kResumeWait);
  if (CarFSM* car = detectionSettings.carFSM.Get())
    car->carSettings.currentState = CarState::PATROL;
}

}  // namespace game
