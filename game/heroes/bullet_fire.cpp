/*
 * Emits the bullet's particles as the component starts, turns particle contacts with enemies into
 * damage, and destroys the object when the emitter is missing or finished.
 */
#include "game/heroes/bullet_fire.h"

#include "engine/core/world.h"
#include "engine/physics/particle_emitter.h"
#include "engine/platform/log.h"
#include "game/core/hit_target.h"
#include "game/core/tag_manager.h"

namespace game {

void BulletFire::OnStart() {
  auto* emitter = GetComponent<engine::ParticleEmitter>();
  if (emitter == nullptr) {
    engine::Log::Warning("BulletFire on \"", GetObject().Name(),
                         "\": no ParticleEmitter on the bullet; nothing is fired");
    GetWorld().Destroy(GetObject());
    return;
  }
  emitter->Emit(kParticles);
}

void BulletFire::OnFrame() {
  auto* emitter = GetComponent<engine::ParticleEmitter>();
  // An empty particle list alone does not end the bullet: the emitter must also have stopped
  // playing, otherwise it could still be about to produce its particle.
  if (emitter == nullptr || (emitter->Particles().empty() && !emitter->IsPlaying())) {
    GetWorld().Destroy(GetObject());
  }
}

void BulletFire::OnParticleHit(engine::Object& other) {
  engine::Log::Info("Collide with : ", other.Tag());
  if (other.CompareTag(TagManager::Enemy)) {
    // An enemy-tagged object for which LiveHitTarget returns null takes no damage.
    if (auto* enemy = LiveHitTarget(other)) {
      enemy->GetHit(kBulletDamage, GetTransform().Position());
    }
  } else {
    engine::Log::Info("collide with else");
  }
}

}  // namespace game
