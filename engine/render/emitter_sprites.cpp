/*
 * Converts physics particles to sprites for the burst drawing path, leaving their shape at the
 * default dot. An emitter without a style gets white 0.1 m dots that fade with age.
 */
#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/particle_emitter.h"
#include "engine/render/emitter_sprites_impl.h"
#include "engine/render/particle_style.h"

namespace engine {

void AppendEmitterSprites(const World& world, std::vector<BurstSprite>& out) {
  for (const ParticleEmitter* emitter : world.FindComponents<ParticleEmitter>()) {
    if (emitter->Particles().empty()) continue;
    const ParticleStyle* style = emitter->GetComponent<ParticleStyle>();
    const Vec4 color = style != nullptr ? style->color : Vec4(1.0f);
    const float size = style != nullptr ? style->size : 0.1f;
    const bool fade = style == nullptr || style->fadeWithAge;
    const float grow = style != nullptr ? style->grow : 0.0f;
    for (const Particle& particle : emitter->Particles()) {
      // A particle without a positive lifetime counts as new, which avoids a division by zero.
      const float k = particle.lifetime > 0.0f
                          ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f)
                          : 0.0f;
      BurstSprite sprite;
      sprite.position = particle.position;
      // With grow 2 a particle is doubled at half its life; the floor keeps a negative grow from
      // reaching zero or less.
      sprite.size = size * std::max(0.05f, 1.0f + grow * k);
      sprite.color = color;
      if (fade) sprite.color.a *= 1.0f - k;
      out.push_back(sprite);
    }
  }
}

}  // namespace engine
