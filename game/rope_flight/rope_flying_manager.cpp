/*
 * Logs what begins to touch this component's object. The trigger and collision callbacks both pass
 * the other object to one helper and differ only in the text it puts before a building's name, so
 * the log tells them apart.
 */
#include "game/rope_flight/rope_flying_manager.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/platform/log.h"
#include "game/core/tag_manager.h"

namespace game {

namespace {

void LogContact(const engine::Object& other, const char* buildingText) {
  engine::Log::Info(other.Name());
  if (other.CompareTag(TagManager::Building)) engine::Log::Info(buildingText, other.Name());
}

}  // namespace

void RopeFlyingManager::OnTriggerBegin(engine::Collider& other) {
  LogContact(other.GetObject(), "Collide with building : ");
}

void RopeFlyingManager::OnCollisionBegin(const engine::Collision& collision) {
  LogContact(collision.collider.GetObject(), "Collision with building : ");
}

}  // namespace game
