// Waiting routines: first step at once, waits in game time, ending with their owner.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::Wait;

// Routines that write their progress to log, so the tests can check what ran and in which order.
class Waiter : public engine::Component {
 public:
  std::vector<std::string> log;

  // The label is taken by value: the coroutine keeps its own copy across the wait, where a
  // reference to the caller's temporary would dangle.
  Routine WaitThenNote(double seconds, std::string label) {
    log.push_back(label + ":begin");
    co_await Wait(seconds);
    log.push_back(label + ":end@" + std::to_string(GetWorld().GetTime().FrameCount()));
  }
  // Ticks before it waits, so starting gives one tick at once and n frames give n + 1.
  Routine EveryFrame() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Outer() {
    log.push_back("outer:begin");
    co_await WaitThenNote(0.04, "inner");
    log.push_back("outer:end");
  }
  Routine StopsItself() {
    log.push_back("self:begin");
    co_await NextFrame();
    StopAllRoutines();
    log.push_back("self:after-stop");  // still runs: the stop takes effect at the next wait
    co_await NextFrame();
    log.push_back("self:never");
  }
};

class RoutineTest : public test::WorldTest {
 protected:
  // Initialized after the base fixture, whose world it needs.
  Waiter& waiter = world.CreateObject("W").AddComponent<Waiter>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitResumesInGameTime) {
  waiter.StartRoutine(waiter.WaitThenNote(0.1, "a"));
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"a:begin"}));
  Steps(4);  // 0.08 s
  EXPECT_EQ(waiter.log.size(), 1u);
  Step();  // 0.10 s: frame 5
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"a:begin", "a:end@5"}));
}

TEST_F(RoutineTest, WaitZeroContinuesOnTheNextFrame) {
  Step();
  // Started when one frame has passed, it ends in frame 2: even a wait of zero gives up the
  // current turn.
  waiter.StartRoutine(waiter.WaitThenNote(0.0, "z"));
  EXPECT_EQ(waiter.log.size(), 1u);
  Step();
  EXPECT_EQ(waiter.log.back(), "z:end@2");
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroButFramesGoOn) {
  waiter.StartRoutine(waiter.WaitThenNote(0.05, "p"));
  waiter.StartRoutine(waiter.EveryFrame());
  world.GetTime().SetTimeScale(0.0f);
  Steps(50);
  EXPECT_EQ(std::count(waiter.log.begin(), waiter.log.end(), "p:begin"), 1);
  EXPECT_EQ(waiter.log.back(), "tick") << "a next-frame wait does not depend on the time scale";
  EXPECT_EQ(std::count(waiter.log.begin(), waiter.log.end(), "tick"), 51);
  world.GetTime().SetTimeScale(0.5f);
  Steps(5);  // 0.05 s of game time
  // Fifty frames at scale 0 add no game time; five at half speed add 5 * 0.01 = 0.05 s, so the
  // wait ends in frame 55.
  EXPECT_NE(std::find(waiter.log.begin(), waiter.log.end(), "p:end@55"), waiter.log.end());
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReactivationDoesNotRestartThem) {
  waiter.StartRoutine(waiter.EveryFrame());
  waiter.StartRoutine(waiter.WaitThenNote(0.04, "d"));
  Step();
  waiter.GetObject().SetActive(false);
  waiter.GetObject().SetActive(true);
  const auto before = waiter.log;
  Steps(5);
  EXPECT_EQ(waiter.log, before);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

// Unlike deactivating the object, this stops no routine: one tick at the start and one per frame.
TEST_F(RoutineTest, DisablingTheComponentLetsItsRoutinesGoOn) {
  waiter.StartRoutine(waiter.EveryFrame());
  waiter.SetEnabled(false);
  Steps(2);
  EXPECT_EQ(std::count(waiter.log.begin(), waiter.log.end(), "tick"), 3);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
  waiter.GetObject().SetActive(false);
  // Id 0 means nothing was started. The log stays empty because calling a routine only creates it;
  // its first step is StartRoutine's work.
  EXPECT_EQ(waiter.StartRoutine(waiter.WaitThenNote(0.0, "x")), 0u);
  EXPECT_TRUE(waiter.log.empty());
}

TEST_F(RoutineTest, DestructionEndsRoutines) {
  waiter.StartRoutine(waiter.EveryFrame());
  world.Destroy(waiter.GetObject());
  Step();
  EXPECT_EQ(world.Routines().Count(), 0u);
  Steps(2);  // must not resume into the destroyed component (the sanitizer build would catch it)
}

TEST_F(RoutineTest, StopByIdAndStopFromInside) {
  const engine::RoutineId ticking = waiter.StartRoutine(waiter.EveryFrame());
  Step();
  waiter.StopRoutine(ticking);
  Steps(3);
  // One tick at the start and one from the single step before the stop.
  EXPECT_EQ(std::count(waiter.log.begin(), waiter.log.end(), "tick"), 2);

  waiter.log.clear();
  waiter.StartRoutine(waiter.StopsItself());
  Steps(3);
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"self:begin", "self:after-stop"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  waiter.StartRoutine(waiter.Outer());
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"outer:begin", "inner:begin"}));
  Steps(2);
  ASSERT_GE(waiter.log.size(), 3u);
  // 0.04 s is two steps. The outer routine is checked two frames later, so the test does not fix
  // the frame in which it goes on.
  EXPECT_EQ(waiter.log[2], "inner:end@2");
  Steps(2);
  EXPECT_EQ(waiter.log.back(), "outer:end");
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  bool ready = false;
  int resumed = 0;
  // The closure must stay alive as long as the coroutine: captures live in it, not in the
  // coroutine's frame, so calling a temporary lambda here would leave them dangling.
  auto routine = [&]() -> Routine {
    co_await engine::WaitUntil([&] { return ready; });
    ++resumed;
  };
  waiter.StartRoutine(routine());
  Steps(3);
  EXPECT_EQ(resumed, 0);
  ready = true;
  Step();
  EXPECT_EQ(resumed, 1);
}

}  // namespace
