/*
 * Runs animators in a headless world and checks which state a controller reaches, how poses fade,
 * how root motion moves the object and what wrong parameter names log. A test loads a controller
 * from JSON, creates an animator that names it, sets parameters or switches state directly, and
 * queries layer 0, mostly after stepping frames of 0.1 s. Parameters drive transitions in the next
 * Step, while Play and CrossFade switch state at once. None of these controllers gives a
 * defaultState, so playback starts in the first state listed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "animation_fixture.h"
#include "engine/animation/animation_types.h"
#include "engine/core/object_template.h"

namespace test {
namespace {

using engine::Animator;
using engine::Vec3;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Keys in extra are merged last, at the top level, so they join or replace the three set here:
// {{"duration_s", 0.4}} turns a plain transition into a fading one. What extra leaves out falls to
// the loader's default, such as the exit time of 1 that FighterController relies on.
json Transition(const std::string& from, const std::string& to, json conditions,
                json extra = json::object()) {
  json t = {{"from", from}, {"to", to}, {"conditions", std::move(conditions)}};
  t.update(extra);
  return t;
}

// The threshold is written for every mode, including "if" and "ifNot", which test a flag and have
// nothing to compare it with. Leaving it out by accident therefore means comparing with 0, not a
// load error.
json Condition(const std::string& parameter, const std::string& mode, float threshold = 0) {
  return {{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}};
}

// Idle <-> Punch on a trigger; Punch (0.5 s, not looping) returns by exit time.
json FighterController() {
  return {{"name", "Fighter"},
          {"parameters", {{{"name", "Punch"}, {"type", "trigger"}}}},
          {"layers",
           {{{"name", "Base"},
             {"states",
              {{{"name", "Idle"}, {"clip", Clip(1.0f, true)}},
               {{"name", "Punch"}, {"clip", Clip(0.5f, false)}}}},
             {"transitions",
              {Transition("Idle", "Punch", {Condition("Punch", "if")}),
               Transition("Punch", "Idle", json::array(), {{"hasExitTime", true}})}}}}}};
}

// Punch lasts 0.5 s and is entered at the end of the first frame, so five more frames of 0.1 s
// bring it to its end and back to Idle. The last five frames would show a second punch if the
// trigger had survived the first.
TEST_F(AnimationTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  Load(FighterController());
  Animator& animator = Animated("Fighter");
  animator.SetTrigger("Punch");
  Step(0.1f);
  EXPECT_TRUE(animator.IsInState(0, "Punch"));
  EXPECT_FALSE(animator.GetBool("Punch")) << "taken transitions reset their triggers";

  Steps(5, 0.1f);  // the clip ends: exit time 1 takes it back to Idle
  EXPECT_TRUE(animator.IsInState(0, "Idle"));
  Steps(5, 0.1f);
  EXPECT_TRUE(animator.IsInState(0, "Idle")) << "a consumed trigger does not fire again";
}

// A trigger has no timeout: it stays set through any number of frames until a transition that
// tests it is taken. Here it is set again while in Punch, whose only way out has no conditions.
TEST_F(AnimationTest, TriggerWaitsUntilSomeTransitionUsesIt) {
  Load(FighterController());
  Animator& animator = Animated("Fighter");
  animator.SetTrigger("Punch");
  Step(0.1f);
  animator.SetTrigger("Punch");  // nothing leaves Punch on it: it stays set
  Steps(3, 0.1f);
  EXPECT_TRUE(animator.GetBool("Punch"));
  // The trigger is still set in the frame that returns to Idle, yet the animator must be seen in
  // Idle afterwards. A layer therefore takes one transition in this step and leaves the next for
  // the following frame.
  Steps(2, 0.1f);  // the clip ends: back in Idle
  EXPECT_TRUE(animator.IsInState(0, "Idle"));
  Step(0.1f);  // where the waiting trigger sends it to Punch again
  EXPECT_TRUE(animator.IsInState(0, "Punch"));
  EXPECT_FALSE(animator.GetBool("Punch"));

  // No Step runs between these two calls, so it must be ResetTrigger that clears the flag, not a
  // transition using it.
  animator.SetTrigger("Punch");
  animator.ResetTrigger("Punch");
  EXPECT_FALSE(animator.GetBool("Punch"));
}

// One parameter of one type, one condition on it and the expected outcome. Bool rows give value as
// 0 or 1, and int rows use whole numbers because the value is cast to int.
struct ConditionRow {
  const char* name;
  const char* type;
  const char* mode;
  float threshold;
  float value;  // set with the setter of `type`
  bool taken;
};

class ConditionTest : public AnimationTest, public testing::WithParamInterface<ConditionRow> {};

TEST_P(ConditionTest, TransitionTakenExactlyWhenTheConditionHolds) {
  const ConditionRow& row = GetParam();
  // The transition has no exit time and nothing else leaves the first state, so the condition
  // alone decides whether one frame is enough to switch.
  Load({{"name", "Gate"},
        {"parameters", {{{"name", "P"}, {"type", row.type}}}},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "A"}, {"clip", Clip(1.0f, true)}},
             {{"name", "B"}, {"clip", Clip(1.0f, true)}}}},
           {"transitions", {Transition("A", "B", {Condition("P", row.mode, row.threshold)})}}}}}});
  Animator& animator = Animated("Gate");
  const std::string type = row.type;
  if (type == "bool") animator.SetBool("P", row.value != 0.0f);
  if (type == "float") animator.SetFloat("P", row.value);
  if (type == "int") animator.SetInteger("P", static_cast<int>(row.value));
  Step(0.1f);
  EXPECT_EQ(animator.IsInState(0, "B"), row.taken) << row.name;
  // A setter that does not match the parameter's type logs a warning, so an empty log shows that
  // the row really set its value. Without this check, a row expecting no transition could pass
  // because nothing was set.
  EXPECT_THAT(engine::Log::CapturedWarnings(), IsEmpty()) << row.name;
}

// The rows at equality pin greater and less as strict: 0.5 against 0.5 and 2 against 2 must not
// pass. 0.5 is exact in binary, so the comparison stays a true tie even after the threshold has
// gone through JSON.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    testing::Values(ConditionRow{"if_true", "bool", "if", 0, 1, true},
                    ConditionRow{"if_false", "bool", "if", 0, 0, false},
                    ConditionRow{"ifNot_false", "bool", "ifNot", 0, 0, true},
                    ConditionRow{"ifNot_true", "bool", "ifNot", 0, 1, false},
                    ConditionRow{"greater_float_above", "float", "greater", 0.5f, 0.6f, true},
                    ConditionRow{"greater_float_equal", "float", "greater", 0.5f, 0.5f, false},
                    ConditionRow{"less_float_below", "float", "less", 0.5f, 0.4f, true},
                    ConditionRow{"less_float_equal", "float", "less", 0.5f, 0.5f, false},
                    ConditionRow{"greater_int_above", "int", "greater", 2, 3, true},
                    ConditionRow{"less_int_equal", "int", "less", 2, 2, false},
                    ConditionRow{"equals_int_same", "int", "equals", 3, 3, true},
                    ConditionRow{"equals_int_other", "int", "equals", 3, 4, false},
                    ConditionRow{"notEquals_int_other", "int", "notEquals", 3, 4, true},
                    ConditionRow{"notEquals_int_same", "int", "notEquals", 3, 3, false}),
    RowName<ConditionRow>);

// frameOfTransition counts from 1 and may not be below 8, since the test subtracts the 7 frames
// run before the bool is set and the one that should switch.
struct ExitRow {
  const char* name;
  bool loop;
  int frameOfTransition;  // frames of 0.1 s; the condition turns true before frame 8
};

class ExitTimeTest : public AnimationTest, public testing::WithParamInterface<ExitRow> {};

// Exit time 0.5 with a bool that turns true only at 0.7 s: a looping state waits for its next
// exit point (1.5 s); a holding state, past its exit point for good, goes at once.
TEST_P(ExitTimeTest, ExitTimeGatesTheConditions) {
  const ExitRow& row = GetParam();
  Load({{"name", "Exit"},
        {"parameters", {{{"name", "Go"}, {"type", "bool"}}}},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "A"}, {"clip", Clip(1.0f, row.loop)}},
             {{"name", "B"}, {"clip", Clip(1.0f, true)}}}},
           {"transitions",
            {Transition("A", "B", {Condition("Go", "if")},
                        {{"hasExitTime", true}, {"exitTime", 0.5}})}}}}}});
  Animator& animator = Animated("Exit");
  Steps(7, 0.1f);
  animator.SetBool("Go", true);
  // Runs up to the frame before the expected switch. Looping: 15 - 8 = 7 more frames, 14 in all,
  // so still waiting at 1.4 s and gone at 1.5 s. Holding: 8 - 8 = 0 more frames, so the very next
  // one must switch.
  Steps(row.frameOfTransition - 8, 0.1f);
  EXPECT_TRUE(animator.IsInState(0, "A")) << row.name;
  Step(0.1f);
  EXPECT_TRUE(animator.IsInState(0, "B")) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Clips, ExitTimeTest,
                         testing::Values(ExitRow{"looping", true, 15},
                                         ExitRow{"holding", false, 8}),
                         RowName<ExitRow>);

// With no conditions the exit time is the whole gate: four frames reach 0.4 of the 1 s clip and
// stay, the fifth reaches 0.5 and leaves.
TEST_F(AnimationTest, ExitTimeWithoutConditionsLeavesAtThatPoint) {
  Load({{"name", "Chain"},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "A"}, {"clip", Clip(1.0f, true)}},
             {{"name", "B"}, {"clip", Clip(1.0f, true)}}}},
           {"transitions",
            {Transition("A", "B", json::array(), {{"hasExitTime", true}, {"exitTime", 0.5}})}}}}}});
  Animator& animator = Animated("Chain");
  Steps(4, 0.1f);
  EXPECT_TRUE(animator.IsInState(0, "A"));
  Step(0.1f);
  EXPECT_TRUE(animator.IsInState(0, "B"));
}

// The current state changes as soon as a fade starts; what lasts is the blend from the previous
// state, which IsInTransition and the layer pose report until the duration has passed.
TEST_F(AnimationTest, CrossFadeSwitchesStateAtOnceAndBlendsThePoseOverItsDuration) {
  Load({{"name", "Mover"},
        {"parameters", {{{"name", "Run"}, {"type", "bool"}}}},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Idle"}, {"clip", Clip(1.0f, true)}},
             {{"name", "Run"}, {"clip", Clip(0.8f, true)}},
             {{"name", "Jump"}, {"clip", Clip(0.5f, false)}}}},
           {"transitions",
            {Transition("Idle", "Run", {Condition("Run", "if")}, {{"duration_s", 0.4}})}}}}}});
  Animator& animator = Animated("Mover");
  Steps(3, 0.1f);
  animator.CrossFade("Jump", 0.2f);
  EXPECT_EQ(animator.GetCurrentStateName(0), "Jump");
  // The pose is a copy taken now, so it has to be fetched again after a Step to see new values.
  engine::AnimatorLayerPose pose = animator.GetLayerPose(0);
  EXPECT_EQ(pose.previousState, "Idle");
  EXPECT_FLOAT_EQ(pose.blendWeight, 0.0f);
  // One frame covers 0.1 of the 0.2 s fade, hence weight 0.5. Idle had played 0.3 s before the
  // fade and goes on to 0.4, while Jump has just started and stands at 0.1.
  Step(0.1f);
  pose = animator.GetLayerPose(0);
  EXPECT_NEAR(pose.blendWeight, 0.5f, 1e-4f);
  EXPECT_NEAR(pose.previousClipTimeS, 0.4f, 1e-4f) << "the faded-out state keeps playing";
  EXPECT_NEAR(pose.clipTimeS, 0.1f, 1e-4f);
  Step(0.1f);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_TRUE(animator.GetLayerPose(0).previousState.empty());

  // Jump has no transitions out, so the test has to go back to Idle, where the one leading to Run
  // starts.
  animator.Play("Idle");
  animator.SetBool("Run", true);
  Step(0.1f);  // a transition's duration_s makes the same cross-fade
  EXPECT_TRUE(animator.IsInState(0, "Run"));
  EXPECT_TRUE(animator.IsInTransition(0));
  // The frame that takes the transition does not advance the fade: three more frames make 0.3 of
  // 0.4 s, still fading. The next two go past 0.4 s, with one frame to spare against rounding.
  Steps(3, 0.1f);
  EXPECT_TRUE(animator.IsInTransition(0));
  Steps(2, 0.1f);
  EXPECT_FALSE(animator.IsInTransition(0));
}

struct MotionRow {
  const char* name;
  bool loop;
  float animatorSpeed;
  bool apply;
  float expectedX;  // after 1 s of frames, facing +X, clip velocity 2 forward
};

class RootMotionTest : public AnimationTest, public testing::WithParamInterface<MotionRow> {};

// The clip's velocity is in the object's own space and is turned by its rotation before it moves
// the object. The start at z = 5 shows that motion is added to the position, and that none of it
// leaks into the old forward axis.
TEST_P(RootMotionTest, RootMotionMovesTheObjectAlongItsRotatedVelocity) {
  const MotionRow& row = GetParam();
  json clip = Clip(0.5f, row.loop);
  clip["rootMotion"] = {0, 0, 2};
  Load({{"name", "Walk"},
        {"layers", {{{"name", "Base"}, {"states", {{{"name", "Walk"}, {"clip", clip}}}}}}}});
  Animator& animator = Animated("Walk");
  animator.applyRootMotion = row.apply;
  animator.speed = row.animatorSpeed;
  animator.GetTransform().SetPosition({0, 0, 5});
  animator.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +X
  Steps(10, 0.1f);
  const Vec3 p = animator.GetTransform().Position();
  EXPECT_NEAR(p.x, row.expectedX, 1e-3f) << row.name;
  EXPECT_NEAR(p.z, 5.0f, 1e-3f) << row.name;
}

// Distance is velocity times playing time times animator speed. Looping over the 0.5 s clip for 1
// s gives 2 * 1 = 2, and double speed gives 4. The holding clip stops moving the object when it
// ends, so 2 * 0.5 = 1.
INSTANTIATE_TEST_SUITE_P(Cases, RootMotionTest,
                         testing::Values(MotionRow{"looping", true, 1.0f, true, 2.0f},
                                         MotionRow{"looping_double_speed", true, 2.0f, true, 4.0f},
                                         MotionRow{"holding_stops_at_clip_end", false, 1.0f, true,
                                                   1.0f},
                                         MotionRow{"not_applied", true, 1.0f, false, 0.0f}),
                         RowName<MotionRow>);

// Length is the clip's length divided by both speeds: 1.2 / 1 = 1.2, then 1.2 / 2 = 0.6 for the
// fast clip, then 1.2 / (2 * 0.5) = 1.2 with the animator slowed. No frame is stepped, so the
// controller must be bound by the first query and a changed speed must show at once.
TEST_F(AnimationTest, StateLengthIsOneCycleAtTheCurrentSpeeds) {
  json fast = Clip(1.2f, true);
  fast["speed"] = 2.0f;
  Load({{"name", "Len"},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Slow"}, {"clip", Clip(1.2f, true)}},
             {{"name", "Fast"}, {"clip", fast}}}}}}}});
  Animator& animator = Animated("Len");
  EXPECT_FLOAT_EQ(animator.GetCurrentStateLength(0), 1.2f);
  animator.Play("Fast");
  EXPECT_FLOAT_EQ(animator.GetCurrentStateLength(0), 0.6f);
  animator.speed = 0.5f;
  EXPECT_FLOAT_EQ(animator.GetCurrentStateLength(0), 1.2f);
}

// Four bad calls make two warnings, because a repeat for the same name stays silent even with
// another value. A component that sets a misspelled parameter each frame would otherwise flood the
// log.
TEST_F(AnimationTest, UnknownOrMistypedParameterWarnsOncePerName) {
  Load(FighterController());
  Animator& animator = Animated("Fighter");
  animator.SetBool("Jump", true);
  animator.SetBool("Jump", false);
  animator.SetFloat("Punch", 1.0f);  // a trigger, not a float
  animator.SetFloat("Punch", 2.0f);
  // Taken before the GetBool below, so that reading the unknown name cannot affect the count. That
  // read must simply give false.
  const std::vector<std::string> warnings = engine::Log::CapturedWarnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("no parameter \"Jump\""));
  EXPECT_THAT(warnings[1], HasSubstr("\"Punch\""));
  EXPECT_THAT(warnings[1], HasSubstr("trigger"));
  EXPECT_FALSE(animator.GetBool("Jump"));
}

TEST_F(AnimationTest, AnimatorBuiltFromTemplateDataBindsItsController) {
  Load(FighterController());
  // The types must be registered before parsing, which looks up "Animator" and its fields in
  // world.Types().
  engine::RegisterAnimationTypes(world.Types());
  std::vector<std::string> errors;
  const std::optional<engine::ObjectTemplate> hero = engine::ParseObjectTemplate(
      {{"name", "Hero"},
       {"components", {{{"type", "Animator"}, {"controllerName", "Fighter"}, {"speed", 2}}}}},
      "hero.json", "/templates/0", world.Types(), world.Layers(), errors);
  ASSERT_TRUE(hero.has_value()) << errors.front();
  engine::Object& object = world.Instantiate(*hero);
  auto* animator = object.GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
  // Idle's 1 s clip at the template's speed of 2 lasts 0.5 s, which shows that the field was set
  // from the data as well as the controller's name.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(0), 0.5f);
  EXPECT_EQ(animation.AnimatorCount(), 1u);
  // The system must forget the animator at once, with no Step in between; one left in its list
  // would be updated after its object is gone.
  world.DestroyNow(object);
  EXPECT_EQ(animation.AnimatorCount(), 0u);
}

}  // namespace
}  // namespace test
