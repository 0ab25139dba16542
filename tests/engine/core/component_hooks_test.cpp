// Which hooks a component is visited for: only those its type overrides (itself or through a
// base), with a private override counted, and components made from data the same as in code.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_types.h"
#include "support/world_fixture.h"

namespace {

using engine::Component;
using engine::HooksOf;

struct Counts {
  int physics = 0;
  int frame = 0;
  int late = 0;
};

class FrameOnly : public Component {
 public:
  Counts* counts = nullptr;
  void OnFrame() override { ++counts->frame; }
};

class LateFromBase : public FrameOnly {
 public:
  void OnLateFrame() override { ++counts->late; }
};

class PrivatePhysics : public Component {
 public:
  Counts* counts = nullptr;

 private:
  void OnPhysicsStep() override { ++counts->physics; }
};

class TriggerListener : public Component {
 public:
  void OnTriggerEnd(engine::Collider& /*other*/) override {}
};

class TouchWatcher : public Component {
 public:
  void OnTriggerPersist(engine::Collider& /*other*/) override {}
  void OnCollisionBegin(const engine::Collision& /*collision*/) override {}
};

class Quiet : public Component {};

static_assert(HooksOf<Quiet>() == 0);
static_assert(HooksOf<FrameOnly>() == engine::kHookFrame);
static_assert(HooksOf<LateFromBase>() == (engine::kHookFrame | engine::kHookLateFrame));
static_assert(HooksOf<PrivatePhysics>() == engine::kHookPhysicsStep);
static_assert(HooksOf<TriggerListener>() == engine::kHookTriggerEnd);
// Each contact phase on its own: a touch that goes on is delivered only where it is heard.
static_assert(HooksOf<TouchWatcher>() ==
              (engine::kHookTriggerPersist | engine::kHookCollisionBegin));

using ComponentHooks = test::WorldTest;

TEST_F(ComponentHooks, EachHookReachesTheComponentsThatOverrideIt) {
  Counts counts;
  engine::Object& object = world.CreateObject("Walker");
  object.AddComponent<Quiet>();
  object.AddComponent<FrameOnly>().counts = &counts;
  object.AddComponent<LateFromBase>().counts = &counts;
  object.AddComponent<PrivatePhysics>().counts = &counts;
  EXPECT_EQ(object.GetComponent<Quiet>()->Hooks(), 0);

  Step();  // one physics step, one frame
  EXPECT_EQ(counts.physics, 1);
  EXPECT_EQ(counts.frame, 2) << "FrameOnly and LateFromBase";
  EXPECT_EQ(counts.late, 1);

  // Removed at the end of the next frame (which it still gets whole), it leaves every list.
  world.Destroy(*object.GetComponent<LateFromBase>());
  Step();
  Step();
  EXPECT_EQ(counts.frame, 2 + 2 + 1);
  EXPECT_EQ(counts.late, 1 + 1);
  EXPECT_EQ(counts.physics, 3);
}

TEST_F(ComponentHooks, AComponentMadeFromDataKnowsItsHooksAsOneMadeInCode) {
  engine::ComponentTypes types;
  types.Register<LateFromBase>("LateFromBase");
  types.Register("Made", [] { return std::make_unique<Quiet>(); });
  EXPECT_EQ(types.Make("LateFromBase")->Hooks(), HooksOf<LateFromBase>());
  // A maker of its own gives a component the engine knows nothing about: every hook is visited.
  EXPECT_EQ(types.Make("Made")->Hooks(), engine::kAllHooks);
}

}  // namespace
