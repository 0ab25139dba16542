// The order of component calls over an object's life, checked against a recording component.

#include <gtest/gtest.h>

#include "support/recorder.h"
#include "support/world_fixture.h"

namespace {

using test::Filter;
using test::Journal;
using test::Recorder;

// The fixture brings the world and the journal; a Step without an argument lasts 0.02 s, one
// physics step.
class LifecycleTest : public test::WorldTest {};

// Physics runs once per whole 0.02 s of saved-up time, so a frame may have none or several, while
// the frame and late steps come once per frame.
TEST_F(LifecycleTest, FullLifeInFrameOrder) {
  engine::Object& object = world.CreateObject("A");
  object.AddComponent<Recorder>(&journal, "a");
  EXPECT_EQ(journal, (Journal{"a.create", "a.enable"})) << "create and enable run at once";

  Step(0.02);  // one physics step
  EXPECT_EQ(journal,
            (Journal{"a.create", "a.enable", "a.start", "a.physics", "a.frame", "a.late"}));

  journal.clear();
  Step(0.01);  // less than a physics step: no physics this frame
  EXPECT_EQ(journal, (Journal{"a.frame", "a.late"}));
  journal.clear();
  Step(0.03);  // carries the remainder: 0.04 s in all, two steps
  EXPECT_EQ(journal, (Journal{"a.physics", "a.physics", "a.frame", "a.late"}));

  journal.clear();
  object.SetActive(false);
  Step();
  object.SetActive(true);
  Step();
  EXPECT_EQ(journal, (Journal{"a.disable", "a.enable", "a.physics", "a.frame", "a.late"}))
      << "reactivation enables again and never starts again";

  journal.clear();
  world.Destroy(object);
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  // The object still gets this frame whole; disable comes before destroy.
  Step();
  EXPECT_EQ(journal, (Journal{"a.physics", "a.frame", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStepsAndStartsWhenFirstEnabled) {
  engine::Object& object = world.CreateObject("A");
  auto& recorder = object.AddComponent<Recorder>(&journal, "a");
  // Create and enable ran inside AddComponent, so disabling comes too late to stop them; only the
  // start is held back until a frame finds the component enabled.
  recorder.SetEnabled(false);
  Step();
  EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.disable"}));
  journal.clear();
  recorder.SetEnabled(true);
  Step();
  EXPECT_EQ(journal, (Journal{"a.enable", "a.start", "a.physics", "a.frame", "a.late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivation) {
  engine::Object& parent = world.CreateObject("Parent");
  parent.SetActive(false);
  engine::Object& child = world.CreateObject("Child", &parent);
  child.AddComponent<Recorder>(&journal, "c");
  Step();
  EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive parent";
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());

  parent.SetActive(true);
  // Create and enable run inside SetActive, before the next frame, for the child too, whose own
  // flag was true all along.
  EXPECT_EQ(journal, (Journal{"c.create", "c.enable"}));
  Step();
  EXPECT_EQ(Filter(journal, "c.start").size(), 1u);
}

// An object created in another component's frame step: the creator's set-up calls come before the
// new object's start, and it starts before its first step.
class Spawner : public engine::Component {
 public:
  explicit Spawner(Journal* journal) : journal_(journal) {}
  // Creates its object once. The new component is started later in the same frame, after this
  // method returns, which leaves the creator time to set it up.
  void OnFrame() override {
    if (spawned_) return;
    spawned_ = true;
    engine::Object& made = GetWorld().CreateObject("Made");
    auto& recorder = made.AddComponent<Recorder>(journal_, "m");
    recorder.Note("setup-call");
  }

 private:
  // Borrowed: the test's journal has to outlive the component.
  Journal* journal_;
  bool spawned_ = false;
};

TEST_F(LifecycleTest, CreatedDuringFrameStartsAfterSetupAndBeforeFirstStep) {
  world.CreateObject("Spawner").AddComponent<Spawner>(&journal);
  Step();
  EXPECT_EQ(journal, (Journal{"m.create", "m.enable", "m.setup-call", "m.start", "m.late"}))
      << "it missed this frame's frame step but joins the late step after starting";
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"m.physics", "m.frame", "m.late"}));
}

TEST_F(LifecycleTest, DestroyedObjectLeavesStaleHandlesAndItsChildrenGoToo) {
  engine::Object& parent = world.CreateObject("Parent");
  engine::Object& child = world.CreateObject("Child", &parent);
  child.AddComponent<Recorder>(&journal, "c");
  engine::Handle<engine::Object> parentHandle(&parent);
  engine::Handle<engine::Object> childHandle(&child);
  engine::Handle<Recorder> recorderHandle(child.GetComponent<Recorder>());

  // Two steps reach 0.04 s, short of 0.05; the third reaches 0.06 and ends the parent. The child's
  // component must be destroyed once, not once for itself and once for its parent.
  world.Destroy(parent, 0.05f);
  Steps(2);
  EXPECT_TRUE(parentHandle) << "a delayed destruction waits for its game time";
  Step();
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_EQ(Filter(journal, "c.destroy").size(), 1u);

  // A slot reused by a new object never answers to the old handle.
  engine::Object& fresh = world.CreateObject("Fresh");
  EXPECT_FALSE(parentHandle);
  EXPECT_EQ(engine::Handle<engine::Object>(&fresh).Get(), &fresh);
}

TEST_F(LifecycleTest, DelayedDestructionStandsStillAtTimeScaleZero) {
  engine::Object& object = world.CreateObject("A");
  engine::Handle<engine::Object> handle(&object);
  world.Destroy(object, 0.1f);
  world.GetTime().SetTimeScale(0.0f);
  Steps(20);
  EXPECT_TRUE(handle);
  world.GetTime().SetTimeScale(1.0f);
  // Only these steps count: 5 * 0.02 = 0.1 s is the due time, and the sixth keeps the check off
  // that exact boundary.
  Steps(6);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, RemovedComponentGoesAtFrameEndAndAFreshOneCanBeAdded) {
  engine::Object& object = world.CreateObject("A");
  auto& first = object.AddComponent<Recorder>(&journal, "first");
  Step();
  // From here the reference is good only until the next Step, which destroys the component;
  // lookups stop finding it at once.
  world.Destroy(first);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr) << "a removed component is no longer found";
  Step();
  EXPECT_EQ(Filter(journal, "first.destroy").size(), 1u);
  object.AddComponent<Recorder>(&journal, "second");
  Step();
  EXPECT_EQ(Filter(journal, "second.start").size(), 1u);
  EXPECT_NE(object.GetComponent<Recorder>(), nullptr);
}

class SelfDestroyer : public engine::Component {
 public:
  void OnFrame() override {
    ++frames;
    // Were destruction immediate, the second GetObject() would run on a component already gone.
    GetWorld().Destroy(GetObject());
    GetWorld().Destroy(GetObject());  // twice is harmless
  }
  int frames = 0;
};

TEST_F(LifecycleTest, DestroyingSelfDuringFrameIsDeferred) {
  engine::Object& object = world.CreateObject("A");
  auto& destroyer = object.AddComponent<SelfDestroyer>();
  // A handle, because the reference is dangling once the step is over.
  engine::Handle<SelfDestroyer> handle(&destroyer);
  Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, KeptObjectSurvivesSceneSwitchOthersDoNot) {
  world.Scenes().SetBuildList({{"One", nullptr}, {"Two", nullptr}});
  engine::Object& kept = world.CreateObject("Kept");
  world.KeepAcrossLoads(kept);
  engine::Object& plain = world.CreateObject("Plain");
  engine::Handle<engine::Object> keptHandle(&kept), plainHandle(&plain);
  // The switch is complete when LoadScene returns, with no Step needed. The reference to plain
  // must not be used any more, so handles tell which object survived. The build index is the place
  // in the list, from 0.
  ASSERT_TRUE(world.Scenes().LoadScene("Two"));
  EXPECT_TRUE(keptHandle);
  EXPECT_FALSE(plainHandle);
  EXPECT_EQ(world.Scenes().ActiveScene().name, "Two");
  EXPECT_EQ(world.Scenes().ActiveScene().buildIndex, 1);
}

// Searches pass over inactive objects unless the last argument is true; Beta shares the tag but is
// inactive, so only Alpha is counted.
TEST_F(LifecycleTest, FindsByTagNameAndTypeSkippingInactive) {
  engine::Object& a = world.CreateObject("Alpha");
  a.SetTag("Enemy");
  a.AddComponent<Recorder>();
  engine::Object& b = world.CreateObject("Beta");
  b.SetTag("Enemy");
  b.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Enemy"), &a);
  EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 1u);
  EXPECT_EQ(world.FindByName("Beta"), nullptr);
  EXPECT_EQ(world.FindByName("Beta", true), &b);
  EXPECT_EQ(world.FindComponent<Recorder>(), a.GetComponent<Recorder>());
  a.SetActive(false);
  EXPECT_EQ(world.FindComponent<Recorder>(), nullptr);
  EXPECT_NE(world.FindComponent<Recorder>(true), nullptr);
}

}  // namespace

