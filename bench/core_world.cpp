// Costs of the engine core: sleeping routines per frame, and template copies created and destroyed.
// Budgets: 10,000 sleeping routines within 0.2 ms a frame.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/world.h"

namespace {

// Serves both benchmarks: Sleep gives the first its idle routines, and Fields lets the second's
// template set `speed` by name.
class Sleeper : public engine::Component {
 public:
  float speed = 1.0f;
  void Fields(engine::FieldVisitor& f) override { f.Field("speed", speed); }
  // Never finishes: after each wait it goes back to sleep, so the number of routines stays
  // constant.
  engine::Routine Sleep() {
    for (;;)
      co_await engine::Wait(1000.0);
  }
};

void BM_SleepingRoutines(benchmark::State& state) {
  engine::World world;
  engine::Object& holder = world.CreateObject("Holder");
  auto& sleeper = holder.AddComponent<Sleeper>();
  for (int i = 0; i < state.range(0); ++i)
    sleeper.StartRoutine(sleeper.Sleep());
  // At 1/60 s a frame, a wait of 1000 s lasts about 60,000 frames, so until then the frames carry
  // sleeping routines and wake none.
  for (auto _ : state)
    world.Frame(1.0 / 60.0);
  state.counters["routines"] = static_cast<double>(world.Routines().Count());
}
BENCHMARK(BM_SleepingRoutines)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TemplateCopies(benchmark::State& state) {
  engine::World world;
  // The type must be registered before the template is parsed, because the parser is given
  // world.Types() to resolve "Sleeper".
  world.Types().Register<Sleeper>("Sleeper");
  std::vector<std::string> errors;
  const auto t =
      engine::ParseObjectTemplate(nlohmann::json::parse(R"({"name": "Ape", "tag": "Enemy",
        "components": [{"type": "Sleeper", "speed": 2}],
        "children": [{"name": "Body", "children": [{"name": "Hand.L"}, {"name": "Hand.R"}]}]})"),
                                  "bench", "/", world.Types(), world.Layers(), errors);
  const int count = static_cast<int>(state.range(0));
  // An iteration covers the whole life of the copies. Each copy is four objects (Ape, Body and two
  // hands), so 1000 copies make 4000.
  for (auto _ : state) {
    std::vector<engine::Object*> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      made.push_back(&world.Instantiate(*t, {float(i), 0, 0}, engine::kIdentity));
    }
    for (engine::Object* o : made)
      world.Destroy(*o);
    // Part of the timed work, so anything the Destroy calls leave for the next frame is paid for
    // in the same iteration.
    world.Frame(1.0 / 60.0);
  }
  state.counters["copies"] = count;
}
BENCHMARK(BM_TemplateCopies)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
