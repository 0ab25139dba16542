/*
 * Listens for the start of floor contacts and puts the flight state back to Normal, finding the
 * FlyingManager through a partner look-up.
 */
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
  return flight_.Get(*this, flyingManager, "FlyingManager (flyingManager)",
                     "a landing does not reset the flight");
}

void FlyLandingManager::OnCollisionBegin(const engine::Collision& collision) {
  if (!collision.collider.GetObject().CompareTag(TagManager::Floor)) return;
  // Only the state is written. Going through OnLanding_Activated instead would also play the
  // landing effect and use up isFirstLandHit.
  if (FlyingManager* flight = Flight()) flight->currentFS = FlyingState::Normal;
}

}  // namespace game
