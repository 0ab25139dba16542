/*
 * Passes trigger and solid contacts alike to LogBuilding, which holds the tag filter, so each
 * callback supplies only its own message text and changes nothing in the scene.
 */
#include "game/heroes/foot_manager.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/platform/log.h"
#include "game/core/tag_manager.h"

namespace game {

namespace {

void LogBuilding(const engine::Object& other, const char* text) {
  if (other.CompareTag(TagManager::Building)) engine::Log::Info(text, other.Name());
}

}  // namespace

void FootManager::OnTriggerBegin(engine::Collider& other) {
  LogBuilding(other.GetObject(), " Trigger Enter name : ");
}
// Writes one line per persist callback, so a foot resting in a building's trigger logs repeatedly
// until the contact ends.
void FootManager::OnTriggerPersist(engine::Collider& other) {
  LogBuilding(other.GetObject(), " Trigger stay name : ");
}
void FootManager::OnTriggerEnd(engine::Collider& other) {
  LogBuilding(other.GetObject(), " Trigger exit name : ");
}
// Solid contacts use the same wording as triggers, so the log text does not show which kind
// occurred.
void FootManager::OnCollisionBegin(const engine::Collision& collision) {
  LogBuilding(collision.collider.GetObject(), " Trigger Enter name : ");
}
void FootManager::OnCollisionPersist(const engine::Collision& collision) {
  LogBuilding(collision.collider.GetObject(), " Trigger stay name : ");
}
void FootManager::OnCollisionEnd(const engine::Collision& collision) {
  LogBuilding(collision.collider.GetObject(), " Trigger exit name : ");
}

}  // namespace game
