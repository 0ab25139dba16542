/*
 * Launches its object once at start, then sets it off by one of two paths: the fuse routine or a
 * collision with an enemy or a car. Both end in OnExplosion, which creates an effect and the blast
 * from templates and schedules the object's removal. The shared fuse_ id tells OnExplosion whether
 * a fuse is still waiting and has to be stopped.
 */
#include "game/npc/grenade_force_manager.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collision.h"
#include "engine/platform/log.h"
#include "game/core/tag_manager.h"

namespace game {

namespace {

// Creates a named template, or warns and returns null.
engine::Object* Create(engine::Component& owner, const std::string& name, const char* field,
                       const engine::Vec3& position, const engine::Quat& rotation) {
  const engine::ObjectTemplate* t = owner.GetWorld().Templates().Find(name);
  if (t == nullptr) {
    engine::Log::Warning("GrenadeForceManager on \"", owner.GetObject().Name(),
                         "\": no template \"", name, "\" for ", field);
    return nullptr;
  }
  return &owner.GetWorld().Instantiate(*t, position, rotation);
}

}  // namespace

void GrenadeForceManager::Fields(engine::FieldVisitor& f) {
  f.Field("thrust", thrust);
  f.Field("explosionEffects", explosionEffects);
  f.Field("explosionManager", explosionManager);
}

void GrenadeForceManager::OnStart() {
  rBody = GetComponent<engine::Body>();
  ApplyForece();
  fuse_ = StartRoutine(Explosion());
}

void GrenadeForceManager::ApplyForece() {
  engine::Body* body = rBody.Get();
  if (body == nullptr) {
    engine::Log::Warning("GrenadeForceManager on \"", GetObject().Name(),
                         "\": no Body on the grenade; it is not launched");
    return;
  }
  body->AddForce(GetTransform().Forward() * thrust, engine::ForceMode::VelocityChange);
}

engine::Routine GrenadeForceManager::Explosion() {
  co_await engine::Wait(kFuseSeconds);
  // Cleared before OnExplosion, which would otherwise call StopRoutine on the very routine it is
  // running in.
  fuse_ = 0;  // burnt down: nothing left to cancel
  OnExplosion();
}

void GrenadeForceManager::OnCollisionBegin(const engine::Collision& collision) {
  if (collision.object.CompareTag(TagManager::Enemy) ||
      collision.object.CompareTag(TagManager::Car)) {
    OnExplosion();
  }
}

void GrenadeForceManager::OnExplosion() {
  ++detonations_;
  const engine::Vec3 at = GetTransform().Position();
  if (!explosionEffects.empty()) {
    // The pick is used as an index unchecked, so Range has to leave out its upper bound: three
    // effects allow 0, 1 or 2.
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(explosionEffects.size()));
    // The effect removes itself (its own data says when); the grenade does not keep it.
    Create(*this, explosionEffects[static_cast<std::size_t>(pick)], "explosionEffects",
           at + engine::Vec3(0.0f, kEffectLift, 0.0f), engine::kIdentity);
  }
  Create(*this, explosionManager, "explosionManager", at, GetTransform().Rotation());
  GetWorld().Destroy(GetObject(), kRemainSeconds);  // a second call keeps the first time
  // A collision can come before the fuse ends. Hitting a car at 2.8 s keeps the grenade until 3.3
  // s, so a fuse left running would set it off again at 3.0 s.
  if (fuse_ != 0) {
    StopRoutine(fuse_);
    fuse_ = 0;
  }
}

}  // namespace game
