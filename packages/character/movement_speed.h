// Speeds of one way of moving (free or strafe) of the third-person controller. Metres per second
// unless said otherwise; the bands are chosen by the input's magnitude (walk up to 0.5, run above
// it up to 1) or by the sprint switch.
#pragma once

#include "engine/core/fields.h"

namespace packages {

struct MovementSpeed {
  float walkSpeed = 2.0f;
  float runningSpeed = 4.0f;
  float sprintSpeed = 6.0f;
  // How fast the horizontal velocity follows the target, per second (exponential approach).
  float movementSmooth = 6.0f;
  // Turning speed towards the move direction (free) or the camera (strafe), degrees per second.
  float rotationSpeed = 720.0f;

  void Fields(engine::FieldVisitor& f) {
    f.Field("walkSpeed", walkSpeed);
    f.Field("runningSpeed", runningSpeed);
    f.Field("sprintSpeed", sprintSpeed);
    f.Field("movementSmooth", movementSmooth);
    f.Field("rotationSpeed", rotationSpeed);
  }
};

}  // namespace packages
