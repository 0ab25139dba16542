/*
 * Runs the game from options to exit code. Start wires settings, systems, content and the first
 * scene into the world, and must succeed before Run. Both loops then repeat the same pair of
 * steps: ApplyDueActions feeds autoplay, script and drag input, and World::Frame advances the time
 * that decides which script lines are due next. Headless frames have a fixed length, while
 * windowed ones use measured time unless a frame time is given. Failed writes during the run are
 * remembered in reportFailed_ and turn into exit code 2 only at the end.
 */
#include "app/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/platform_services.h"
#include "engine/input/input_system.h"
#include "engine/navigation/nav_mesh_cache.h"
#include "engine/platform/file_reader.h"
#include "engine/platform/log.h"
#include "engine/platform/system_locale.h"
#include "engine/platform/user_dirs.h"
#include "engine/platform/utf8.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/core/player_settings.h"
#include "game/core/settings_keys.h"
#include "scenes/build_list.h"
#include "scenes/data_dir.h"
#include "scenes/systems.h"

namespace app {
namespace {

// A headless run without --seconds or --frames.
constexpr double kDefaultHeadlessSeconds = 10.0;
// Scripts are a few lines of typed actions; anything larger is not one.
constexpr std::size_t kScriptSizeLimit = 1 << 20;

}  // namespace

Session::Session(Options options)
    : options_(std::move(options)), world_(std::make_unique<engine::World>()) {}

Session::~Session() {
  world_.reset();  // components may still write settings while they go
}

int Session::Start() {
  engine::Log::SetQuiet(options_.headless);
  const std::filesystem::path settingsDir = options_.settingsDir
                                                ? std::filesystem::path(*options_.settingsDir)
                                                : engine::UserDataDir("formshift");
  settings_.SetKeyRules(game::StoredKeyRules());
  // An empty directory never reaches Open. Either way the run goes on, since a missing settings
  // folder is only worth a warning.
  if (settingsDir.empty() || !settings_.Open(settingsDir)) {
    engine::Log::Warning("Settings are kept in memory only for this run");
  }
  world_->SetSettings(&settings_);
  // Baked navigation meshes are kept between runs ($XDG_CACHE_HOME/formshift); without a home
  // folder they are kept for this run only.
  engine::NavMeshCache::Process().SetDirectory(engine::UserCacheDir("formshift"));
  // Without a seed option the generator still gets a fixed seed, 1, so plain runs start from the
  // same random state.
  world_->GetRandom().Seed(options_.seed.value_or(1));

  // The script is read and parsed before any system is installed, so an unreadable file or a bad
  // line ends the run with code 2 before content is loaded.
  if (options_.scriptFile) {
    const engine::FileRead read = engine::ReadSmallFile(*options_.scriptFile, kScriptSizeLimit);
    if (read.outcome != engine::FileRead::Read) {
      std::cerr << "formshift: cannot read the script \""
                << engine::ToValidUtf8(*options_.scriptFile) << "\""
                << (read.problem.empty() ? std::string(" (no such file)")
                                         : " (" + read.problem + ")")
                << "\n";
      return 2;
    }
    std::string error;
    auto script = ParseScript(read.bytes, *options_.scriptFile, error);
    if (!script) {
      std::cerr << "formshift: " << error << "\n";
      return 2;
    }
    script_ = std::move(*script);
  }

  scenes::InstallSystems(*world_, {.headless = options_.headless});
  if (auto* platform = world_->GetSystem<engine::PlatformServices>()) {
    platform->App().SetLocale(engine::SystemLocale());
    // Same seed, same script, same report: an answer from the network lands in the frame after
    // its request, not whenever the machine gets to it.
    platform->SetSettleRequests(options_.headless);
  }
  // The listener captures `this`, so it must not be called after the session is gone; the session
  // owns the world and resets it in its destructor. The platform services are looked up at each
  // call and may be absent.
  if (auto* render = world_->GetSystem<engine::RenderSystem>()) {
    // The window's focus is the application's foreground state (a browser build reports its
    // tab's visibility to the same place).
    render->SetFocusListener([this](bool focused) {
      if (auto* platform = world_->GetSystem<engine::PlatformServices>()) {
        platform->App().SetForeground(focused);
      }
    });
  }
  const std::vector<std::string> problems = scenes::RegisterContent(*world_);
  if (!problems.empty()) {
    for (const std::string& p : problems)
      std::cerr << "formshift: " << p << "\n";
    return 1;
  }
  world_->Scenes().SetBuildList(scenes::BuildList());

  int startScene = 0;
  // A mission needs its level set as well, because options_.level is read here without a check.
  // The settings must be stored before LoadScene below, so that the scene finds them.
  if (options_.mission) {
    // As the menu does: the level-selection screen creates the unlock count, the buttons store the
    // mission and the level.
    if (!settings_.HasKey("UnLocked")) settings_.SetInt("UnLocked", 1);
    settings_.SetInt("MISSION", *options_.mission);
    settings_.SetInt(*options_.mission == 1 ? "M1_LEVEL" : "M2_LEVEL", *options_.level);
    startScene = world_->Scenes().IndexOf(scenes::kGameplayScene);
  }
  // A scene option overrides the start scene chosen for a mission, but the mission's settings stay
  // stored.
  if (options_.scene) {
    const std::string& s = *options_.scene;
    const bool isIndex = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    // Text made only of digits is an index, anything else a name. The length limit keeps std::stoi
    // within range: "12" becomes 12, while "12345" becomes -1 and is refused below like an unknown
    // scene.
    startScene = isIndex ? (s.size() < 4 ? std::stoi(s) : -1) : world_->Scenes().IndexOf(s);
    if (startScene < 0 || startScene >= world_->Scenes().SceneCount()) {
      std::cerr << "formshift: no scene \"" << s << "\" in the build list (";
      for (int i = 0; i < world_->Scenes().SceneCount(); ++i) {
        std::cerr << (i ? ", " : "") << i << " " << world_->Scenes().NameOf(i);
      }
      std::cerr << ")\n";
      return 2;
    }
  }
  world_->Scenes().LoadScene(startScene);
  if (options_.autoplay) autoplay_.emplace(options_.humanPlayer);
  return 0;
}

int Session::Run() {
  if (options_.headless) return RunHeadless();
  if (const int code = OpenWindow(); code != 0) return code;
  while (Step()) {
  }
  return FinishWindowed();
}

// A frame count wins over seconds. Seconds are rounded up to whole frames: 1 s at 0.03 s a frame
// is 33.3, so 34 frames. The small subtraction keeps a quotient that lands a hair above a whole
// number, such as 30.000000000000004, from costing an extra frame.
long long Session::FramesToRun(double frameTime) const {
  if (options_.frames) return *options_.frames;
  if (!options_.seconds) return -1;
  return static_cast<long long>(std::ceil(*options_.seconds / frameTime - 1e-9));
}

int Session::OpenWindow() {
  auto* render = world_->GetSystem<engine::RenderSystem>();
  engine::RenderOptions window;
  // Fullscreen and size are passed on only when the options give them; otherwise the RenderOptions
  // defaults stand. A width without a height, or the reverse, is ignored.
  if (options_.fullscreen) window.fullscreen = *options_.fullscreen;
  if (options_.windowWidth && options_.windowHeight) {
    window.width = *options_.windowWidth;
    window.height = *options_.windowHeight;
  }
  window.iconPath = (std::filesystem::path(scenes::DataDir()) / "icons" / "formshift.png").string();
  if (render == nullptr || !render->Open(window)) {
    std::cerr << "formshift: cannot open a window (is there a display?); try --headless\n";
    return 1;
  }
  windowedFrame_ = 0;
  // The clock starts once the window is open, so the time spent loading and opening does not count
  // towards the first frame.
  lastStep_ = std::chrono::steady_clock::now();
  return 0;
}

// Tests the limits before it does any work, so a limit of 0 frames draws none. It uses the render
// system without a null check and therefore relies on OpenWindow having returned 0.
bool Session::Step() {
  // --seconds counts game time as in a headless run, however fast the window draws.
  if (options_.frames && windowedFrame_ >= *options_.frames) return false;
  // The tolerance absorbs rounding in the summed frame times; without it a total just short of the
  // limit would bring one more frame.
  if (options_.seconds && RunTime() + 1e-9 >= *options_.seconds) return false;
  auto* render = world_->GetSystem<engine::RenderSystem>();
  if (!render->PumpEvents()) return false;
  auto* platform = world_->GetSystem<engine::PlatformServices>();
  if (platform != nullptr && platform->App().QuitRequested()) return false;
  const auto now = std::chrono::steady_clock::now();
  // Measured from the start of the previous step, so it includes that step's work and its
  // frame-cap wait.
  const double real = std::chrono::duration<double>(now - lastStep_).count();
  lastStep_ = now;
  ApplyDueActions();
  world_->Frame(options_.frameTime.value_or(real));
  ++windowedFrame_;
#ifndef __EMSCRIPTEN__
  // The player's frame-rate cap: wait out the rest of the frame's share of a second. (The browser
  // paces its animation frames itself.)
  if (settings_.Revision() != capRevision_) {
    capRevision_ = settings_.Revision();
    frameRateCap_ = game::PlayerSettings::Read(settings_).frameRateCap;
  }
  // The wait counts from `now`, taken before the frame's work, so the work uses up part of the
  // share. With a cap of 50 the step ends no earlier than 20 ms after `now`; a frame that took
  // longer does not wait. Zero or less means no cap.
  if (const int cap = frameRateCap_; cap > 0) {
    std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::duration<double>(1.0 / cap)));
  }
