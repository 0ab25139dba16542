/*
 * Data refers to a render component by the string bound here, not by its C++ class name: a class
 * can be renamed freely, while changing a string breaks the data that uses it.
 */
#include "engine/render/render_types.h"

#include "engine/core/component_types.h"
#include "engine/render/burst_effect.h"
#include "engine/render/camera.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_style.h"
#include "engine/render/shape_renderer.h"

namespace engine {

void RegisterRenderTypes(ComponentTypes& types) {
  types.Register<Camera>("Camera");
  types.Register<ShapeRenderer>("ShapeRenderer");
  types.Register<FigureRenderer>("FigureRenderer");
  types.Register<LineRenderer>("LineRenderer");
  types.Register<BurstEffect>("BurstEffect");
  types.Register<ParticleStyle>("ParticleStyle");
}

}  // namespace engine
