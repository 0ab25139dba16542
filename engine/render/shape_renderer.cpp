/*
 * Computes a shape's world size and matrix afresh from its object's transform on each call, and
 * lists the shape in the render system's registry from enable to disable, so a moved object needs
 * no update here.
 */
#include "engine/render/shape_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_fields.h"

namespace engine {

// The index found is cast to the enum, so the names must stay in the enum's order; an unknown name
// leaves `kind` untouched.
bool ShapeKindFromName(std::string_view name, ShapeKind& kind) {
  static constexpr std::string_view kNames[kShapeKindCount] = {
      "Box",  "Sphere", "Cylinder", "Capsule", "Plane", "RoundedBox",
      "Cone", "Wheel",  "Wedge",    "Cabin",   "Dome"};
  for (int i = 0; i < kShapeKindCount; ++i) {
    if (kNames[i] == name) {
      kind = static_cast<ShapeKind>(i);
      return true;
    }
  }
  return false;
}

Vec3 ShapeRenderer::WorldSize() const {
  return size * GetTransform().LossyScale();
}

Mat4 ShapeRenderer::WorldMatrix() const {
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  Mat4 m = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // Applied after the rotation, so the offset turns with the object: center.y 1 at scale 2 moves
  // it 2 m along local up.
  m = glm::translate(m, center * scale);
  return glm::scale(m, size * scale);
}

void ShapeRenderer::Fields(FieldVisitor& fields) {
  fields.Field("kind", kind);
  fields.Field("pattern", pattern);
  UiColorField(fields, "color", "alpha", color);
  fields.Field("size", size);
  fields.Field("center", center);
  fields.Field("castShadows", castShadows);
}

void ShapeRenderer::OnEnable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>())
    render->Registry().shapes.Add(*this);
}

void ShapeRenderer::OnDisable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
    render->Registry().shapes.Remove(*this);
  }
}

}  // namespace engine
