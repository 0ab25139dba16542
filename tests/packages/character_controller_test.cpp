/*
 * Runs the third-person controller and its follow camera in a small physics world and checks what
 * they leave behind: public fields, body velocity, animator state and camera position. The fixture
 * adds the physics and animation systems, loads an animator controller called Walker and lays a
 * floor; a test then makes a hero or a camera, sets its fields, advances the world with Step or
 * Steps and reads the result. One default step is 0.02 s, so step counts stand for times:
 * Steps(60) is 1.2 s. Jump takes effect inside the call, while movement, grounding and the
 * camera's position need steps.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "packages/character/third_person_camera.h"
#include "packages/character/third_person_controller.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec3;
using packages::ThirdPersonController;

// A hero capsule standing on a wide floor, with an animator that has the two jump states.
class CharacterTest : public test::WorldTest {
 protected:
  void SetUp() override {
    world.AddSystem<engine::PhysicsWorld>(world);
    auto& animation = world.AddSystem<engine::AnimationSystem>();
    const auto errors = animation.Library().Load(nlohmann::json::parse(R"({
      "name": "Walker",
      "parameters": [ { "name": "InputMagnitude", "type": "float" },
                      { "name": "IsGrounded", "type": "bool" } ],
      "layers": [ { "name": "Base", "states": [
        { "name": "Idle", "clip": { "length_s": 1, "loop": true } },
        { "name": "Jump", "clip": { "length_s": 0.8 } },
        { "name": "JumpMove", "clip": { "length_s": 0.8 } } ] } ] })"),
                                                 "walker.json");
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list. A fatal failure here also makes GoogleTest skip the test body.
    ASSERT_TRUE(errors.empty()) << errors.front();
    MakeFloor(Vec3(0.0f));
  }

  // The box is 1 m thick and centred at y = -0.5, so with no rotation its top lies at y = 0. It
  // reaches 100 m from the origin along x and z, which leaves room for a hero placed at x = 50.
  // Angles are in degrees.
  engine::Object& MakeFloor(const Vec3& euler) {
    engine::Object& floor = world.CreateObject("Floor");
    floor.GetTransform().SetEulerAngles(euler);
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
    return floor;
  }

  // The capsule is 1.8 m tall and centred 0.9 m up, so its lowest point is the object's origin and
  // Position().y reads as the height of the feet. Physics may not rotate the body; turning is left
  // to the controller. The three speeds are evenly spaced so that expected values can be worked
  // out by hand. The world owns the hero, so the returned reference ends with DestroyNow.
  ThirdPersonController& MakeHero(const Vec3& at = Vec3(0.0f)) {
    engine::Object& hero = world.CreateObject("Hero");
    hero.GetTransform().SetPosition(at);
    auto& body = hero.AddComponent<engine::Body>();
    body.SetConstraints(engine::BodyConstraints::FreezeRotation);
    auto& capsule = hero.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    hero.AddComponent<engine::Animator>().controllerName = "Walker";
    auto& controller = hero.AddComponent<ThirdPersonController>();
    controller.freeSpeed.walkSpeed = 2.0f;
    controller.freeSpeed.runningSpeed = 4.0f;
    controller.freeSpeed.sprintSpeed = 6.0f;
    controller.freeSpeed.movementSmooth = 20.0f;
    return controller;
  }

  // Leaves out y, so falling or being pushed onto the ground does not count as walking speed.
  static float HorizontalSpeed(const ThirdPersonController& c) {
    const Vec3 v = c.GetBody()->Velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
};

// Input magnitude picks the speed: 0 to 0.5 ramps from 0 to walkSpeed, 0.5 to 1 goes on to
// runningSpeed. So 0.25 gives half of 2, which is 1, and 0.75 gives the middle of 2 and 4, which
// is 3.
TEST_F(CharacterTest, WalksRunsAndSprintsAtTheBandSpeedsOnTheGround) {
  struct Row {
    const char* name;
    float input;
    bool sprint;
    float speed;
  };
  const Row rows[] = {
      {"half input walks", 0.5f, false, 2.0f},
      {"quarter input ramps the walk", 0.25f, false, 1.0f},
      {"full input runs", 1.0f, false, 4.0f},
      {"three quarters between walk and run", 0.75f, false, 3.0f},
      {"sprint", 1.0f, true, 6.0f},
  };
  ThirdPersonController& hero = MakeHero();
  // Grounding is found while stepping, so the hero needs time to settle before isGrounded can be
  // relied on.
  Steps(20);
  ASSERT_TRUE(hero.isGrounded);
  for (const Row& row : rows) {
    hero.input = {0.0f, row.input};
    hero.Sprint(row.sprint);
    // The rows share one hero and each starts from the speed of the row before; 1.2 s lets the
    // smoothing converge to within the tolerance.
    Steps(60);
    EXPECT_NEAR(hero.moveSpeed, row.speed, 1e-4f) << row.name;
    EXPECT_NEAR(HorizontalSpeed(hero), row.speed, 0.05f) << row.name;
    EXPECT_TRUE(hero.isGrounded) << row.name;
    EXPECT_EQ(hero.frictionMode, packages::FrictionMode::Normal) << row.name;
  }
  hero.Sprint(false);
  hero.input = {0.0f, 0.0f};
  Steps(2);
  EXPECT_EQ(hero.frictionMode, packages::FrictionMode::Max);
  EXPECT_NEAR(HorizontalSpeed(hero), 0.0f, 1e-3f) << "no input on the ground stops the body";
}

TEST_F(CharacterTest, TurnsTowardsTheMoveDirection) {
  ThirdPersonController& hero = MakeHero();
  hero.input = {1.0f, 0.0f};  // no camera: world right
  // Covers both the turn and the run: at 4 m/s for 1.2 s the hero could cover at most 4.8 m, so 2
  // m leaves room for speeding up.
  Steps(60);
  EXPECT_NEAR(glm::dot(hero.GetTransform().Forward(), engine::kRight), 1.0f, 1e-3f);
  EXPECT_GT(hero.GetTransform().Position().x, 2.0f);
}

TEST_F(CharacterTest, JumpsOnlyFromTheGroundAndOnlyOnce) {
  ThirdPersonController& hero = MakeHero();
  // A lift of 0.3 s is 15 steps. The test looks at step 5, in the middle of it, and at step 17,
  // just past its end, where the height should be about 4.0 * 0.3 = 1.2 m.
  hero.jumpTimer = 0.3f;
  hero.jumpHeight = 4.0f;
  Steps(20);
  hero.Jump();
  EXPECT_TRUE(hero.isJumping);
  // No step has run since Jump, so the counter still holds the full jumpTimer; it counts down from
  // there.
  EXPECT_FLOAT_EQ(hero.jumpCounter, 0.3f);
  Steps(5);  // 0.1 s of lift
  const float counter = hero.jumpCounter;
  hero.Jump();
  EXPECT_FLOAT_EQ(hero.jumpCounter, counter) << "a jump while jumping does not restart it";
  Steps(12);
  EXPECT_FALSE(hero.isJumping) << "the lift ends after jumpTimer";
  EXPECT_FALSE(hero.isGrounded);
  const float peak = hero.GetTransform().Position().y;
  EXPECT_NEAR(peak, 4.0f * 0.3f, 0.15f) << "lifted at jumpHeight for jumpTimer seconds";
  hero.Jump();
  EXPECT_FALSE(hero.isJumping) << "no jump in the air";
  Steps(100);
  EXPECT_TRUE(hero.isGrounded) << "the extra downward push brings it back";
  EXPECT_NEAR(hero.GetTransform().Position().y, 0.0f, 0.06f);
}

TEST_F(CharacterTest, AStandingJumpAndAMovingJumpEnterTheirStates) {
  struct Row {
    const char* name;
    float input;
    const char* state;
  };
  const Row rows[] = {{"standing", 0.0f, "Jump"}, {"moving", 1.0f, "JumpMove"}};
  for (const Row& row : rows) {
    // The second hero starts 50 m away from where the first one stood, still well inside the
    // floor.
    ThirdPersonController& hero = MakeHero({row.input * 50.0f, 0.0f, 0.0f});
    hero.input = {0.0f, row.input};
    Steps(40);
    hero.Jump();
    // Checked without a step in between: the animator already reports the state it is going to
    // while the transition is still running.
    EXPECT_EQ(hero.GetAnimator()->GetCurrentStateName(), row.state) << row.name;
    EXPECT_TRUE(hero.GetAnimator()->IsInTransition()) << row.name;
    // Removed at once, so the next row's hero is the only one in the world.
    world.DestroyNow(hero.GetObject());
  }
}

TEST_F(CharacterTest, SlidesDownGroundSteeperThanTheSlopeLimit) {
  // The level floor from SetUp has to go first, or the hero could stand on it instead of on the
  // slope.
  world.DestroyNow(*world.FindByName("Floor"));
  MakeFloor({0.0f, 0.0f, 60.0f});  // a 60-degree slope falling towards -x
  ThirdPersonController& hero = MakeHero({0.0f, 0.3f, 0.0f});
  hero.slopeLimit = 50.0f;
  Steps(30);
  EXPECT_TRUE(hero.isSliding);
  EXPECT_EQ(hero.frictionMode, packages::FrictionMode::None);
  // The slope stays at 60 degrees and only the limit moves, from below it to above it. That ends
  // the slide, so the limit is read again while the hero is on the ground.
  hero.slopeLimit = 70.0f;
  Steps(5);
  EXPECT_FALSE(hero.isSliding);
}

TEST_F(CharacterTest, TheCameraOrbitsAtItsDistanceAndHeight) {
  engine::Object& target = world.CreateObject("Target");
  target.GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
  engine::Object& cameraObject = world.CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<packages::ThirdPersonCamera>();
  camera.SetMainTarget(target);
  // Both distances are set so that the camera starts where it belongs instead of easing there.
  // With no yaw or pitch it sits 5 m behind the target along z and 2 m up: (3, 0 + 2, 4 - 5) = (3,
  // 2, -1).
  camera.defaultDistance = 5.0f;
  camera.currentDistance = 5.0f;
  camera.height = 2.0f;
  camera.mouseY = 0.0f;
  Step();
  EXPECT_TRUE(engine::ApproximatelyEqual(cameraObject.GetTransform().Position(), {3, 2, -1}) ||
              engine::Distance(cameraObject.GetTransform().Position(), {3, 2, -1}) < 1e-4f);
  camera.RotateCamera(30.0f, 0.0f);  // 90 degrees of yaw at sensitivity 3
  // A negative vertical move raises the pitch; -100 is far more than the range allows, so the
  // result is the limit itself. The pitch is levelled again below, before the position is
  // compared.
  camera.RotateCamera(0.0f, -100.0f);
  EXPECT_FLOAT_EQ(camera.mouseY, camera.yMaxLimit) << "pitch is clamped";
  camera.mouseY = 0.0f;
  Step();
  EXPECT_LT(engine::Distance(cameraObject.GetTransform().Position(), {-2, 2, 4}), 1e-3f)
      << "yawed a quarter turn: behind means -x";
  EXPECT_NEAR(glm::dot(cameraObject.GetTransform().Forward(), engine::kRight), 1.0f, 1e-4f);
}

// A wall at one side of the view eases the camera in instead of snapping it; a wall straight
// behind holds it in front at once, so the target never goes out of view.
// A follow camera on a target at the origin, level, `distance` metres behind it (along -Z).
packages::ThirdPersonCamera& FollowCamera(engine::World& world, engine::Object& target,
                                          float distance) {
  // The world owns the camera, so the reference stays good for the rest of the test.
  auto& camera = world.CreateObject("Camera").AddComponent<packages::ThirdPersonCamera>();
  camera.SetMainTarget(target);
  camera.defaultDistance = camera.currentDistance = distance;
  camera.height = 1.0f;
  camera.mouseY = 0.0f;
  return camera;
}

TEST_F(CharacterTest, TheCameraEasesInFrontOfAWallAndNeverBehindIt) {
  engine::Object& target = world.CreateObject("Target");
  engine::Object& cameraObject = FollowCamera(world, target, 5.0f).GetObject();
  Step();
  EXPECT_NEAR(cameraObject.GetTransform().Position().z, -5.0f, 1e-3f);
  // A wall 3 m behind, off to the right of the middle ray: felt by the side ray only.
  engine::Object& side = world.CreateObject("SideWall");
  // Spans x from 0.3 to 4.3, so a ray straight back at x = 0 misses it. Its near face is at z =
  // -2.9, and the camera comes to rest at 2.7, which is 0.2 m in front of it.
  side.GetTransform().SetPosition({2.3f, 1.0f, -3.0f});
  side.AddComponent<engine::BoxCollider>().SetSize({4.0f, 4.0f, 0.2f});
  Step();
  const float first = -cameraObject.GetTransform().Position().z;
  EXPECT_LT(first, 5.0f);
  EXPECT_GT(first, 3.5f) << "eased, not snapped";
  Steps(50);
  EXPECT_NEAR(-cameraObject.GetTransform().Position().z, 2.7f, 0.05f);
  // One straight behind, nearer still: in front of it at once.
  engine::Object& wall = world.CreateObject("Wall");
  // Only 0.6 m wide but centred on x = 0, so the middle ray hits it. Its near face is at z = -1.4,
  // and a single step has to bring the camera in front of that.
  wall.GetTransform().SetPosition({0.0f, 1.0f, -1.5f});
  wall.AddComponent<engine::BoxCollider>().SetSize({0.6f, 4.0f, 0.2f});
  Step();
  EXPECT_GT(cameraObject.GetTransform().Position().z, -1.4f);
}

TEST_F(CharacterTest, TheCameraLooksTowardAPointAndPullsBack) {
  engine::Object& target = world.CreateObject("Target");
  packages::ThirdPersonCamera& camera = FollowCamera(world, target, 3.0f);
  engine::Object& cameraObject = camera.GetObject();
  camera.LookToward({10.0f, 0.0f, 0.0f}, 1.0f);  // a quarter turn to the right
  Steps(100);
  EXPECT_FALSE(camera.Looking());
  EXPECT_NEAR(camera.mouseX, 90.0f, 2.0f);
  // Adds 3 m to the distance of 3 and 1.5 m of height, so measured from the point the camera looks
  // at, the offset is 6 back and 1.5 up, about 6.18 m.
  camera.PullBack(3.0f, 1.5f);
  Steps(200);
  EXPECT_NEAR(engine::Distance(cameraObject.GetTransform().Position(),
                               target.GetTransform().Position() + engine::kUp * camera.height),
              std::hypot(6.0f, 1.5f), 0.1f);
}

TEST_F(CharacterTest, ALookTowardAFightStopsBeforeItSwingsTheViewIntoABuilding) {
  // The hero stands by a building's face (x = -0.8); the fight is across the street to its
  // right, so turning to it would put the camera into the building.
  engine::Object& target = world.CreateObject("Target");
  packages::ThirdPersonCamera& camera = FollowCamera(world, target, 3.5f);
  camera.height = 1.7f;
  camera.mouseY = 15.0f;
  engine::Object& building = world.CreateObject("Building");
  building.GetTransform().SetPosition({-5.8f, 5.0f, 0.0f});
  building.AddComponent<engine::BoxCollider>().SetSize({10.0f, 10.0f, 20.0f});
  // Lets the camera settle beside the building first, so the loop below sees only what the turn
  // does.
  Steps(30);
  // A full turn to the right would put the camera about 3.5 * cos(15) = 3.4 m to the left, far
  // behind the face at x = -0.8.
  camera.LookToward({10.0f, 0.0f, 0.0f}, 0.7f);
  const Vec3 pivot = target.GetTransform().Position() + engine::kUp * camera.height;
  // Checked on every frame, not just at the end, because the camera could dip into the wall and
  // come out again. 60 frames are 1.2 s, longer than the 0.7 s look.
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    const Vec3 at = camera.GetTransform().Position();
    ASSERT_GT(at.x, -0.55f) << "off the building's face, frame " << frame;
    ASSERT_GT(engine::Distance(at, pivot), 1.5f) << "not pressed up to the hero, frame " << frame;
  }
  EXPECT_FALSE(camera.Looking());
  EXPECT_LT(camera.mouseX, 30.0f) << "the turn stopped short";
}

// Backed up to a wall, the camera has no room behind the target: it goes up over it and looks
// down at it, never into the target's body, nor into a ledge that overhangs it.
struct SqueezeRow {
  const char* name;
  float overhang;  // height of the underside of a ledge over the target; 0: none
};

class CameraSqueeze : public CharacterTest, public testing::WithParamInterface<SqueezeRow> {};

TEST_P(CameraSqueeze, GoesUpOverTheTargetAndLooksAtIt) {
  engine::Object& target = world.CreateObject("Target");
  packages::ThirdPersonCamera& camera = FollowCamera(world, target, 3.5f);
  camera.height = 1.7f;
  engine::Object& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPosition({0.0f, 5.0f, -5.5f});
  wall.AddComponent<engine::BoxCollider>().SetSize({20.0f, 10.0f, 10.0f});  // face at z = -0.5
  if (GetParam().overhang > 0.0f) {
    engine::Object& ledge = world.CreateObject("Ledge");
    // The slab is 0.2 m thick, so its centre is 0.1 m above the wanted underside. At 2.4 it leaves
    // 0.7 m over the pivot at 1.7, and it reaches back to the wall's face, so there is no gap to
    // slip through.
    ledge.GetTransform().SetPosition({0.0f, GetParam().overhang + 0.1f, 0.0f});
    ledge.AddComponent<engine::BoxCollider>().SetSize({20.0f, 0.2f, 1.0f});
  }
  Steps(60);
  const Vec3 pivot = target.GetTransform().Position() + engine::kUp * camera.height;
  const Vec3 eye = camera.GetTransform().Position();
  EXPECT_GT(eye.z, -0.5f) << "in front of the wall";
  if (GetParam().overhang > 0.0f) {
    EXPECT_LT(eye.y, GetParam().overhang - 0.1f) << "under the ledge";
  } else {
    // Asked only in the open case, since under the ledge there may be too little height to keep
    // this distance.
    EXPECT_GT(engine::Distance(eye, pivot), camera.minDistance * 0.9f) << "not in the body";
  }
  // A dot product of 0.95 allows the view to be about 18 degrees off the target.
  EXPECT_GT(glm::dot(camera.GetTransform().Forward(), engine::Normalized(pivot - eye)), 0.95f)
      << "looking at the target";
}

// The row's name becomes the end of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Places, CameraSqueeze,
                         testing::Values(SqueezeRow{"OpenAbove", 0.0f},
                                         SqueezeRow{"UnderALedge", 2.4f}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
