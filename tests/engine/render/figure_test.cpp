// Figures without a window: which action a state name stands for, what the poses do to the
// figure's limbs, and the choice by Animator state or by speed.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/figure_renderer.h"
#include "support/world_fixture.h"

namespace {

using engine::FigureAction;
using engine::FigurePart;
using engine::FigureRenderer;
using engine::Vec3;

// Checks how a figure gets its pose, from a state name or a speed to an action, and from the
// action and a time to boxes placed in the world. The pose tests feed PoseFor straight into
// AppendParts or JointFrame and compare positions, so they need no running animation. The later
// tests load small controllers, drive an Animator and read the figure's current action and pose
// back. Most limits are loose on purpose: they fix the direction and rough reach of a limb, not
// its exact place.
struct NameRow {
  const char* state;
  FigureAction action;
};

TEST(FigureActionTest, StateNamesPickActionsByKeyword) {
  // Case does not matter and a keyword may stand anywhere in the name. Several rows hold two
  // keywords and fix which one wins: "FlyingKick" is a kick, "HitWhileRunning" a hit, "DeadFall" a
  // death and "SuperJumpHold" a hold. A new keyword must leave these results as they are.
  const NameRow rows[] = {
      {"Idle", FigureAction::Idle},
      {"Walk", FigureAction::Walk},
      {"walking", FigureAction::Walk},
      {"Run", FigureAction::Run},
      {"SPRINT", FigureAction::Run},
      {"Punch", FigureAction::Punch},
      {"PunchLeft", FigureAction::Punch},
      {"Attack2", FigureAction::Punch},
      {"Kick", FigureAction::Kick},
      {"FlyingKick", FigureAction::Kick},
      {"JumpStart", FigureAction::Jump},
      {"Falling", FigureAction::Jump},
      {"Fly", FigureAction::Fly},
      {"ClimbUp", FigureAction::Climb},
      {"GetHit", FigureAction::Hit},
      {"HitWhileRunning", FigureAction::Hit},
      {"Die", FigureAction::Die},
      {"Death", FigureAction::Die},
      {"DeadFall", FigureAction::Die},
      {"ThrowCar", FigureAction::Throw},
      {"PistolFire", FigureAction::Aim},
      {"AimGun", FigureAction::Aim},
      {"Pick", FigureAction::Lift},
      {"Hold", FigureAction::Hold},
      {"SuperJumpHold", FigureAction::Hold},
      {"", FigureAction::Idle},
      {"Locomotion", FigureAction::Idle},
  };
  for (const NameRow& row : rows) {
    EXPECT_EQ(engine::ActionFromStateName(row.state), row.action) << "state \"" << row.state << '"';
  }
  // FindAction reports that no keyword matched, whereas ActionFromStateName turns the same name
  // into Idle. The difference lets a caller tell a real idle state from an unknown one.
  EXPECT_FALSE(engine::FindAction("Locomotion").has_value());
  EXPECT_TRUE(engine::FindAction("idle").has_value());
}

class FigureTest : public test::WorldTest {
 protected:
  // The quiet setting belongs to the log as a whole and not to this fixture, so TearDown turns it
  // back for the tests that follow.
  void SetUp() override { engine::Log::SetQuiet(true); }
  void TearDown() override { engine::Log::SetQuiet(false); }

  FigureRenderer& MakeFigure() {
    engine::Object& object = world.CreateObject("Hero");
    return object.AddComponent<FigureRenderer>();
  }

