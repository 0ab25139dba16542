#include "packages/character/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace packages {

void ThirdPersonCamera::Fields(engine::FieldVisitor& f) {
  f.Field("target", target);
  f.Field("defaultDistance", defaultDistance);
  f.Field("height", height);
  f.Field("rightOffset", rightOffset);
  f.Field("distanceSmooth", distanceSmooth);
  f.Field("xMouseSensitivity", xMouseSensitivity);
  f.Field("yMouseSensitivity", yMouseSensitivity);
  f.Field("yMinLimit", yMinLimit);
  f.Field("yMaxLimit", yMaxLimit);
  f.Field("clipRadius", clipRadius);
  f.Field("mouseX", mouseX);
  f.Field("mouseY", mouseY);
}

void ThirdPersonCamera::OnCreate() {
  currentDistance = defaultDistance;
}

void ThirdPersonCamera::RotateCamera(float x, float y) {
  mouseX += x * xMouseSensitivity;
  mouseY = std::clamp(mouseY - y * yMouseSensitivity, yMinLimit, yMaxLimit);
  mouseX = std::fmod(mouseX, 360.0f);
}

void ThirdPersonCamera::SetMainTarget(engine::Object& newTarget) {
  target.object = &newTarget;
}

engine::Quat ThirdPersonCamera::OrbitRotation() const {
  return engine::FromEuler({mouseY, mouseX, 0.0f});
}

void ThirdPersonCamera::OnLateFrame() {
  Follow(GetWorld().GetTime().DeltaTime());
}

void ThirdPersonCamera::Follow(float deltaTime) {
  engine::Object* followed = target.Get();
  if (followed == nullptr) return;
  const engine::Quat rotation = OrbitRotation();
  const engine::Vec3 back = -(rotation * engine::kForward);
  const engine::Vec3 pivot = followed->GetTransform().Position() + engine::kUp * height +
                             rotation * engine::kRight * rightOffset;
  currentDistance += (defaultDistance - currentDistance) *
                     (1.0f - std::exp(-distanceSmooth * std::max(deltaTime, 0.0f)));
  float distance = currentDistance;
  if (auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>()) {
    // Ignore the whole rig the target belongs to: the hero must not push the camera in.
    const auto hit = physics->RaycastExcluding(pivot, back, distance + clipRadius,
                                               engine::kDefaultRaycastLayers, *followed->Root());
    if (hit) distance = std::max(0.1f, hit->distance - clipRadius);
  }
  GetTransform().SetPositionAndRotation(pivot + back * distance, rotation);
}

}  // namespace packages