#endif
  return true;
}

// The screenshot and the report must come before Close, while the window still exists. A failed
// screenshot does not stop the report from being written; either failure gives code 2, as does an
// earlier one kept in reportFailed_.
int Session::FinishWindowed() {
  ApplyDueActions();  // actions timed at the very end still count
  auto* render = world_->GetSystem<engine::RenderSystem>();
  int code = 0;
  if (options_.screenshotFile && !render->Screenshot(*options_.screenshotFile)) {
    std::cerr << "formshift: cannot write the screenshot \"" << *options_.screenshotFile << "\"\n";
    code = 2;
  }
  if (options_.reportFile && !WriteReport(*options_.reportFile)) code = 2;
  render->Close();
  return code != 0 ? code : (reportFailed_ ? 2 : 0);
}

int Session::RunHeadless() {
  const double frameTime = options_.frameTime.value_or(kDefaultFrameTime);
  long long frames = FramesToRun(frameTime);
  // A negative count means no limit was asked for. A headless run has no window to close, so it
  // needs a default length to end at all.
  if (frames < 0) frames = static_cast<long long>(std::ceil(kDefaultHeadlessSeconds / frameTime));
  for (long long i = 0; i < frames; ++i) {
    ApplyDueActions();
    world_->Frame(frameTime);
  }
  ApplyDueActions();  // actions timed at the very end still count
  if (options_.reportFile && !WriteReport(*options_.reportFile)) return 2;
  return reportFailed_ ? 2 : 0;
}

