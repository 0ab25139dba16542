// A half-line in world space, as cameras hand out for picking and aiming.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by a camera

  // The point `distance` along the ray (in units of `direction`'s length).
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
