// Registers the render component types under the names data uses: "Camera", "ShapeRenderer",
// "FigureRenderer", "LineRenderer", "BurstEffect", "ParticleStyle". Call once at start-up, before
// data is loaded.
#pragma once

namespace engine {

class ComponentTypes;

void RegisterRenderTypes(ComponentTypes& types);

}  // namespace engine
