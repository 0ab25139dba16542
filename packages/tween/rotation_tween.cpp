/*
 * Each frame multiplies a small turn, scaled by the frame's time, onto the object's local
 * rotation.
 */
#include "packages/tween/rotation_tween.h"

#include "engine/core/world.h"

namespace packages {

void RotationTween::OnFrame() {
  const engine::Vec3 unit = engine::Normalized(axis);
  if (engine::SqrLength(unit) == 0.0f) return;
  const float angle = glm::radians(degreesPerSecond * GetWorld().GetTime().DeltaTime());
  engine::Transform& t = GetTransform();
  // The step stands on the right, so it turns about the object's own axis, not the parent's.
  t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(angle, unit));
}

}  // namespace packages
