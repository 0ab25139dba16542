// Drawing cost at 1280x720: frames per second, draw calls and shapes drawn. BM_CityView draws a
// generated city with a HUD of text, buttons and a stick on top; BM_Level1 plays the game's first
// level as shipped (its HUD, city, figures and traffic), its hero standing at the start. Needs a
// display (run under xvfb-run, with LP_NUM_THREADS=2 for the budget's software GL); without one it
// skips. Budget: 60 fps or more.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <filesystem>

#include "app/session.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "support/demo_city.h"

namespace {

// CPU seconds used by every thread of the process (RUSAGE_SELF, the rasterizer's threads
// included: a figure that a busy machine distorts much less than wall time) or by the calling one
// (RUSAGE_THREAD).
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Skips the benchmark, saying why, when there is no display to open a window on.
bool HasDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && display[0] != '\0') return true;
  state.SkipWithError("no DISPLAY: run under xvfb-run");
  return false;
}

// The timed frames at 60 steps a second, and what they cost: frames per second, the last frame's
// draw figures, and the CPU time per frame of the process and of the game's thread. What the other
// threads (a software rasterizer's) spend, over their number times the frame time, is how busy
// they were: where they wait for the game's thread, a frame takes longer than its drawing.
void MeasureFrames(benchmark::State& state, engine::World& world, engine::RenderSystem& render) {
  const double cpuStart = CpuSeconds(RUSAGE_SELF);
  const double threadStart = CpuSeconds(RUSAGE_THREAD);
  for (auto _ : state) {
    render.PumpEvents();
    world.Frame(1.0 / 60.0);
  }
  const auto frames = static_cast<double>(state.iterations());
  const double cpuPerFrame = (CpuSeconds(RUSAGE_SELF) - cpuStart) / frames;
  const double threadPerFrame = (CpuSeconds(RUSAGE_THREAD) - threadStart) / frames;
  const engine::FrameStats& stats = render.LastFrameStats();
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["boxes_drawn"] = stats.instances;
  state.counters["cpu_draw_ms"] = stats.drawMs;
  state.counters["process_cpu_ms"] = cpuPerFrame * 1000.0;
  state.counters["game_thread_cpu_ms"] = threadPerFrame * 1000.0;
}

// Frames for at least 3 s each, or exactly N with FORMSHIFT_BENCH_FRAMES=N: two runs with
// different N under `perf stat` or callgrind give the CPU time or instructions of a frame.
void FrameCount(benchmark::internal::Benchmark* benchmark) {
  const char* frames = std::getenv("FORMSHIFT_BENCH_FRAMES");
  const long count = frames != nullptr ? std::strtol(frames, nullptr, 10) : 0;
  if (count > 0) {
    benchmark->Iterations(count);
  } else {
    benchmark->MinTime(3.0);
  }
}

engine::Object& Element(engine::World& world, engine::Object& parent, const std::string& name,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::Object& object = world.CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::UiRect>();
  rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
  rect.anchoredPosition = position;
  rect.size = size;
  return object;
}

void BuildHud(engine::World& world) {
  engine::Object& hud = world.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  auto& timer = Element(world, hud, "Timer", {0.5f, 1.0f}, {0, -20}, {300, 60})
                    .AddComponent<engine::UiText>();
  timer.text = "01 : 15";
  timer.fontSize = 44.0f;
  auto& health = Element(world, hud, "Health", {0.0f, 1.0f}, {20, -20}, {320, 28})
                     .AddComponent<engine::UiImage>();
  health.color = {0.85f, 0.15f, 0.15f, 1.0f};
  health.fillMethod = engine::UiFillMethod::Horizontal;
  health.fillAmount = 0.7f;
  const char* buttons[] = {"OnPunch_Clicked", "OnKick_Clicked", "OnJump_Clicked", "SwitchPlayer:2"};
  for (int i = 0; i < 4; ++i) {
    engine::Object& button = Element(
        world, hud, buttons[i], {1.0f, 0.0f},
        {-40.0f - 130.0f * static_cast<float>(i % 2), 40.0f + 130.0f * static_cast<float>(i / 2)},
        {110, 110});
    button.AddComponent<engine::UiImage>().sprite = "Circle";
    button.AddComponent<engine::UiButton>();
    auto& label = Element(world, button, "Label", {0.5f, 0.5f}, {0, 0}, {110, 110})
                      .AddComponent<engine::UiText>();
    label.text = std::string(buttons[i]).substr(0, 6);
    label.fontSize = 22.0f;
  }
  engine::Object& stick = Element(world, hud, "PlayerControl", {0.0f, 0.0f}, {60, 60}, {220, 220});
  stick.AddComponent<engine::UiImage>().sprite = "Ring";
  Element(world, stick, "Knob", {0.5f, 0.5f}, {0, 0}, {90, 90})
      .AddComponent<engine::UiImage>()
      .sprite = "Knob";
}