// Runs before each world frame and once more after the last. Autoplay acts first, then the script
// lines that are due, then the drags, so scripted input in a frame follows the autoplay's.
void Session::ApplyDueActions() {
  if (autoplay_) autoplay_->Act(*world_);
  const double now = RunTime() + 1e-9;
  // Needs script_ sorted by time: the loop stops at the first line not yet due. nextAction_ only
  // moves forward, so a line is applied once, and several due lines are applied in the same frame.
  while (nextAction_ < script_.size() && script_[nextAction_].time <= now) {
    Apply(script_[nextAction_++]);
  }
  // Comes after the script lines, so a drag started just now is handled in the same call. One of
  // zero seconds is thereby pressed, moved and released within a single frame.
  MoveDrags(now);
}

void Session::MoveDrags(double now) {
  auto* input = world_->GetSystem<engine::InputSystem>();
  if (input == nullptr) return;
  for (auto it = drags_.begin(); it != drags_.end();) {
    const ScriptDrag& d = it->drag;
    // Progress is clamped to 0..1, and a zero duration counts as finished, which avoids dividing
    // by zero. For a drag from x 900 to 300 over 0.5 s, 0.25 s after its press t is 0.5 and the
    // pointer is at x 600.
    const double t = d.seconds > 0.0 ? std::clamp((now - it->start) / d.seconds, 0.0, 1.0) : 1.0;
    const float k = static_cast<float>(t);
    input->FeedPointer(d.x1 + (d.x2 - d.x1) * k, d.y1 + (d.y2 - d.y1) * k, true);
    if (t >= 1.0) {
      // The call above has already put the pressed pointer on the end point, so the release
      // happens there even if a long frame skipped the rest of the path.
      input->FeedPointer(d.x2, d.y2, false);
      it = drags_.erase(it);
    } else {
      ++it;
    }
  }
}

// Handles the first optional field that is set and returns; line.action counts only when none is.
void Session::Apply(const ScriptLine& line) {
  if (line.reportFile) {
    // A failed report does not stop the run; the flag makes the exit code 2 once the frames are
    // done.
    if (!WriteReport(*line.reportFile)) reportFailed_ = true;
    return;
  }
  if (line.screenshotFile) {
    auto* render = world_->GetSystem<engine::RenderSystem>();
    // Having no window, as in a headless run, only warns and leaves the exit code alone. A
    // screenshot that cannot be written does count as a failure.
    if (render == nullptr || !render->IsOpen()) {
      engine::Log::Warning("script line ", line.line, ": no window, so no screenshot");
    } else if (!render->Screenshot(*line.screenshotFile)) {
      std::cerr << "formshift: cannot write the screenshot \"" << *line.screenshotFile << "\"\n";
      reportFailed_ = true;
    }
    return;
  }
  if (line.foreground) {
    if (auto* platform = world_->GetSystem<engine::PlatformServices>()) {
      platform->App().SetForeground(*line.foreground);
    }
    return;
  }
  if (line.drag) {
    if (auto* input = world_->GetSystem<engine::InputSystem>()) {
      input->FeedPointer(line.drag->x1, line.drag->y1, true);
      // The start is the run time of the press, not the time in the script, so a line applied
      // slightly late still drags for its full duration.
      drags_.push_back({*line.drag, RunTime()});
    }
    return;
  }
  auto* input = world_->GetSystem<engine::InputSystem>();
  if (input == nullptr || !input->ApplyScriptAction(line.action)) {
    engine::Log::Warning("script line ", line.line, ": the action had no effect");
  }
}

