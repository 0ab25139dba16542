/*
 * Checks when an Animator sends the events placed on its clips, and when it must stay silent. A
 * test loads a controller written as JSON, creates an animated object that registers a list of
 * event names, and steps time by hand; the recorder then holds each event sent with the number of
 * the frame that sent it, counted from 1. The expected frames follow from clip time, which is the
 * stepped time multiplied by the speeds. Later tests cover layer weight, disabling, deactivation
 * and names that nobody registered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "animation_fixture.h"

namespace test {
namespace {

using engine::Animator;
using nlohmann::json;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// One looping state of 1 s with events at a quarter and three quarters of the clip. The clip's
// speed is written into the JSON, while the animator's speed is set on the component after
// loading.
json WalkController(float clipSpeed) {
  json clip = Clip(1.0f, true, {Event("Step", 0.25f), Event("Land", 0.75f)});
  clip["speed"] = clipSpeed;
  return {{"name", "Walker"},
          {"layers", {{{"name", "Base"}, {"states", {{{"name", "Walk"}, {"clip", clip}}}}}}}};
}

struct SpeedRow {
  const char* name;
  float clipSpeed;
  float animatorSpeed;
  std::vector<FiredEvent> expected;  // frames of 0.1 s
};

class EventSpeedTest : public AnimationTest, public testing::WithParamInterface<SpeedRow> {};

// A frame (t, t + 0.1] sends the events whose times it crosses; the clip loops every 1 s of clip
// time, which the clip's and the animator's speeds both shorten.
TEST_P(EventSpeedTest, EventsFireOnceEachAtTheirTimeAndAgainOnEveryLoop) {
  const SpeedRow& row = GetParam();
  Load(WalkController(row.clipSpeed));
  Animator& animator = Animated("Walker", {"Step", "Land"});
  animator.speed = row.animatorSpeed;
  Steps(20, 0.1f);
  EXPECT_THAT(recorder->fired, ElementsAreArray(row.expected)) << row.name;
}

// At normal speed Step at 0.25 s falls in frame 3, which covers 0.2 to 0.3, and comes back a loop
// later in frame 13. The two x2 rows expect the same frames because either speed gives 0.2 s of
// clip time a frame. At half speed frame 5 ends at exactly 0.25 and sends Step, so the end of a
// frame belongs to it; the next loop's Step would need frame 25, past the 20 played.
INSTANTIATE_TEST_SUITE_P(
    Speeds, EventSpeedTest,
    testing::Values(
        SpeedRow{"normal", 1.0f, 1.0f, {{"Step", 3}, {"Land", 8}, {"Step", 13}, {"Land", 18}}},
        SpeedRow{"clip_x2",
                 2.0f,
                 1.0f,
                 {{"Step", 2},
                  {"Land", 4},
                  {"Step", 7},
                  {"Land", 9},
                  {"Step", 12},
                  {"Land", 14},
                  {"Step", 17},
                  {"Land", 19}}},
        SpeedRow{"animator_x2",
                 1.0f,
                 2.0f,
                 {{"Step", 2},
                  {"Land", 4},
                  {"Step", 7},
                  {"Land", 9},
                  {"Step", 12},
                  {"Land", 14},
                  {"Step", 17},
                  {"Land", 19}}},
        SpeedRow{"half", 1.0f, 0.5f, {{"Step", 5}, {"Land", 15}}}),
    RowName<SpeedRow>);

// Begin lies at time 0, which no later frame can cross, so the first frame has to include the
// clip's start. End lies exactly on the clip's length and is sent in frame 5; the other 15 frames
// hold the last pose and must not send it again.
TEST_F(AnimationTest, HoldingClipSendsItsStartAndEndEventsOnce) {
  Load({{"name", "Once"},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Swing"},
              {"clip", Clip(0.5f, false, {Event("Begin", 0.0f), Event("End", 0.5f)})}}}}}}}});
  Animated("Once", {"Begin", "End"});
  Steps(20, 0.1f);
  EXPECT_THAT(recorder->fired, ElementsAre(FiredEvent{"Begin", 1}, FiredEvent{"End", 5}));
}

TEST_F(AnimationTest, OneLongFrameSendsEveryCrossedEventInTimeOrderAcrossLayersAndLoops) {
  Load({{"name", "Busy"},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Spin"},
              {"clip", Clip(0.2f, true, {Event("A", 0.05f), Event("B", 0.15f)})}}}}},
          {{"name", "Upper"},
           {"states", {{{"name", "Wave"}, {"clip", Clip(0.35f, true, {Event("C", 0.12f)})}}}}}}}});
  Animator& animator = Animated("Busy", {"A", "B", "C"});
  animator.speed = 4.0f;
  // Merged by time, A falls at 0.05, 0.25, 0.45, 0.65 and 0.85, B 0.1 s after each A, and C at
  // 0.12, 0.47 and 0.82. Sending layer by layer, or loop by loop, would give another order.
  Step(0.25f);  // one frame, 1 s of animator time: five loops of Spin, almost three of Wave
  EXPECT_THAT(recorder->Names(),
              ElementsAre("A", "C", "B", "A", "B", "A", "C", "B", "A", "B", "C", "A", "B"));
}

// Layer 1, Arms, has weight 0 in the data, so a test must raise it before Wave can be sent. Its
// clip lasts 0.5 s with the event halfway, giving crossings at 0.25, 0.75 and 1.25 s.
class EventGateTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    Load({{"name", "Layered"},
          {"layers",
           {{{"name", "Base"}, {"states", {{{"name", "Idle"}, {"clip", Clip(1.0f, true)}}}}},
            {{"name", "Arms"},
             {"weight", 0},
             {"states",
              {{{"name", "Wave"}, {"clip", Clip(0.5f, true, {Event("Wave", 0.25f)})}}}}}}}});
  }
};

TEST_F(EventGateTest, LayerOfWeightZeroSendsNothingUntilWeighted) {
  Animator& animator = Animated("Layered", {"Wave"});
  Steps(10, 0.1f);
  EXPECT_THAT(recorder->fired, IsEmpty());
  // Normalized time counts loops: 1.0 s over a 0.5 s clip is 2. Two crossings went by unsent, and
  // raising the weight afterwards does not send them late.
  EXPECT_NEAR(animator.GetNormalizedTime(1), 2.0f, 1e-4f) << "a silent layer still plays";
  animator.SetLayerWeight(1, 0.5f);
  Steps(5, 0.1f);  // 1.0 .. 1.5 s: the event at 1.25 s
  EXPECT_THAT(recorder->fired, ElementsAre(FiredEvent{"Wave", 13}));
}

// Compares two ways to stop an animator. Disabling the component pauses it at 0.2 s of the 0.5 s
// clip, which is 0.4, and enabling it resumes from there. Deactivating the object resets it, and
// the weight of 1 set here falls back to the 0 from the data, so code that reactivates an object
// must set its layer weights again.
TEST_F(EventGateTest, DisabledAnimatorOrInactiveObjectNeitherAdvancesNorSends) {
  Animator& animator = Animated("Layered", {"Wave"});
  animator.SetLayerWeight(1, 1.0f);
  Steps(2, 0.1f);
  animator.SetEnabled(false);
  Steps(10, 0.1f);
  EXPECT_THAT(recorder->fired, IsEmpty());
  EXPECT_NEAR(animator.GetNormalizedTime(1), 0.4f, 1e-4f);

  animator.SetEnabled(true);  // disabling the component keeps its state
  Steps(1, 0.1f);             // 0.2 .. 0.3 s crosses the event
  EXPECT_THAT(recorder->Names(), ElementsAre("Wave"));

  animator.GetObject().SetActive(false);
  Steps(10, 0.1f);
  EXPECT_THAT(recorder->Names(), ElementsAre("Wave"));
  animator.GetObject().SetActive(true);  // deactivation rewinds: defaults again
  EXPECT_FLOAT_EQ(animator.GetNormalizedTime(1), 0.0f);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.0f);
}

// Hit is registered and Hitt is not, so only the second may be reported. The clip is spelled out
// instead of built with Clip() because the message must also name it.
TEST_F(AnimationTest, EventNameNoComponentRegisteredIsAnErrorNamingControllerStateTimeAndName) {
  Load({{"name", "Fighter"},
        {"layers",
         {{{"name", "Base"},
           {"states",
            {{{"name", "Punch"},
              {"clip",
               {{"name", "punch_left"},
                {"length_s", 0.6},
                {"events", {Event("Hit", 0.3f), Event("Hitt", 0.35f)}}}}}}}}}}});
  Animator& animator = Animated("Fighter", {"Hit"});
  Step();  // OnStart: every component has registered its events by now

  // Asserted because front() on an empty vector is undefined.
  ASSERT_EQ(animator.BindErrors().size(), 1u);
  const std::string& error = animator.BindErrors().front();
  EXPECT_THAT(error, HasSubstr("test.json"));
  EXPECT_THAT(error, HasSubstr("\"Fighter\""));
  EXPECT_THAT(error, HasSubstr("\"Punch\""));
  EXPECT_THAT(error, HasSubstr("\"punch_left\""));
  EXPECT_THAT(error, HasSubstr("0.35 s"));
  EXPECT_THAT(error, HasSubstr("\"Hitt\""));
  // The same text must appear once in the animator's list, once in the animation system's and once
  // in the log, so the problem is neither lost nor repeated.
  EXPECT_THAT(animation.BindErrors(), ElementsAre(error));
  EXPECT_THAT(engine::Log::CapturedWarnings(), ElementsAre(error));
}

}  // namespace
}  // namespace test
