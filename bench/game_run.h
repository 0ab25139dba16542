// The game as its headless runner plays it, for benchmarks: a session at a level with its own
// settings folder, played by the autoplay (as `formshift --headless --autoplay` does), one 1/60 s
// frame at a time, with each frame timed in CPU time.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/session.h"
#include "engine/platform/log.h"

namespace bench {

// Frame times in milliseconds.
struct FrameTimes {
  std::vector<double> ms;

  // The value below which `share` (0..1) of the frames lie.
  double Percentile(double share) const {
    if (ms.empty()) return 0.0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto index = static_cast<std::size_t>(
        std::min<double>(static_cast<double>(sorted.size() - 1),
                         std::floor(share * static_cast<double>(sorted.size()))));
    return sorted[index];
  }
  double Median() const { return Percentile(0.5); }
  void Add(const FrameTimes& other) { ms.insert(ms.end(), other.ms.begin(), other.ms.end()); }
};

class GameRun {
 public:
  GameRun(int mission, int level)
      : dir_(std::filesystem::temp_directory_path() /
             ("formshift-bench-" + std::to_string(::getpid()) + "-" + std::to_string(level))) {
    std::filesystem::remove_all(dir_);
    app::Options options;
    options.headless = true;
    options.mission = mission;
    options.level = level;
    options.seed = 1;
    options.settingsDir = dir_.string();
    session_ = std::make_unique<app::Session>(options);
    started_ = session_->Start() == 0;
  }
  ~GameRun() {
    session_.reset();
    std::filesystem::remove_all(dir_);
    engine::Log::SetQuiet(false);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool Started() const { return started_; }
  app::Session& Session() { return *session_; }
  engine::World& World() { return session_->GetWorld(); }

  // One frame as the runner plays it: the autoplay's input, then the world's frame.
  void Frame() {
    autoplay_.Act(World());
    World().Frame(kFrameTime);
  }
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrameTime + 0.5); ++i)
      Frame();
  }
  // Each frame's time on this thread's CPU: what the frame costs, without the time the thread
  // waited for a core (others build on the same machine).
  FrameTimes Measure(int frames) {
    FrameTimes times;
    times.ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      const double start = ThreadCpuMs();
      MeasuredFrame();
      times.ms.push_back(ThreadCpuMs() - start);
    }
    return times;
  }
  // Out of line, so an instruction count can be limited to the measured frames, and within them
  // to the world's frame without the autoplay's input (bench/library_share).
  [[gnu::noinline]] void MeasuredFrame() {
    autoplay_.Act(World());
    MeasuredWorldFrame();
  }
  [[gnu::noinline]] void MeasuredWorldFrame() { World().Frame(kFrameTime); }
  static double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
  }

  static constexpr double kFrameTime = 1.0 / 60.0;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<app::Session> session_;
  app::Autoplay autoplay_;
  bool started_ = false;
};

}  // namespace bench