nlohmann::json Session::Report() const {
  const engine::World& w = *world_;
  nlohmann::json r;
  r["scene"] = w.Scenes().ActiveScene().name;
  r["frame"] = w.GetTime().FrameCount();
  // Rounded to whole microseconds, so tiny summing errors stay out of the report: 0.3333333333
  // becomes 0.333333.
  r["time"] = std::round(w.GetTime().UnscaledTime() * 1e6) / 1e6;
  r["time_scale"] = w.GetTime().TimeScale();

  nlohmann::json byTag = nlohmann::json::object();
  for (const engine::Object* root : w.RootObjects()) {
    // Walks each tree with an explicit stack instead of recursion. An inactive object is dropped
    // before its children are pushed, so its whole subtree goes uncounted.
    std::vector<const engine::Object*> stack{root};
    while (!stack.empty()) {
      const engine::Object* o = stack.back();
      stack.pop_back();
      if (!o->ActiveInHierarchy()) continue;
      if (o->Tag() != "Untagged") byTag[o->Tag()] = byTag.value(o->Tag(), 0) + 1;
      for (const engine::Object* c : o->Children())
        stack.push_back(c);
    }
  }
  r["counts"]["by_tag"] = byTag;

  // Created as an object so that an empty store is reported as {} and not as null.
  nlohmann::json settings = nlohmann::json::object();
  for (const auto& entry : settings_.Entries()) {
    std::visit([&](const auto& v) { settings[entry.key] = v; }, entry.value);
  }
  r["settings"] = settings;
  r["events"]["scenes"] = w.Scenes().History();
  r["events"]["warnings"] = engine::Log::CapturedWarnings();
  const auto* audio = w.GetSystem<engine::AudioSystem>();
  if (audio != nullptr) {
    nlohmann::json sounds = nlohmann::json::array(), music = nlohmann::json::array();
    // One list of started clips is split in two by the music flag, each part keeping its order.
    for (const auto& clip : audio->StartedClips())
      (clip.music ? music : sounds).push_back(clip.name);
    r["events"]["sounds"] = sounds;
    r["events"]["music"] = music;
    r["sound_paused"] = audio->Paused();
  }
  // Long runs keep only the latest events of each list; what no longer fits is counted in
  // "events.dropped", present once something has been.
  const auto count = [&r](const char* list, std::size_t n) {
    if (n > 0) r["events"]["dropped"][list] = n;
  };
  count("scenes", w.Scenes().HistoryDropped());
  if (audio != nullptr) count("clips", audio->StartedClipsDropped());
  if (const auto* platform = w.GetSystem<engine::PlatformServices>()) {
    r["events"]["urls"] = platform->Urls().OpenedUrls();
    r["foreground"] = platform->App().Foreground();
    count("urls", platform->Urls().OpenedUrlsDropped());
  }
  // The preferences as the systems apply them (the settings screen's effect).
  nlohmann::json& applied = r["preferences"];
  if (const auto* ui = w.GetSystem<engine::UiSystem>()) {
    applied["language"] = ui->Texts().Language();
    applied["text_scale"] = ui->TextScale();
  }
  if (const auto* render = w.GetSystem<engine::RenderSystem>()) {
    applied["shadows"] = static_cast<int>(render->Settings().shadows);
    applied["render_scale"] = render->Settings().renderScale;
  }
  if (audio != nullptr) {
    applied["music_volume"] = audio->MusicVolume();
    applied["effects_volume"] = audio->EffectsVolume();
  }
  // Runs last, so the game's additions meet a report that already holds the sections above.
  scenes::AddToReport(w, r);
  return r;
}

bool Session::WriteReport(const std::string& file) const {
  // Every text in it went through the log or the store, which keep to UTF-8; replacing any
  // stray byte here still keeps the report valid JSON whatever reaches it.
  const std::string text =
      Report().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The text goes to a neighbouring temporary file that is then renamed over the target. A write
  // that fails midway thus leaves an earlier report intact, and the inner block closes the stream
  // before the rename.
  const std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // The flush brings out errors, such as a full disk, that buffered output would otherwise show
    // only on closing, when nobody checks.
    if (!out || !(out << text) || !out.flush()) {
      std::cerr << "formshift: cannot write the report \"" << file << "\"\n";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::cerr << "formshift: cannot write the report \"" << file << "\": " << ec.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace app
