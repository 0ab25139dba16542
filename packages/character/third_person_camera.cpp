/*
 * Places a camera behind a followed object once per late frame. The other public calls only set
 * goals: RotateCamera the orbit angles, LookToward a point to turn to, PullBack an extra offset.
 * Follow eases towards those goals, derives a pivot and axes through View, and shortens the
 * distance where FreeDistance finds a wall. Several values carry over between frames, so the order
 * of steps inside Follow matters.
 */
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
  f.Field("pullInSmooth", pullInSmooth);
  f.Field("pullOutSmooth", pullOutSmooth);
  f.Field("minDistance", minDistance);
  f.Field("openDistanceBonus", openDistanceBonus);
  f.Field("openHeightBonus", openHeightBonus);
  f.Field("openProbe", openProbe);
  f.Field("lookSmooth", lookSmooth);
  f.Field("mouseX", mouseX);
  f.Field("mouseY", mouseY);
}

void ThirdPersonCamera::OnCreate() {
  // Starts at the full distance, so the first frames do not ease out from some other value.
  currentDistance = defaultDistance;
}

void ThirdPersonCamera::RotateCamera(float x, float y) {
  mouseX += x * xMouseSensitivity;
  // Positive y lowers the pitch, and the limits stop the orbit from passing them.
  mouseY = std::clamp(mouseY - y * yMouseSensitivity, yMinLimit, yMaxLimit);
  // fmod keeps the sign, so yaw stays between -360 and 360: 370 becomes 10 and -370 becomes -10.
  mouseX = std::fmod(mouseX, 360.0f);
}

void ThirdPersonCamera::SetMainTarget(engine::Object& newTarget) {
  // Only the target changes; the eased distances carry on, and the camera moves to the new target
  // at the next Follow.
  target.object = &newTarget;
}

engine::Quat ThirdPersonCamera::OrbitRotation() const {
  return engine::FromEuler({mouseY, mouseX, 0.0f});
}

void ThirdPersonCamera::OnLateFrame() {
  Follow(GetWorld().GetTime().DeltaTime());
}

void ThirdPersonCamera::LookToward(const engine::Vec3& point, float seconds) {
  lookPoint_ = point;
  // Zero or negative seconds cancel a look in progress, and a new call replaces the old one.
  lookLeft_ = std::max(0.0f, seconds);
}

// Sets goals that Follow eases towards and that hold until the next call; passing zeros brings the
// normal view back.
void ThirdPersonCamera::PullBack(float distance, float up, float pitch) {
  pullDistance_ = distance;
  pullHeight_ = up;
  pullPitch_ = pitch;
}

// Casts three parallel rays backwards, from the pivot and from 0.45 to each side of it, and
// returns the shortest free distance. The middle ray's own result goes out through `middle`,
// because Follow treats it as a hard limit and the others as something to ease to.
float ThirdPersonCamera::FreeDistance(const engine::Vec3& pivot, const engine::Vec3& back,
                                      const engine::Vec3& side, float wanted, float& middle) const {
  middle = wanted;
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  engine::Object* followed = target.Get();
  if (physics == nullptr || followed == nullptr) return wanted;
  float nearest = wanted;
  // Ignore the whole rig the target belongs to: the hero must not push the camera in.
  const engine::Object& rig = *followed->Root();
  for (float offset : {0.0f, -1.0f, 1.0f}) {
    const engine::Vec3 from = pivot + side * (offset * 0.45f);
    const auto hit = physics->RaycastExcluding(from, back, wanted + clipRadius,
                                               engine::kDefaultRaycastLayers, rig);
    if (!hit) continue;
    // Stops clipRadius short of the wall, so a hit at 2.0 with a radius of 0.2 leaves 1.8. The
    // floor of 0.1 keeps the eye off the pivot.
    const float free = std::max(0.1f, hit->distance - clipRadius);
    if (offset == 0.0f) middle = free;
    nearest = std::min(nearest, free);
  }
  return nearest;
}

// Open means no hit to either side within openProbe and none behind as far as the widened view
// would reach, plus a margin. Without physics or a target it counts as open.
bool ThirdPersonCamera::OpenAround(const engine::Vec3& pivot, const engine::Vec3& back,
                                   const engine::Vec3& side) const {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  engine::Object* followed = target.Get();
  if (physics == nullptr || followed == nullptr) return true;
  const engine::Object& rig = *followed->Root();
  for (const engine::Vec3& way : {side, -side, back}) {
    const float reach =
        way == back ? defaultDistance + openDistanceBonus + openProbe * 0.5f : openProbe;
    if (physics->RaycastExcluding(pivot, way, reach, engine::kDefaultRaycastLayers, rig)) {
      return false;
    }
  }
  return true;
}