namespace {

// The whole frame, components and systems together, as docs/frame_order.md writes it down.
class RecordingSystem : public engine::System {
 public:
  explicit RecordingSystem(Journal* journal) : journal_(journal) {}
  void OnSimulate(float) override { journal_->push_back("sys.simulate"); }
  void OnFrameUpdate(float) override { journal_->push_back("sys.update"); }
  void OnDraw() override { journal_->push_back("sys.draw"); }

 private:
  Journal* journal_;
};

class RoutineRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  // The base call must stay, or the start would go unrecorded.
  void OnStart() override {
    Recorder::OnStart();
    StartRoutine(Loop());
  }
  // Waits before its first note, so starting the routine adds nothing to the journal. It has no
  // end of its own and stops with its component.
  engine::Routine Loop() {
    for (;;) {
      co_await engine::NextFrame();
      Note("routine");
    }
  }
};

TEST_F(LifecycleTest, OneFrameInDocumentedOrder) {
  world.AddSystem<RecordingSystem>(&journal);
  engine::Object& object = world.CreateObject("A");
  object.AddComponent<RoutineRecorder>(&journal, "a");
  Step(0.02);
  journal.clear();
  world.Destroy(object, 0.05f);  // due at the end of the next-but-one frame
  // 0.04 s holds two physics steps, each followed by the systems' simulate call. Destruction is
  // due at 0.05 s, so the object outlasts this frame; the next one, at 0.06 s, removes it after
  // the late step and before drawing.
  Step(0.04);
  EXPECT_EQ(journal, (Journal{"a.physics", "sys.simulate", "a.physics", "sys.simulate", "a.frame",
                              "a.routine", "sys.update", "a.late", "sys.draw"}));
  journal.clear();
  Step(0.02);
  EXPECT_EQ(journal, (Journal{"a.physics", "sys.simulate", "a.frame", "a.routine", "sys.update",
                              "a.late", "a.disable", "a.destroy", "sys.draw"}));
}

}  // namespace

namespace {

class ActivityProbe : public engine::Component {
 public:
  void OnDisable() override { activeDuringDisable = GetObject().ActiveInHierarchy(); }
  // Starts true so that the test also fails if OnDisable is not called.
  bool activeDuringDisable = true;
};

// The object's state is settled before the hook runs, also when it is the parent that is switched
// off.
TEST_F(LifecycleTest, DisableSeesTheObjectAlreadyInactive) {
  engine::Object& parent = world.CreateObject("P");
  auto& probe = world.CreateObject("C", &parent).AddComponent<ActivityProbe>();
  parent.SetActive(false);
  EXPECT_FALSE(probe.activeDuringDisable);
}

}  // namespace
