// Spins its object about a local axis at a steady rate while enabled (car wheels). Switching the
// component off freezes the object where it is; switching it on again goes on from there.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace packages {

class RotationTween : public engine::Component {
 public:
  engine::Vec3 axis{1.0f, 0.0f, 0.0f};  // local axis, need not be unit length
  float degreesPerSecond = 720.0f;      // game time: stands still while the game is paused

  void Fields(engine::FieldVisitor& f) override {
    f.Field("axis", axis);
    f.Field("degreesPerSecond", degreesPerSecond);
  }
  void OnFrame() override;
};

}  // namespace packages
