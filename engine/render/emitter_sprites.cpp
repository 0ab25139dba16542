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
    for (const Particle& particle : emitter->Particles()) {
      BurstSprite sprite;
      sprite.position = particle.position;
      sprite.size = size;
      sprite.color = color;
      if (fade && particle.lifetime > 0.0f) {
        sprite.color.a *= std::clamp(1.0f - particle.age / particle.lifetime, 0.0f, 1.0f);
      }
      out.push_back(sprite);
    }
  }
}

}  // namespace engine
