// The per-frame cost of the UI walk for a HUD-sized tree: listing the visible elements for the
// renderer, hit-testing a pointer press, and pressing a button by name.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace {

// `panels` panels of eight labelled buttons each (three objects per button).
void BuildHud(engine::World& world, int panels) {
  engine::Object& canvas = world.CreateObject("HUD");
  canvas.AddComponent<engine::Canvas>();
  for (int p = 0; p < panels; ++p) {
    engine::Object& panel = world.CreateObject("Panel" + std::to_string(p), &canvas);
    auto& panelRect = panel.AddComponent<engine::UiRect>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    panelRect.size = {-20, -20};
    for (int b = 0; b < 8; ++b) {
      // Numbering runs on across panels, so no two buttons share a name: panel 0 holds Button0 to
      // Button7, and panel 2 starts at Button16.
      engine::Object& button = world.CreateObject("Button" + std::to_string(p * 8 + b), &panel);
      auto& rect = button.AddComponent<engine::UiRect>();
      // Eight columns 60 apart, from x = -240 to 180, leave gaps of 10 between buttons 50 wide.
      // Rows move only 10 per panel, so the buttons of neighbouring panels overlap.
      rect.anchoredPosition = {static_cast<float>(b * 60 - 240), static_cast<float>(p * 10)};
      rect.size = {50, 50};
      button.AddComponent<engine::UiImage>();
      button.AddComponent<engine::UiButton>();
      engine::Object& label = world.CreateObject("Label", &button);
      label.AddComponent<engine::UiRect>();
      label.AddComponent<engine::UiText>().text = "Go";
    }
  }
}

void BM_VisibleElements(benchmark::State& state) {
  engine::World world;
  auto& ui = world.AddSystem<engine::UiSystem>();
  BuildHud(world, static_cast<int>(state.range(0)));
  // Declared outside the loop because the counter below reports the last iteration's value.
  std::size_t count = 0;
  for (auto _ : state) {
    count = ui.VisibleElements().size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["elements"] = static_cast<double>(count);
}
// The argument is the number of panels: 4 gives 32 buttons in 101 objects, canvas included, and 16
// gives 128 in 401.
BENCHMARK(BM_VisibleElements)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_PointerTap(benchmark::State& state) {
  engine::World world;
  auto& ui = world.AddSystem<engine::UiSystem>();
  BuildHud(world, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Each press is paired with a release at the same point, so no iteration starts with the
    // pointer still held down by the one before.
    ui.PointerPress({640, 360});
    ui.PointerRelease({640, 360});
  }
}
BENCHMARK(BM_PointerTap)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_ClickByName(benchmark::State& state) {
  engine::World world;
  auto& ui = world.AddSystem<engine::UiSystem>();
  BuildHud(world, static_cast<int>(state.range(0)));
  // Button3 sits in the first panel, so the name exists at both tree sizes.
  for (auto _ : state)
    benchmark::DoNotOptimize(ui.ClickByName("Button3"));
}
BENCHMARK(BM_ClickByName)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
