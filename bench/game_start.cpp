// Headless start-up, as a player's launch or a test's run pays it: process start to the first
// frame of the main menu, and to the first frame of a level (the gameplay scene built, its
// navigation mesh found in the cache: warm, as every run after the first). Each run starts the
// real binary with its own settings and cache folders.
//
// BM_HeadlessStart: per iteration one start of each; `menu_ms` and `level_ms` are medians, and
// `level_over_menu` their ratio. Budget: a level's start at most 1.5 times the menu's.
// Wall time suffers from a busy machine; instruction counts (bench/README.md) do not.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/game_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the binary with `args`, its output discarded; the wall time in ms, or -1 on failure.
double RunMs(std::vector<std::string> args) {
  args.insert(args.begin(), FORMSHIFT_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    waitpid(pid, &status, 0);
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1.0;
}

void BM_HeadlessStart(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("formshift-start-" + std::to_string(getpid()));
  fs::remove_all(dir);
  setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  const std::vector<std::string> menu{"--headless", "--settings-dir", (dir / "menu").string(),
                                      "--scene",    "MainMenu",       "--frames",
                                      "1"};
  const std::vector<std::string> level{"--headless",
                                       "--settings-dir",
                                       (dir / "level").string(),
                                       "--mission",
                                       "1",
                                       "--level",
                                       "1",
                                       "--frames",
                                       "1"};
  if (RunMs(level) < 0.0) {  // the first run bakes the mesh into the cache
    state.SkipWithError("formshift did not run");
    return;
  }
  bench::FrameTimes menuTimes;
  bench::FrameTimes levelTimes;
  for (auto _ : state) {
    menuTimes.ms.push_back(RunMs(menu));
    levelTimes.ms.push_back(RunMs(level));
    state.SetIterationTime(levelTimes.ms.back() / 1000.0);
  }
  unsetenv("XDG_CACHE_HOME");
  fs::remove_all(dir);
  state.counters["menu_ms"] = menuTimes.Median();
  state.counters["level_ms"] = levelTimes.Median();
  state.counters["level_over_menu"] = levelTimes.Median() / menuTimes.Median();
}
BENCHMARK(BM_HeadlessStart)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
