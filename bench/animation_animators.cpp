// Cost of stepping animators: a crowd of characters each playing a two-layer controller with
// looping locomotion, parameter-driven transitions, cross-fades, events and root motion.
// Read against the frame budget: 250 agents' animation should take a small part of 1 ms.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace {

// The base layer switches on Speed around 0.5, so the values 0 and 1 set by BM_AnimatorsFrame
// select Idle and Walk, each change with a 0.2 s cross-fade. The arms layer enters Punch from any
// state on the trigger and goes back to Rest by exit time, with no parameter involved. The
// controller's name must match the controllerName given to the animators.
const char* const kController = R"({
  "name": "Walker",
  "parameters": [ { "name": "Speed", "type": "float" }, { "name": "Punch", "type": "trigger" } ],
  "layers": [
    { "name": "Base",
      "states": [
        { "name": "Idle", "clip": { "length_s": 1.2, "loop": true } },
        { "name": "Walk", "clip": { "length_s": 0.8, "loop": true, "rootMotion": [0, 0, 1.5],
            "events": [ { "name": "Step", "time_s": 0.2 }, { "name": "Step", "time_s": 0.6 } ] } } ],
      "transitions": [
        { "from": "Idle", "to": "Walk", "duration_s": 0.2,
          "conditions": [ { "parameter": "Speed", "mode": "greater", "threshold": 0.5 } ] },
        { "from": "Walk", "to": "Idle", "duration_s": 0.2,
          "conditions": [ { "parameter": "Speed", "mode": "less", "threshold": 0.5 } ] } ] },
    { "name": "Arms", "weight": 1,
      "states": [
        { "name": "Rest", "clip": { "length_s": 1, "loop": true } },
        { "name": "Punch", "clip": { "length_s": 0.4,
            "events": [ { "name": "Hit", "time_s": 0.2 } ] } } ],
      "transitions": [
        { "from": "Any", "to": "Punch", "conditions": [ { "parameter": "Punch", "mode": "if" } ] },
        { "from": "Punch", "to": "Rest", "hasExitTime": true, "duration_s": 0.1 } ] } ]
})";

// Receives the clips' events. The names registered must equal those in the controller, and a
// handler only bumps a counter, so the cost measured is mostly the engine's delivery.
class Walker : public engine::Component {
 public:
  void OnCreate() override {
    RegisterEvent("Step", [this] { ++steps; });
    RegisterEvent("Hit", [this] { ++hits; });
  }
  int steps = 0;
  int hits = 0;
};

void BM_AnimatorsFrame(benchmark::State& state) {
  engine::World world;
  auto& animation = world.AddSystem<engine::AnimationSystem>();
  animation.Library().Load(nlohmann::json::parse(kController), "bench");
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    engine::Object& object = world.CreateObject("Agent");
    auto& animator = object.AddComponent<engine::Animator>();
    animator.controllerName = "Walker";
    animator.applyRootMotion = true;
    object.AddComponent<Walker>();
    animators.push_back(&animator);
  }
  // One frame is run outside the timed loop, so the work of a first frame stays out of the
  // figures.
  world.Frame(1.0f / 60.0f);
  uint64_t frame = 0;
  for (auto _ : state) {
    // Every agent changes its mind now and then, staggered so each frame has some transitions.
    for (std::size_t i = 0; i < animators.size(); ++i) {
      // For agent 0, Speed is set to 0 at frame 0, to 1 at frame 90 and back to 0 at frame 180.
      // Adding the agent's index spreads the changes: with 250 agents, 2 or 3 of them get a new
      // value in each frame.
      if ((frame + i) % 90 == 0)
        animators[i]->SetFloat("Speed", ((frame + i) / 90) % 2 ? 1.0f : 0.0f);
      // The different period keeps punches from always falling together with speed changes.
      if ((frame + i) % 120 == 0) animators[i]->SetTrigger("Punch");
    }
    world.Frame(1.0f / 60.0f);
    ++frame;
  }
  // Taken from the system rather than from the argument, so the output shows how many animators it
  // really holds.
  state.counters["animators"] = static_cast<double>(animation.AnimatorCount());
}
BENCHMARK(BM_AnimatorsFrame)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