void BM_CityView(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  engine::Log::SetQuiet(true);
  engine::World world;
  auto& ui = world.AddSystem<engine::UiSystem>();
  world.AddSystem<engine::InputSystem>(&ui);
  auto& render = world.AddSystem<engine::RenderSystem>(world);
  engine::RenderOptions options;
  options.vsync = false;
  options.gles = state.range(0) != 0;
  if (!render.Open(options)) {
    state.SkipWithError("the window did not open");
    return;
  }
  render.Settings().shadows = static_cast<engine::ShadowMode>(state.range(1));
  render.Settings().renderScale = static_cast<float>(state.range(3)) / 100.0f;
  const engine::DemoCity city = engine::BuildDemoCity(world);
  BuildHud(world);
  if (state.range(2) != 0) {  // the fixed cost: sky, HUD and presenting, with no city in view
    city.camera->SetParent(nullptr);
    city.root->SetActive(false);
  }
  for (int i = 0; i < 10; ++i) {  // warm up: shaders, buffers, font atlas
    render.PumpEvents();
    world.Frame(1.0 / 60.0);
  }
  MeasureFrames(state, world, render);
  state.counters["shapes"] = city.shapes;
  engine::Log::SetQuiet(false);
}
// Args: OpenGL ES (0/1), shadows (0 off, 1 blobs, 2 map), no city (0/1), 3D render scale in %.
BENCHMARK(BM_CityView)
    ->ArgNames({"gles", "shadows", "empty", "scale%"})
    ->Args({0, 1, 0, 100})
    ->Args({1, 1, 0, 100})
    ->Args({0, 2, 0, 100})
    ->Args({0, 1, 0, 70})
    ->Args({0, 0, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(FrameCount);

void BM_Level1(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  engine::Log::SetQuiet(true);
  // A folder of this run's own: two runs side by side must not share (or delete) one.
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() /
      ("formshift_bench_level1_" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::remove_all(settings);
  app::Options options;
  options.mission = 1;
  options.level = 1;
  options.settingsDir = settings.string();
  app::Session session(options);
  if (session.Start() != 0) {
    state.SkipWithError("the level did not start");
    return;
  }
  engine::World& world = session.GetWorld();
  auto* render = world.GetSystem<engine::RenderSystem>();
  engine::RenderOptions window;
  window.vsync = false;
  if (render == nullptr || !render->Open(window)) {
    state.SkipWithError("the window did not open");
    return;
  }
  auto* ui = world.GetSystem<engine::UiSystem>();
  for (int i = 0; i < 150; ++i) {  // load the level, then confirm its message
    render->PumpEvents();
    world.Frame(1.0 / 60.0);
    if (i == 120 && ui != nullptr) ui->ClickByName("OnUnderstandClick");
  }
  MeasureFrames(state, world, *render);
  // A window that loses the focus pauses the level, and a paused level is another frame (its
  // panel over a dimmed, still city): two runs sharing one display take the focus from each other.
  if (world.GetTime().GameTimeScale() == 0.0f) {
    state.SkipWithError("the level paused while measured: give each run a display of its own");
  }
  render->Close();
  engine::Log::SetQuiet(false);
  std::filesystem::remove_all(settings);
}
BENCHMARK(BM_Level1)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(FrameCount);

}  // namespace
