/*
 * Keeps one remembered instance per process and uses it to turn its object towards a surface.
 * Instance() finds or creates the component, while OnCreate and OnDestroy keep the shared handle
 * current. SetupPlayerDirection casts the ray, classifies the face it meets and passes the result
 * to RotateAround.
 */
#include "game/rope_flight/direction_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/rope_flight/rope_hero_manager.h"

namespace game {

DirectionManager& DirectionManager::Instance(engine::World& world) {
  // The handle is static and so shared by all worlds; an instance living in another world must not
  // be returned here.
  if (DirectionManager* live = m_Instance.Get(); live != nullptr && &live->GetWorld() == &world) {
    return *live;
  }
  DirectionManager* found = world.FindComponent<DirectionManager>();
  if (found == nullptr)
    found = &world.CreateObject("DirectionManager").AddComponent<DirectionManager>();
  // Needed even after AddComponent, because OnCreate does not replace a live instance remembered
  // from another world.
  m_Instance = found;
  return *found;
}

void DirectionManager::OnCreate() {
  if (!m_Instance) m_Instance = this;
}

void DirectionManager::OnDestroy() {
  // A second instance going away must not clear the handle to the first.
  if (m_Instance.Get() == this) m_Instance.Reset();
}

void DirectionManager::SetupPlayerDirection() {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return;
  const auto hit = CastAlignmentRay(*physics, GetObject(), RopeHeroManager::targetPos);
  if (!hit) return;
  engine::Log::Info("Hit Direction : ", hit->object->Name());
  const HitDirection face =
      ClassifySurface(AlignmentNormal(*hit), hit->object->GetTransform().Rotation());
  if (face != HitDirection::None) engine::Log::Info(HitDirectionName(face), "...");
  // None is passed on too: it is logged, but has no yaw and so turns nothing.
  RotateAround(face);
}

void DirectionManager::RotateAround(HitDirection _direction) {
  engine::Log::Info("Set to : ", HitDirectionName(_direction));
  if (const auto yaw = FaceYaw(_direction)) {
    GetTransform().SetRotation(engine::FromEuler({0.0f, *yaw, 0.0f}));
  }
}

}  // namespace game
