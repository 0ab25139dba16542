// One run of the game: the world with its systems, the settings store, the scene to start in, and
// the frame loop (fixed-step headless, real time in a window) that plays a script and writes
// reports.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/script.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"

namespace app {

class Session {
 public:
  explicit Session(Options options);
  ~Session();

  // Prepares the world: settings, systems, content, the first scene. Returns an exit code other
  // than 0 (with a message on stderr) when the run cannot start.
  int Start();
  // Runs the frames the options ask for. Returns the exit code.
  int Run();

  // The windowed run one frame at a time, for a loop the platform drives (a browser calls Step
  // once per animation frame; Run's own loop calls the same Step): OpenWindow (an exit code other
  // than 0 when there is no window), Step until it returns false, then FinishWindowed for the
  // exit code (screenshot and report written, window closed).
  int OpenWindow();
  bool Step();
  int FinishWindowed();

  // The run report (docs/automation.md) for the world as it stands.
  nlohmann::json Report() const;
  bool WriteReport(const std::string& file) const;

  engine::World& GetWorld() { return *world_; }
  engine::SettingsStore& Settings() { return settings_; }
  const Options& GetOptions() const { return options_; }

  // Seconds of unscaled time since the run began.
  double RunTime() const { return world_->GetTime().UnscaledTime(); }

 private:
  int RunHeadless();
  // Frames the options ask for at this frame time; -1 for no limit.
  long long FramesToRun(double frameTime) const;
  void ApplyDueActions();
  void Apply(const ScriptLine& line);
  // Moves the pointer of every drag under way to where it is at `now`; a drag whose time is up
  // releases it at its end point.
  void MoveDrags(double now);

  struct ActiveDrag {
    ScriptDrag drag;
    double start = 0.0;  // run time of its press
  };

  Options options_;
  engine::SettingsStore settings_;
  std::unique_ptr<engine::World> world_;
  std::vector<ScriptLine> script_;
  std::optional<Autoplay> autoplay_;
  std::vector<ActiveDrag> drags_;
  std::size_t nextAction_ = 0;
  bool reportFailed_ = false;
  // The windowed loop's state between steps.
  long long windowedFrame_ = 0;
  // The player's frame-rate cap, read again only when the settings store has changed.
  int frameRateCap_ = 0;
  std::uint64_t capRevision_ = ~std::uint64_t{0};
  std::chrono::steady_clock::time_point lastStep_;
};

}  // namespace app
