/*
 * Switches two cloth colliders on shortly after the component starts, and answers the kick and
 * punch callbacks with a log line only. OnStart launches the routine, which waits and then
 * resolves both references.
 */
#include "game/heroes/batman_manager.h"

#include "engine/core/object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/platform/log.h"
#include "game/core/object_refs.h"

namespace game {

void BatmanManager::Fields(engine::FieldVisitor& fields) {
  PlayerBase::Fields(fields);
  fields.Field("leftClothCollider", leftClothCollider);
  fields.Field("rightClothCollider", rightClothCollider);
  fields.Field("anim", anim);
}

void BatmanManager::OnStart() {
  StartRoutine(OnSetClothColliders(true));
}

engine::Routine BatmanManager::OnSetClothColliders(bool _active) {
  // The references are resolved after this one-second wait, so what they name is looked up at that
  // moment, not at start.
  co_await engine::Wait(1.0);
  for (engine::ObjectRef* ref : {&leftClothCollider, &rightClothCollider}) {
    engine::Object* object = ResolveObjectRef(*this, *ref);
    // A reference that does not resolve is skipped, and the other collider is still set.
    if (object == nullptr) continue;
    if (auto* collider = object->GetComponent<engine::CapsuleCollider>()) {
      collider->SetEnabled(_active);
    }
  }
}

void BatmanManager::On_Kick(int /*index*/, bool /*isKick*/) {
  engine::Log::Info("On Kick ...");
}

void BatmanManager::On_Punch(int /*index*/, bool /*isPunch*/) {
  engine::Log::Info("On Punch...");
}

}  // namespace game
