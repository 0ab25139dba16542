// The live particles of every physics ParticleEmitter in the world as drawable sprites, styled by
// a ParticleStyle on the emitter's object when there is one (module-internal). Emitters do not
// register with the renderer, so this walks the world's objects once per drawn frame.
#pragma once

#include <vector>

#include "engine/render/burst_effect.h"

namespace engine {

class World;

void AppendEmitterSprites(const World& world, std::vector<BurstSprite>& out);

}  // namespace engine
