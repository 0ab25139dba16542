/*
 * Turns a pending rope request into an attached rope and keeps the drawn line on the hero until
 * the flight ends. OnFrame ages the request, then casts the aim ray; a building hit hands the
 * anchor to the hero through the static targetPos and targetTransform before StartFly is called.
 * The request and attached flags are statics shared with the hero, whose EndFly clears both and
 * calls EndFlying here. isFly decides whether Flying refreshes the line's start.
 */
#include "game/rope_flight/rope_generator.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/core/object_refs.h"
#include "game/core/player_type.h"
#include "game/core/rope_manager.h"
#include "game/core/tag_manager.h"
#include "game/core/ui_manager.h"
#include "game/heroes/player_manager.h"
#include "game/rope_flight/rope_hero_manager.h"

namespace game {

void RopeGenerator::Fields(engine::FieldVisitor& fields) {
  fields.Field("ropeHeroManager", ropeHeroManager);
  fields.Field("hitPointObj", hitPointObj);
  fields.Field("linePath", linePath);
  fields.Field("lineStartPoint", lineStartPoint);
}

void RopeGenerator::Warn(WarnOnce& warned, const std::string& what) {
  warned.Warn("RopeGenerator on \"", GetObject().Name(), "\": ", what);
}

engine::Camera* RopeGenerator::OwnCamera() {
  auto* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) Warn(warnedCamera_, "its object carries no Camera; no rope can be aimed");
  return camera;
}

RopeHeroManager* RopeGenerator::Hero() {
  return hero_.Get(*this, ropeHeroManager, "RopeHeroManager (ropeHeroManager)",
                   "the rope flies no one");
}

engine::LineRenderer* RopeGenerator::Line() {
  engine::LineRenderer* line =
      line_.Get(*this, linePath, "LineRenderer (linePath)", "the rope is not drawn");
  if (line == nullptr) return nullptr;
  // SetLine and Flying write points 0 and 1, so a line set up with another count is brought to two
  // before either index is used.
  if (line->PositionCount() != 2) line->SetPositionCount(2);
  return line;
}

void RopeGenerator::OnStart() {
  UiManager::IsRopeCreating = false;
  if (engine::LineRenderer* line = Line()) line->SetEnabled(false);
}

void RopeGenerator::OnDestroy() {
  engine::Object* target = RopeHeroManager::targetTransform.Get();
  // A target in another world is left alone: the value is shared, and clearing it would stop a
  // hero there turning to its building during the rise.
  if (target == nullptr || &target->GetWorld() == &GetWorld()) {
    RopeHeroManager::targetTransform.Reset();
  }
}

void RopeGenerator::SetLine(const engine::Vec3& endPos) {
  isFly = true;
  if (engine::LineRenderer* line = Line()) {
    line->SetPosition(1, endPos);
    line->SetEnabled(true);
  }
}

void RopeGenerator::EndFlying() {
  isFly = false;
  if (engine::LineRenderer* line = Line()) line->SetEnabled(false);
}

void RopeGenerator::Flying() {
  engine::Object* start = ResolveObjectRef(*this, lineStartPoint);
  engine::LineRenderer* line = Line();
  if (start != nullptr && line != nullptr) line->SetPosition(0, start->GetTransform().Position());
}

void RopeGenerator::SetDestination(const engine::Vec3& destination) {
  temp = destination;
}

void RopeGenerator::ExpireRequest() {
  // The age returns to zero while nothing is waiting, so a later press does not inherit it.
  if (!UiManager::IsRopeCreating || RopeManager::IsRopeCreated) {
    requestAge_ = 0.0f;
    return;
  }
  requestAge_ += GetWorld().GetTime().DeltaTime();
  // With half-second frames a request reaches 1.5 after three, which is not over the limit, and
  // lapses on the fourth.
  if (requestAge_ > kRequestLifetime) {
    UiManager::IsRopeCreating = false;
    requestAge_ = 0.0f;
  }
}

void RopeGenerator::OnFrame() {
  ExpireRequest();
  if (PlayerManager::currentPlayerType != PlayerType::RopeHero) return;
  engine::Camera* camera = OwnCamera();
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (camera != nullptr && physics != nullptr) {
    const engine::Ray aim = camera->ViewportPointToRay({kAimViewportX, kAimViewportY, 0.0f});
    if (const auto hit = physics->Raycast(aim.origin, aim.direction, kAimDistance)) {
      const bool onBuilding = hit->collider->GetObject().CompareTag(TagManager::Building);
      if (UiManager::IsRopeCreating && !RopeManager::IsRopeCreated && onBuilding) {
        temp = hit->point;
        SetLine(hit->point);
        RopeHeroManager::targetPos = hit->point;
        RopeHeroManager::targetTransform = hit->object;
        if (!hitPointObj.empty()) {
          if (const engine::ObjectTemplate* marker = GetWorld().Templates().Find(hitPointObj)) {
            GetWorld().Instantiate(*marker, hit->point, engine::kIdentity);
          } else {
            Warn(warnedMarker_, "no template \"" + hitPointObj + "\" for the anchor marker");
          }
        }
        RopeManager::IsRopeCreated = true;
        if (RopeHeroManager* hero = Hero()) hero->StartFly();
      } else if (!RopeManager::IsRopeCreated || !onBuilding) {
        // With a rope attached and a building under the aim, the request stays set until EndFly
        // clears it. Hitting something else drops the request but leaves an attached rope flying.
        UiManager::IsRopeCreating = false;
      }
    }
  }
  // SetLine places only the anchor, so this sets the start in the same frame a rope attaches.
  if (isFly) Flying();
}

void RopeGenerator::OnLateFrame() {
  if (isFly) Flying();
}

}  // namespace game
