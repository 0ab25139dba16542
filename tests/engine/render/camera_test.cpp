// Cameras without a window: rays through viewport points, projecting world points and back, and
// which camera is the main one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "support/world_fixture.h"

namespace {

using engine::Camera;
using engine::Vec3;

// Checks the camera's mapping between viewport, screen and world against values worked out by
// hand, and then which camera a world picks. The geometry tests share MakeCamera, whose 90-degree
// view and 2:1 viewport keep the expected numbers simple. The selection tests build worlds of
// their own, with and without a render system, and expect the same answers from both.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

class CameraTest : public test::WorldTest {
 protected:
  // A 90-degree camera with a 2:1 viewport at `position`, turned by `euler` degrees.
  Camera& MakeCamera(Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
    engine::Object& object = world.CreateObject("Camera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
    auto& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 90.0f;
    camera.nearClipPlane = 0.5f;
    // With a vertical angle of 90 degrees, the view at 1 m reaches 1 m up and down; the 2:1 shape
    // makes that 2 m to each side.
    camera.SetViewportSize(800, 400);
    return camera;
  }
};

struct RayRow {
  const char* name;
  Vec3 viewport;
  // Camera at the origin looking along +Z (its right is +X); tan(45) = 1, aspect 2.
  Vec3 throughPlaneAtOneMetre;
};

TEST_F(CameraTest, ViewportRaysOfAKnownCamera) {
  const Camera& camera = MakeCamera();
  // Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right. For (0.75,
  // 0.25), x gives (0.75 * 2 - 1) * 2 = 1 and y gives 0.25 * 2 - 1 = -0.5. The 7 in that row's z
  // shows that the depth does not affect a ray.
  const RayRow rows[] = {
      {"centre", {0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {"right edge", {1.0f, 0.5f, 0.0f}, {2.0f, 0.0f, 1.0f}},
      {"left edge", {0.0f, 0.5f, 0.0f}, {-2.0f, 0.0f, 1.0f}},
      {"top edge", {0.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}},
      {"bottom-left corner", {0.0f, 0.0f, 0.0f}, {-2.0f, -1.0f, 1.0f}},
      {"a quarter in from the bottom right", {0.75f, 0.25f, 7.0f}, {1.0f, -0.5f, 1.0f}},
  };
  for (const RayRow& row : rows) {
    const engine::Ray ray = camera.ViewportPointToRay(row.viewport);
    const Vec3 expected = glm::normalize(row.throughPlaneAtOneMetre);
    ExpectNear(ray.direction, expected, row.name);
    // The ray starts on the near plane, 0.5 m ahead along the forward axis.
    EXPECT_NEAR(ray.origin.z, 0.5f, kTolerance) << row.name;
    // The same line cut at 0.5 m: for the right edge (2, 0, 1) becomes (1, 0, 0.5). The origin
    // therefore shifts sideways with the viewport point and is not the camera's position.
    ExpectNear(ray.origin, row.throughPlaneAtOneMetre * 0.5f, row.name);
  }
}

TEST_F(CameraTest, ViewportRayFollowsTheCameraPlacement) {
  // Turned to look along +X (yaw 90): its right is -Z.
  const Camera& camera = MakeCamera(Vec3(10.0f, 2.0f, -3.0f), Vec3(0.0f, 90.0f, 0.0f));
  const engine::Ray centre = camera.ViewportPointToRay(Vec3(0.5f, 0.5f, 0.0f));
  ExpectNear(centre.direction, Vec3(1.0f, 0.0f, 0.0f), "centre");
  ExpectNear(centre.origin, Vec3(10.5f, 2.0f, -3.0f), "centre origin");
  const engine::Ray right = camera.ViewportPointToRay(Vec3(1.0f, 0.5f, 0.0f));
  // One metre along +X plus two metres along the camera's right, -Z.
  ExpectNear(right.direction, glm::normalize(Vec3(1.0f, 0.0f, -2.0f)), "right edge");
}

TEST_F(CameraTest, WorldToViewportAndBackRoundTrip) {
  // All three angles are turned and the position is off the origin, so a swapped axis or a wrong
  // rotation order cannot cancel out unnoticed.
  const Camera& camera = MakeCamera(Vec3(3.0f, 12.0f, -4.0f), Vec3(25.0f, 140.0f, 5.0f));
  const Vec3 points[] = {
      {0.5f, 0.5f, 10.0f}, {0.1f, 0.9f, 2.0f}, {0.95f, 0.05f, 250.0f}, {0.3f, 0.6f, 0.6f}};
  for (const Vec3& point : points) {
    const Vec3 placed = camera.ViewportToWorldPoint(point);
    const Vec3 back = camera.WorldToViewportPoint(placed);
    EXPECT_NEAR(back.x, point.x, 1e-4f);
    EXPECT_NEAR(back.y, point.y, 1e-4f);
    // The allowed error grows with the depth, since float precision shrinks with distance: 0.002
    // at 2 m, 0.25 at 250 m.
    EXPECT_NEAR(back.z, point.z, 1e-3f * point.z);
    // The viewport ray through the point passes through the world point.
    const engine::Ray ray = camera.ViewportPointToRay(point);
    const Vec3 toPoint = placed - ray.origin;
    // The direction has unit length, so the length of the cross product is the distance of the
    // point from the ray's line.
    EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0.0f, 1e-3f * point.z);
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithViewportPoints) {
  const Camera& camera = MakeCamera(Vec3(1.0f, 2.0f, 3.0f), Vec3(-10.0f, 30.0f, 0.0f));
  const Vec3 placed = camera.ViewportToWorldPoint(Vec3(0.2f, 0.7f, 15.0f));
  // Dividing by w gives -1 to 1 across the screen, and halving and adding 0.5 gives viewport
  // units: -0.6 becomes 0.2 and 0.4 becomes 0.7. This ties the matrix to the point functions.
  const glm::vec4 clip = camera.ViewProjectionMatrix() * glm::vec4(placed, 1.0f);
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, 0.2f, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, 0.7f, 1e-4f);
}

TEST_F(CameraTest, ANarrowScreenWidensTheViewToItsLeastHorizontalAngle) {
  Camera& camera = MakeCamera();
  camera.minHorizontalFieldOfView = 60.0f;
  const auto edgeAngle = [&] {  // degrees between the forward and the ray at the right edge
    const Vec3 d = camera.ViewportPointToRay(Vec3(1.0f, 0.5f, 0.0f)).direction;
    const Vec3 forward = camera.GetTransform().Forward();
    // Rounding can push the dot product slightly past 1, where acos returns NaN; the clamp
    // prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(d, forward), -1.0f, 1.0f)));
  };
  // At 16:9 a vertical 90 degrees already spans about 121 degrees across, well over the minimum of
  // 60.
  camera.SetViewportSize(1280, 720);  // wide: the vertical angle holds
  EXPECT_NEAR(camera.VerticalFieldOfView(), camera.fieldOfView, 1e-4f);
  // At 9:16 a vertical 90 degrees would span only about 58.7 across. Reaching 60 takes 2 *
  // atan(tan(30) / 0.5625), about 91.5 degrees vertically.
  camera.SetViewportSize(720, 1280);  // upright: widened until 60 degrees fit across
  EXPECT_GT(camera.VerticalFieldOfView(), 90.0f);
  EXPECT_NEAR(edgeAngle(), 30.0f, 0.05f);
  // Both directions must use the widened angle; if one kept fieldOfView, the point would not come
  // back to where it started.
  const Vec3 p = camera.ViewportToWorldPoint(Vec3(0.9f, 0.2f, 5.0f));
  const Vec3 back = camera.WorldToViewportPoint(p);
  EXPECT_NEAR(back.x, 0.9f, 1e-4f);
  EXPECT_NEAR(back.y, 0.2f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointsCountFromTheTopLeft) {
  const Camera& camera = MakeCamera();
  const Vec3 topLeftQuarter = camera.ViewportToWorldPoint(Vec3(0.25f, 0.75f, 4.0f));
  const Vec3 screen = camera.WorldToScreenPoint(topLeftQuarter);
  // x is 0.25 * 800 = 200. y is measured downwards from the top, so it is (1 - 0.75) * 400 = 100.
  EXPECT_NEAR(screen.x, 200.0f, 1e-2f);
  EXPECT_NEAR(screen.y, 100.0f, 1e-2f);
  const engine::Ray ray = camera.ScreenPointToRay(engine::Vec2(200.0f, 100.0f));
  ExpectNear(ray.direction, camera.ViewportPointToRay(Vec3(0.25f, 0.75f, 0.0f)).direction,
             "screen ray");
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndSkipsDisabledOnes) {
  for (bool withRenderSystem : {false, true}) {
    // A fresh world for each pass, so the search starts without any camera.
    engine::World local;
    if (withRenderSystem) local.AddSystem<engine::RenderSystem>(local);
    const std::string how = withRenderSystem ? "with a render system" : "without";
    EXPECT_EQ(Camera::Main(local), nullptr) << how;
    auto& plain = local.CreateObject("Plain").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(local), &plain) << how;
    engine::Object& tagged = local.CreateObject("Tagged");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<Camera>();
    // The tagged camera was made second, so the tag decides and not the order of creation.
    EXPECT_EQ(Camera::Main(local), &main) << how;
    tagged.SetActive(false);
    EXPECT_EQ(Camera::Main(local), &plain) << how;
    // The tagged camera is out through its inactive object, this one through its disabled
    // component; either is enough to be skipped.
    plain.SetEnabled(false);
    EXPECT_EQ(Camera::Main(local), nullptr) << how;
    tagged.SetActive(true);
    EXPECT_EQ(Camera::Main(local), &main) << how;
    local.DestroyNow(tagged);
    // The plain camera is still disabled, and the destroyed one must not be returned although it
    // was the last answer.
    EXPECT_EQ(Camera::Main(local), nullptr) << how;
  }
}

TEST_F(CameraTest, TheScreenShowsTheDeepestLiveCameraElseTheMainOne) {
  for (bool withRenderSystem : {false, true}) {
    engine::World local;
    if (withRenderSystem) local.AddSystem<engine::RenderSystem>(local);
    const std::string how = withRenderSystem ? "with a render system" : "without";
    EXPECT_EQ(Camera::Drawn(local), nullptr) << how;
    auto& plain = local.CreateObject("Plain").AddComponent<Camera>();
    engine::Object& tagged = local.CreateObject("Player");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Drawn(local), &main) << how << ": equal depths, the main camera";
    engine::Object& tour = local.CreateObject("Tour");
    auto& intro = tour.AddComponent<Camera>();
    intro.depth = 1.0f;
    EXPECT_EQ(Camera::Drawn(local), &intro) << how << ": the tour over the player's";
    // Depth decides only what is drawn; Main ignores it, so a camera laid over the view does not
    // redirect rays.
    EXPECT_EQ(Camera::Main(local), &main) << how << ": rays still go through the main camera";
    tour.SetActive(false);
    EXPECT_EQ(Camera::Drawn(local), &main) << how << ": the tour over, the player's again";
    plain.depth = -1.0f;
    tagged.SetActive(false);
    // A negative depth does not hide a camera: it is the only live one left, so it is drawn.
    EXPECT_EQ(Camera::Drawn(local), &plain) << how;
  }
}

}  // namespace
