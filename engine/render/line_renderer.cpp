/*
 * Edits a line's points by index and enters the component in the render system's line registry on
 * enable, taking it out again on disable. Both steps are skipped in a world without a render
 * system.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cassert>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_fields.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the list; shrinking drops points from the end and growing keeps those
  // already set.
  points.resize(static_cast<std::size_t>(std::max(0, count)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  assert(index >= 0 && index < PositionCount() && "line point index out of range");
  points[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  assert(index >= 0 && index < PositionCount() && "line point index out of range");
  return points[static_cast<std::size_t>(index)];
}

void LineRenderer::Fields(FieldVisitor& fields) {
  // The points are not visited, only the width and colour.
  fields.Field("width", width);
  UiColorField(fields, "color", "alpha", color);
}

void LineRenderer::OnEnable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>())
    render->Registry().lines.Add(*this);
}

void LineRenderer::OnDisable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>())
    render->Registry().lines.Remove(*this);
}

}  // namespace engine
