#include "game/rope_flight/fly_landing_manager.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/platform/log.h"
#include "game/core/object_refs.h"
#include "game/core/tag_manager.h"
#include "game/rope_flight/flying_manager.h"

namespace game {

void FlyLandingManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("flyingManager", flyingManager);
}

FlyingManager* FlyLandingManager::Flight() {
  if (engine::Object* object = ResolveObjectRef(*this, flyingManager)) {
    if (auto* flight = object->GetComponent<FlyingManager>()) return flight;
  }
  if (auto* flight = GetObject().GetComponentInParent<FlyingManager>()) return flight;
  {
    warned_.Warn("FlyLandingManager on '", GetObject().Name(),
                 "': no FlyingManager (set flyingManager or put one on a parent)");
  }
  return nullptr;
}

void FlyLandingManager::OnCollisionBegin(const engine::Collision& collision) {
  if (!collision.collider.GetObject().CompareTag(TagManager::Floor)) return;
  if (FlyingManager* flight = Flight()) flight->currentFS = FlyingState::Normal;
}

}  // namespace game
