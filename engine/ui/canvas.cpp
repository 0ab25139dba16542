/*
 * Computes a canvas's scale for a given screen and keeps the canvas registered with the world's
 * UiSystem while it is enabled.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  // The logarithms below need positive ratios, so an unusable size falls back to 1.
  if (!scaleWithScreen || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f ||
      screenWidth <= 0 || screenHeight <= 0) {
    return 1.0f;
  }
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float match = std::clamp(matchHeight, 0.0f, 1.0f);
  const float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
  // The smaller ratio is the cap. For a 1280x720 reference on 800x1280 the ratios are 0.625 and
  // 1.78; match 0.5 gives about 1.05, which is cut to 0.625.
  return fitReference ? std::min(scale, std::exp2(std::min(logWidth, logHeight))) : scale;
}

void Canvas::OnEnable() {
  if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::Fields(FieldVisitor& fields) {
  UiVec2Field(fields, "referenceResolution", referenceResolution);
  fields.Field("matchHeight", matchHeight);
  fields.Field("fitReference", fitReference);
  fields.Field("scaleWithScreen", scaleWithScreen);
  fields.Field("sortOrder", sortOrder);
}

}  // namespace engine
