// A position and rotation in the world, as level data stores its start points, way points, spawn
// points and camera views. In data: { "position": [x, y, z], "rotation": [x, y, z] } with the
// rotation in Euler degrees; an absent rotation is the identity.
#pragma once

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace game {

struct Placement {
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("position", position);
    fields.Field("rotation", rotation);
  }
};

}  // namespace game
