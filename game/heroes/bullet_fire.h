// A pistol bullet: the component next to the ParticleEmitter of the bullet template. The emitter
// (colliding, emitting nothing on its own) is fired once when the bullet starts; each particle
// that hits an object tagged "Enemy" does 25 damage through the enemy's EnemyFSM. Once its
// particles are spent the bullet object removes itself, so shots do not pile up.
#pragma once

#include "engine/core/component.h"

namespace game {

class BulletFire : public engine::Component {
 public:
  static constexpr float kBulletDamage = 25.0f;
  // Particles fired per bullet.
  static constexpr int kParticles = 1;

  // Fires the emitter on this object (a warning when there is none).
  void OnStart() override;
  // Removes the object once no particle is left in flight.
  void OnFrame() override;
  void OnParticleHit(engine::Object& other) override;
};

}  // namespace game