  // The boxes of a pose, in the order AppendParts makes them: chest, head, then per side (left,
  // right) upper arm, forearm, thigh, shin, foot.
  static std::vector<FigurePart> Parts(const FigureRenderer& figure, FigureAction action, float t) {
    std::vector<FigurePart> parts;
    // The parts are built from the given pose and the object's placement alone; no step of the
    // world is needed first.
    figure.AppendParts(engine::PoseFor(action, t), parts);
    return parts;
  }
  // The fourth column of the box's matrix is its translation, which is the centre of the box.
  static Vec3 Centre(const FigurePart& part) { return Vec3(part.world[3]); }
  // Chest and head take 0 and 1, then each side takes five places: left from 2, right from 7. The
  // right forearm is 7 + 1 = 8 and the right foot 7 + 4 = 11. These indices must change together
  // with the order in AppendParts.
  static constexpr std::size_t kHead = 1;
  static constexpr std::size_t kLeftForearm = 3;
  static constexpr std::size_t kRightForearm = 8;
  static constexpr std::size_t kLeftShin = 5;
  static constexpr std::size_t kRightShin = 10;
  static constexpr std::size_t kRightFoot = 11;
};

TEST_F(FigureTest, PosesMoveTheLimbsTheWayTheirActionsSay) {
  FigureRenderer& figure = MakeFigure();  // 1.8 m tall at the origin, facing +Z
  const auto idle = Parts(figure, FigureAction::Idle, 0.0f);
  // Two boxes for the trunk and five for each side. This is an ASSERT because the indices below
  // would read past the end of a shorter list.
  ASSERT_EQ(idle.size(), 12u);
  EXPECT_NEAR(Centre(idle[kHead]).y, 1.68f, 0.08f) << "the head is at the top";
  EXPECT_LT(Centre(idle[kLeftForearm]).x, 0.0f) << "left is -X";
  EXPECT_GT(Centre(idle[kRightForearm]).x, 0.0f);

  // The time is a fraction of the action, so 0.5 is the middle of the strike, when the arm is out.
  const auto punch = Parts(figure, FigureAction::Punch, 0.5f);
  EXPECT_GT(Centre(punch[kRightForearm]).z, 0.45f) << "a punch drives the right fist forward";
  EXPECT_GT(Centre(punch[kRightForearm]).y, 1.1f) << "at shoulder height";

  const auto kick = Parts(figure, FigureAction::Kick, 0.5f);
  EXPECT_GT(Centre(kick[kRightFoot]).z, 0.6f) << "a kick swings the right foot forward";
  EXPECT_GT(Centre(kick[kRightFoot]).y, 0.5f);

  // 1 is the end of the action, when the fall is complete.
  const auto die = Parts(figure, FigureAction::Die, 1.0f);
  EXPECT_LT(Centre(die[kHead]).y, 0.4f) << "a dead figure lies on the ground";
  EXPECT_LT(Centre(die[kHead]).z, -1.2f) << "on its back, head behind the feet";

  const auto aim = Parts(figure, FigureAction::Aim, 0.5f);
  EXPECT_GT(Centre(aim[kRightForearm]).z, 0.5f) << "firing holds the right arm out ahead";
  EXPECT_GT(Centre(aim[kRightForearm]).y, 1.2f) << "level with the shoulder";

  const auto hold = Parts(figure, FigureAction::Hold, 0.3f);
  for (std::size_t forearm : {kLeftForearm, kRightForearm}) {
    EXPECT_GT(Centre(hold[forearm]).y, Centre(hold[kHead]).y)
        << "holding raises both arms overhead";
  }
  // The end of the lift is compared with a moment of the hold, so going from one to the other does
  // not make the arms jump.
  const auto lifted = Parts(figure, FigureAction::Lift, 1.0f);
  EXPECT_NEAR(Centre(lifted[kRightForearm]).y, Centre(hold[kRightForearm]).y, 0.1f)
      << "a lift ends in the hold";

  const auto fly = Parts(figure, FigureAction::Fly, 0.0f);
  EXPECT_GT(Centre(fly[kHead]).z, 1.0f) << "flying leans the body forward";
  EXPECT_GT(Centre(fly[kRightForearm]).z, Centre(fly[kHead]).z) << "arms stretched ahead";

  // Walking swings the legs in opposite directions, and half a cycle later the other way round.
  const auto stepA = Parts(figure, FigureAction::Walk, 0.25f);
  const auto stepB = Parts(figure, FigureAction::Walk, 0.75f);
  // A quarter and three quarters of the cycle are half a cycle apart, so the leg in front must
  // have changed; the 0.1 m margin rules out legs that hardly move.
  EXPECT_GT(Centre(stepA[kLeftShin]).z, Centre(stepA[kRightShin]).z + 0.1f);
  EXPECT_GT(Centre(stepB[kRightShin]).z, Centre(stepB[kLeftShin]).z + 0.1f);
}

TEST_F(FigureTest, CarriedObjectsFollowTheirJointsAsTheFigureMoves) {
  FigureRenderer& figure = MakeFigure();
  engine::Object& holster = world.CreateObject("Holster", &figure.GetObject());
  holster.GetTransform().SetLocalPosition(Vec3(0.24f, 0.85f, 0.05f));  // where it was put
  // The entry names the object, the joint it hangs from and its offset from that joint. The
  // holster is also a child of the figure, but a child alone would keep its local place and not
  // follow the hip.
  figure.attachments.push_back({{"Hero/Holster", &holster}, "RightHip", Vec3(0.1f, -0.2f, 0.0f)});
  const auto fist = [&](FigureAction action, float t) {
    return Vec3(figure.JointFrame(engine::PoseFor(action, t), "RightHand")[3]);
  };
  EXPECT_GT(fist(FigureAction::Punch, 0.5f).z, fist(FigureAction::Idle, 0.0f).z + 0.3f)
      << "the hand joint goes where the fist goes";

  world.Frame(1.0 / 60.0);  // standing: the holster at the right hip
  const Vec3 standing = holster.GetTransform().Position();
  EXPECT_GT(standing.x, 0.1f);
  // The holster was put at a height of 0.85, outside this range, so the check passes only if the
  // frame has moved it to the joint plus the offset.
  EXPECT_NEAR(standing.y, 0.65f, 0.1f);
  // A dead figure lies on its back: what it carried lies with it, not upright where it stood.
  const Vec3 lying = Vec3(figure.JointFrame(engine::PoseFor(FigureAction::Die, 1.0f), "RightHip") *
                          glm::translate(engine::Mat4(1.0f), Vec3(0.1f, -0.2f, 0.0f))[3]);
  // The index [3] binds to the translate call before the product, so the hip's frame is applied to
  // the point (0.1, -0.2, 0, 1), the same offset as in the attachment.
  EXPECT_LT(lying.y, 0.4f);
}

TEST_F(FigureTest, PartsFollowTheObjectPlacement) {
  FigureRenderer& figure = MakeFigure();
  figure.GetTransform().SetPosition(Vec3(10.0f, 2.0f, 5.0f));
  figure.GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // facing +X
  const auto punch = Parts(figure, FigureAction::Punch, 0.5f);
  // The forward reach of 0.45 from the pose test, now along X from the object at 10. The head
  // below is likewise 2 + 1.68 = 3.68 high.
  EXPECT_GT(Centre(punch[kRightForearm]).x, 10.45f);
  EXPECT_NEAR(Centre(punch[kHead]).y, 3.68f, 0.1f);
}

TEST_F(FigureTest, WithoutAnAnimatorTheSpeedPicksIdleWalkOrRun) {
  FigureRenderer& figure = MakeFigure();
  struct SpeedRow {
    float metresPerSecond;
    FigureAction action;
  };
  // The rows run on one figure without a reset, so the last one also checks that the action
  // returns to Idle after running.
  const SpeedRow rows[] = {{0.0f, FigureAction::Idle},
                           {1.5f, FigureAction::Walk},
                           {6.0f, FigureAction::Run},
                           {0.0f, FigureAction::Idle}};
  for (const SpeedRow& row : rows) {
    for (int i = 0; i < 30; ++i) {  // long enough for the smoothing to settle
      // Moves by the speed times the 0.02 s of a step, 0.03 m for 1.5 m/s, so the figure has to
      // work out its speed from its own change of place.
      figure.GetTransform().Translate(Vec3(row.metresPerSecond * 0.02f, 0.0f, 0.0f));
      Step();
    }
    EXPECT_EQ(figure.CurrentAction(), row.action) << "at " << row.metresPerSecond << " m/s";
  }
}

TEST_F(FigureTest, AnAnimatorStateChoosesThePoseAndCrossFadesBlendIt) {
  auto& animation = world.AddSystem<engine::AnimationSystem>();
  // A clip of one second makes normalized time equal to seconds, which keeps the times below easy
  // to follow.
  const nlohmann::json clip = {
      {"length_s", 1.0}, {"loop", true}, {"events", nlohmann::json::array()}};
  const auto errors = animation.Library().Load({{"name", "Hero"},
                                                {"parameters", nlohmann::json::array()},
                                                {"layers",
                                                 {{{"name", "Base"},
                                                   {"states",
                                                    {{{"name", "Locomotion"}, {"clip", clip}},
                                                     {{"name", "Punch"}, {"clip", clip}},
                                                     {{"name", "Die"}, {"clip", clip}}}},
                                                   {"transitions", nlohmann::json::array()}}}}},
                                               "hero.json");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  FigureRenderer& figure = MakeFigure();
  auto& animator = figure.GetObject().AddComponent<engine::Animator>();
  animator.controllerName = "Hero";
  Step();
  EXPECT_EQ(figure.CurrentAction(), FigureAction::Idle) << "\"Locomotion\" falls back on speed";

  // Plays on layer 0 from the middle of the clip. The checks follow without a step, so the figure
  // must read the animator when asked and not a pose kept from the last frame.
  animator.Play("Punch", 0, 0.5f);
  EXPECT_EQ(figure.CurrentAction(), FigureAction::Punch);
  EXPECT_FLOAT_EQ(figure.CurrentPose().shoulderPitch[1],
                  engine::PoseFor(FigureAction::Punch, 0.5f).shoulderPitch[1]);

  animator.CrossFade("Die", 0.5f);
  Step(0.1);  // a fifth of the way into the fade
  const engine::FigurePose blended = figure.CurrentPose();
  const engine::FigurePose dying = engine::PoseFor(FigureAction::Die, animator.GetNormalizedTime());
  // During a fade the action is already that of the target state, while the pose is still a mix of
  // both.
  EXPECT_EQ(figure.CurrentAction(), FigureAction::Die);
  // Lying down is a negative pitch, near -90, so a figure still on its way down has the greater
  // value.
  EXPECT_GT(blended.bodyPitch, dying.bodyPitch) << "the fade has not laid the figure down yet";
  // Three seconds go far beyond the fade and the one-second clip. The clip loops, yet the figure
  // must stay down and not get up to fall again.
  Steps(30, 0.1);
  EXPECT_LT(figure.CurrentPose().bodyPitch, -80.0f) << "after the fade it lies down";
}

TEST_F(FigureTest, AStrikeOnAnUpperLayerShowsOverTheBody) {
  auto& animation = world.AddSystem<engine::AnimationSystem>();
  const nlohmann::json clip = {
      {"length_s", 1.0}, {"loop", true}, {"events", nlohmann::json::array()}};
  // Builds two layers with the same states, so only the layer's index and weight can explain a
  // difference in the pose.
  auto layer = [&](const char* name, double weight) {
    return nlohmann::json{
        {"name", name},
        {"weight", weight},
        {"states", {{{"name", "Idle"}, {"clip", clip}}, {{"name", "Punch"}, {"clip", clip}}}},
        {"transitions", nlohmann::json::array()}};
  };
  const auto errors =
      animation.Library().Load({{"name", "Ape"},
                                {"parameters", nlohmann::json::array()},
                                {"layers", {layer("Base", 1.0), layer("Attack", 1.0)}}},
                               "ape.json");
  ASSERT_TRUE(errors.empty()) << errors.front();
  FigureRenderer& figure = MakeFigure();
  auto& animator = figure.GetObject().AddComponent<engine::Animator>();
  animator.controllerName = "Ape";
  Step();
  // Only layer 1 is told to punch; the base layer gets no order. At full weight the shoulder must
  // match the punch exactly, not a mix with the body's pose.
  animator.Play("Punch", 1, 0.25f);
  EXPECT_FLOAT_EQ(figure.CurrentPose().shoulderPitch[1],
                  engine::PoseFor(FigureAction::Punch, 0.25f).shoulderPitch[1]);
  // The layer keeps playing its punch; only its weight changes, so the weight alone must take the
  // strike out of the pose.
  animator.SetLayerWeight(1, 0.0f);
  EXPECT_NE(figure.CurrentPose().shoulderPitch[1],
            engine::PoseFor(FigureAction::Punch, 0.25f).shoulderPitch[1])
      << "a layer without weight shows nothing";
}

TEST_F(FigureTest, AModelObjectShowsTheAnimationOfTheObjectItNames) {
  auto& animation = world.AddSystem<engine::AnimationSystem>();
  const nlohmann::json clip = {
      {"length_s", 1.0}, {"loop", true}, {"events", nlohmann::json::array()}};
  const auto errors = animation.Library().Load(
      {{"name", "Hero"},
       {"parameters", nlohmann::json::array()},
       {"layers",
        {{{"name", "Base"},
          {"states", {{{"name", "Idle"}, {"clip", clip}}, {{"name", "Kick"}, {"clip", clip}}}},
          {"transitions", nlohmann::json::array()}}}}},
      "hero.json");
  ASSERT_TRUE(errors.empty()) << errors.front();
  engine::Object& hero = world.CreateObject("Hero");
  auto& animator = hero.AddComponent<engine::Animator>();
  animator.controllerName = "Hero";
  engine::Object& model = world.CreateObject("Model", &hero);  // a pivot that tilts on its own
  auto& figure = model.AddComponent<FigureRenderer>();
  // The model has no Animator of its own; this reference points it at the one on its parent.
  figure.animatorObject.path = "Hero";
  figure.animatorObject.object = &hero;
  Step();
  animator.Play("Kick", 0, 0.5f);
  EXPECT_EQ(figure.CurrentAction(), FigureAction::Kick);
  // Only the object is cleared. The path still says "Hero" and that animator is still in its kick,
  // so the figure must not look it up again by path. The model has not moved, so its speed gives
  // Idle.
  figure.animatorObject.object.Reset();  // the named object is gone: it falls back on speed
  EXPECT_EQ(figure.CurrentAction(), FigureAction::Idle);
}

}  // namespace
