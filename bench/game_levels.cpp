// The shipped levels, each played by the autoplay as `formshift --headless --autoplay` plays it:
// the simulation's frame (physics, navigation, animation, the game's components and routines;
// headless, nothing drawn).
//
// BM_LevelFrame/level:N: after a lead-in of 15 s (the load, the intro tour, the mission message
// confirmed), 1,200 frames (20 s of play) timed one by one: `median_ms`, `p99_ms`.
// BM_AllLevels: the same figures over the frames of all ten levels (run after the levels).
// Budget: the median frame across the ten levels at most 0.1 ms; the game's own code at most 20%
// of a level-10 frame (bench/library_share gives the share from instruction counts).

#include <benchmark/benchmark.h>

#include "bench/game_run.h"

namespace {

constexpr double kLeadInSeconds = 15.0;
constexpr int kMeasuredFrames = 1200;

bench::FrameTimes& AllLevels() {
  static bench::FrameTimes times;
  return times;
}

void Report(benchmark::State& state, const bench::FrameTimes& times) {
  state.counters["median_ms"] = times.Median();
  state.counters["p99_ms"] = times.Percentile(0.99);
  state.counters["frames"] = static_cast<double>(times.ms.size());
}

void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  bench::FrameTimes times;
  for (auto _ : state) {
    bench::GameRun run(level <= 5 ? 1 : 2, level);
    if (!run.Started()) {
      state.SkipWithError("the game did not start");
      return;
    }
    run.Seconds(kLeadInSeconds);
    times = run.Measure(kMeasuredFrames);
    double total = 0.0;
    for (double ms : times.ms)
      total += ms;
    state.SetIterationTime(total / 1000.0 / kMeasuredFrames);
  }
  AllLevels().Add(times);
  Report(state, times);
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("level")
    ->DenseRange(1, 10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AllLevels(benchmark::State& state) {
  for (auto _ : state) {
    state.SetIterationTime(AllLevels().Median() / 1000.0);
  }
  Report(state, AllLevels());
}
BENCHMARK(BM_AllLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