void ThirdPersonCamera::Follow(float deltaTime) {
  engine::Object* followed = target.Get();
  if (followed == nullptr) return;
  const float dt = std::max(deltaTime, 0.0f);
  // Share of the remaining gap to close this frame, independent of frame rate: a rate of 2 over
  // 0.5 seconds closes about 63 percent, in one step or in many. A dt of 0 closes none.
  auto ease = [dt](float rate) { return 1.0f - std::exp(-rate * dt); };
  const engine::Vec3 feet = followed->GetTransform().Position();
  pulledDistance_ += (pullDistance_ - pulledDistance_) * ease(2.0f);
  pulledHeight_ += (pullHeight_ - pulledHeight_) * ease(2.0f);
  pulledPitch_ += (pullPitch_ - pulledPitch_) * ease(2.0f);
  currentDistance += (defaultDistance - currentDistance) * ease(distanceSmooth);
  // Uses open_ as the previous frame left it; it is updated further down, once the view is known.
  const float wanted = currentDistance + open_ * openDistanceBonus + pulledDistance_;
  if (lookLeft_ > 0.0f) {
    engine::Vec3 way = lookPoint_ - feet;
    way.y = 0.0f;
    if (engine::Length(way) > 1e-3f) {
      const float yaw = std::atan2(way.x, way.z) * 180.0f / 3.14159265f;
      // Takes the shorter way round: from a yaw of -170 to 170 the difference of 340 becomes -20.
      const float turn = std::remainder(yaw - mouseX, 360.0f);
      const float next = std::fmod(mouseX + turn * ease(lookSmooth), 360.0f);
      // The turned view is tried out first, and mouseX changes only if it passes.
      if (TurnKeepsView(View(feet, next), wanted)) {
        mouseX = next;
      } else {
        lookLeft_ = 0.0f;  // a wall would come up behind: the look stops where it is
      }
    }
    lookLeft_ = std::max(0.0f, lookLeft_ - dt);
  }
  const ViewFrame view = View(feet, mouseX);
  const engine::Vec3& back = view.back;
  const engine::Vec3& side = view.side;
  engine::Vec3 pivot = view.pivot;
  if (openDistanceBonus > 0.0f || openHeightBonus > 0.0f) {
    open_ += ((OpenAround(pivot, back, side) ? 1.0f : 0.0f) - open_) * ease(1.5f);
  }
  float middle = wanted;
  const float free = FreeDistance(pivot, back, side, wanted, middle);
  // Kept for TurnKeepsView, which compares the next frame's turn with it.
  free_ = free;
  // A negative value means no distance has been taken yet, so the first one is used without
  // easing.
  if (wallDistance_ < 0.0f) wallDistance_ = free;
  wallDistance_ +=
      (free - wallDistance_) * ease(free < wallDistance_ ? pullInSmooth : pullOutSmooth);
  // Eased, but never behind the wall the middle ray found: the target stays in view.
  float distance = std::min(wallDistance_, middle);
  engine::Vec3 eye = pivot + back * distance;
  engine::Quat look = view.rotation;
  // The second test leaves alone a view that was asked to be this close; only one squeezed in by a
  // wall goes up.
  if (distance < minDistance && wanted > minDistance) {
    // Too close to the body: go up over it instead, minDistance from the point it looks at, but
    // never into what overhangs the target (a ledge, an awning), and look down at the target.
    const float over = std::sqrt(minDistance * minDistance - distance * distance);
    const float lift = std::min(over, RoomAbove(pivot));
    if (lift > 0.0f) {
      eye += engine::kUp * lift;
      const engine::Vec3 down = engine::Normalized(pivot - eye);
      // Straight down, the top of the view points the way the orbit looks.
      const engine::Vec3 up = std::abs(down.y) > 0.98f ? -back : engine::kUp;
      look = engine::LookRotation(down, up);
    }
  }
  GetTransform().SetPositionAndRotation(eye, look);
}

// Free height over the pivot, at most minDistance, which is also the most Follow can ask for.
float ThirdPersonCamera::RoomAbove(const engine::Vec3& pivot) const {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  engine::Object* followed = target.Get();
  if (physics == nullptr || followed == nullptr) return minDistance;
  const auto hit = physics->RaycastExcluding(pivot, engine::kUp, minDistance + clipRadius,
                                             engine::kDefaultRaycastLayers, *followed->Root());
  return hit ? std::max(0.0f, hit->distance - clipRadius) : minDistance;
}

// Changes no state, so Follow can call it for a yaw it may then reject.
ThirdPersonCamera::ViewFrame ThirdPersonCamera::View(const engine::Vec3& feet, float yaw) const {
  ViewFrame view;
  const float pitch =
      pulledPitch_ != 0.0f ? std::clamp(mouseY + pulledPitch_, yMinLimit, yMaxLimit) : mouseY;
  view.rotation = engine::FromEuler({pitch, yaw, 0.0f});
  view.back = -(view.rotation * engine::kForward);
  view.side = view.rotation * engine::kRight;
  view.pivot = feet + engine::kUp * (height + open_ * openHeightBonus + pulledHeight_) +
               view.side * rightOffset;
  return view;
}

bool ThirdPersonCamera::TurnKeepsView(const ViewFrame& view, float wanted) const {
  float middle = wanted;
  const float free = FreeDistance(view.pivot, view.back, view.side, wanted, middle);
  // Room enough behind, or no less than the view has now (turning away from a wall is fine).
  const float enough = std::min(wanted, std::max(minDistance * 1.5f, wanted * 0.6f));
  return free >= enough || (free_ >= 0.0f && free >= free_);
}

}  // namespace packages
