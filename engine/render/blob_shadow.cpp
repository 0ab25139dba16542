#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>

namespace engine {

BlobShadowLook BlobShadowFor(float height, float figureHeight, float bulk) {
  const float fade = std::clamp(1.0f - std::max(0.0f, height) / kBlobShadowReach, 0.0f, 1.0f);
  if (fade <= 0.0f) return {};
  // Half size at the reach, full on the ground; darkness falls off slowly at first (the square
  // root), so a robot at 7 m or a rope hero at 9 m still marks the spot below it clearly.
  BlobShadowLook look;
  look.halfSize = 0.32f * figureHeight * std::max(0.5f, bulk) * (0.5f + 0.5f * fade);
  look.alpha = 0.5f * std::sqrt(fade);
  return look;
}

}  // namespace engine
