/*
 * Maps points between world, viewport and screen for a camera, and picks which camera is in
 * charge. The matrices and the point conversions share VerticalFieldOfView() and Aspect(), so
 * picking and drawing agree; a change to the angle belongs there and not in one caller. The screen
 * functions are thin wrappers that scale to pixels and flip y around the viewport ones. Main() and
 * Drawn() walk the same list of live cameras, with Drawn() starting from Main()'s choice.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

void Camera::SetViewportSize(int width, int height) {
  // At least one pixel each way, so a minimised window cannot make Aspect() or ScreenPointToRay()
  // divide by zero.
  pixelWidth_ = std::max(1, width);
  pixelHeight_ = std::max(1, height);
}

float Camera::Aspect() const {
  return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_);
}

float Camera::VerticalFieldOfView() const {
  float vertical = std::clamp(fieldOfView, 1.0f, 179.0f);
  if (minHorizontalFieldOfView > 0.0f) {
    const float halfWide = glm::radians(std::clamp(minHorizontalFieldOfView, 1.0f, 179.0f)) * 0.5f;
    // The tangents of the half angles differ by the aspect ratio. For a 60 degree minimum at
    // aspect 0.5: tan 30 = 0.577, over 0.5 is 1.155, whose arctangent is 49.1, so the vertical
    // angle needed is about 98 degrees.
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfWide) / Aspect()));
    // The 150 degree cap wins over the horizontal minimum, so on extremely narrow viewports the
    // horizontal angle can still fall short. It also limits fieldOfView itself while a minimum is
    // set.
    vertical = std::clamp(std::max(vertical, needed), 1.0f, 150.0f);
  }
  return vertical;
}

Mat4 Camera::ViewMatrix() const {
  // The world's axes are right +X, up +Y, forward +Z; GL's camera space looks down -Z with +X on
  // the right. Flipping z keeps the object's right on the screen's right (and so turns the
  // winding of front faces clockwise on screen: the renderer culls accordingly).
  const Transform& t = GetTransform();
  // The object's scale is left out on purpose: a camera under a scaled parent must not stretch the
  // view.
  const Mat4 placement = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

Mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = std::max(1e-4f, nearClipPlane);
  // Far is kept beyond near because the projection divides by their difference.
  const float farPlane = std::max(nearPlane * 1.001f, farClipPlane);
  const float fov = VerticalFieldOfView();
  return glm::perspective(glm::radians(fov), Aspect(), nearPlane, farPlane);
}

Ray Camera::ViewportPointToRay(const Vec3& viewportPoint) const {
  // Through camera space rather than the inverse projection: exact at any far plane distance.
  const Transform& t = GetTransform();
  const float halfHeight = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
  const float halfWidth = halfHeight * Aspect();
  const float x = (viewportPoint.x * 2.0f - 1.0f) * halfWidth;
  const float y = (viewportPoint.y * 2.0f - 1.0f) * halfHeight;
  const Quat rotation = t.Rotation();
  const Vec3 through = rotation * Vec3(x, y, 1.0f);  // on the plane one metre ahead
  Ray ray;
  // `through` is not yet unit length: its forward part is 1, so multiplying by the near distance
  // lands on the flat near plane. With the normalized direction, rays off the centre would start
  // short of it.
  ray.origin = t.Position() + through * std::max(0.0f, nearClipPlane);
  ray.direction = glm::normalize(through);
  return ray;
}

Ray Camera::ScreenPointToRay(const Vec2& screenPoint) const {
  // Pixels count down from the top and viewport y counts up from the bottom: on 1280x720, pixel
  // (640, 180) becomes (0.5, 0.75).
  return ViewportPointToRay(Vec3(screenPoint.x / static_cast<float>(pixelWidth_),
                                 1.0f - screenPoint.y / static_cast<float>(pixelHeight_), 0.0f));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& worldPoint) const {
  const Transform& t = GetTransform();
  const Vec3 local = glm::inverse(t.Rotation()) * (worldPoint - t.Position());
  const float halfHeight = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
  const float halfWidth = halfHeight * Aspect();
  const float ahead = local.z;
  // A point level with the camera has no projection, so the centre with z = 0 stands in for a
  // division by nearly zero.
  if (std::abs(ahead) < 1e-6f) return Vec3(0.5f, 0.5f, 0.0f);
  const float x = local.x / (ahead * halfWidth);
  const float y = local.y / (ahead * halfHeight);
  return Vec3(x * 0.5f + 0.5f, y * 0.5f + 0.5f, ahead);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewportPoint) const {
  const Transform& t = GetTransform();
  const float halfHeight = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
  const float halfWidth = halfHeight * Aspect();
  // The view widens in proportion to z, so the offsets are multiplied by it. At z = 0 every
  // viewport point gives the camera's own position.
  const Vec3 local((viewportPoint.x * 2.0f - 1.0f) * halfWidth * viewportPoint.z,
                   (viewportPoint.y * 2.0f - 1.0f) * halfHeight * viewportPoint.z, viewportPoint.z);
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPoint) const {
  const Vec3 v = WorldToViewportPoint(worldPoint);
  return Vec3(v.x * static_cast<float>(pixelWidth_),
              (1.0f - v.y) * static_cast<float>(pixelHeight_), v.z);
}

namespace {

// Calls `visit` on every enabled camera on an active object, in the order cameras were enabled.
template <class Visit>
void ForEachLiveCamera(const World& world, Visit&& visit) {
  auto consider = [&](Camera& camera) {
    // Checked for both sources below, so callers need no test of their own.
    if (camera.IsActiveAndEnabled()) visit(camera);
  };
  if (const RenderSystem* render = world.GetSystem<RenderSystem>()) {
    render->Registry().cameras.ForEachConst(consider);
  } else {
    // Without a render system there is no registry, so the cameras come from the world in the
    // order FindComponents returns them.
    for (Camera* camera : world.FindComponents<Camera>())
      consider(*camera);
  }
}

}  // namespace

Camera* Camera::Main(const World& world) {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  ForEachLiveCamera(world, [&](Camera& camera) {
    // The null tests make the first match stick when several cameras carry the tag.
    if (tagged == nullptr && camera.GetObject().CompareTag("MainCamera")) tagged = &camera;
    if (first == nullptr) first = &camera;
  });
  return tagged != nullptr ? tagged : first;
}

Camera* Camera::Drawn(const World& world) {
  Camera* main = Main(world);
  Camera* drawn = main;
  ForEachLiveCamera(world, [&](Camera& camera) {
    // The strict comparison lets the main camera keep the screen on a tie: with main at depth 0,
    // another camera at 0 changes nothing, but one at 1 takes over.
    if (drawn == nullptr || camera.depth > drawn->depth) drawn = &camera;
  });
  return drawn;
}

void Camera::Fields(FieldVisitor& fields) {
  fields.Field("fieldOfView", fieldOfView);
  fields.Field("minHorizontalFieldOfView", minHorizontalFieldOfView);
  fields.Field("nearClipPlane", nearClipPlane);
  fields.Field("farClipPlane", farClipPlane);
  fields.Field("depth", depth);
}

void Camera::OnEnable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>())
    render->Registry().cameras.Add(*this);
}

void Camera::OnDisable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
    render->Registry().cameras.Remove(*this);
  }
}

}  // namespace engine
