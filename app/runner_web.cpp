// The browser build's program: the command line comes from the page's address (web/pre.js turns
// "?mission=1&level=1&autoplay" into "--mission 1 --level 1 --autoplay"), and the browser calls
// one step of the windowed run per animation frame instead of a loop. main() returns at once;
// the session lives on with the page, so the page can ask for the run report at any moment.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/launch.h"
#include "app/runner.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

extern "C" void formshift_page_ended(int code);

namespace app {
namespace {

std::unique_ptr<Session> gSession;
std::string gReport;
// The CPU time of the frames' steps (the game's own work, drawing calls included), measured
// around each step, for the benchmark page.
double gStepMs = 0.0;
double gDrawMs = 0.0;  // the part spent issuing the frame's drawing (RenderSystem's draw time)
long long gSteps = 0;
// A headless run (?headless) plays all its frames inside main(); how long that took.
double gHeadlessMs = 0.0;

// Tells the page the run is over, with its exit code: the page then puts a plain end screen in
// place of the canvas and stops the sound (web/library.js, web/pre.js, web/index.html).
void ShowEnd(int code) {
  formshift_page_ended(code);
}

void Frame() {
  const double start = emscripten_get_now();
  const bool more = gSession->Step();
  gStepMs += emscripten_get_now() - start;
  if (const auto* render = gSession->GetWorld().GetSystem<engine::RenderSystem>()) {
    gDrawMs += render->LastFrameStats().drawMs;
  }
  ++gSteps;
  if (more) return;
  emscripten_cancel_main_loop();
  const int code = gSession->FinishWindowed();
  std::cout << "formshift: the run ended (exit code " << code << ")" << std::endl;
  ShowEnd(code);
}

}  // namespace

int Main(int argc, char** argv) {
  int code = 0;
  gSession = Launch(argc, argv, code);
  if (!gSession) {
    ShowEnd(code);
    return code;
  }
  if (gSession->GetOptions().headless) {
    const double start = emscripten_get_now();
    const int result = gSession->Run();
    gHeadlessMs = emscripten_get_now() - start;
    ShowEnd(result);
    return result;
  }
  if (const int opened = gSession->OpenWindow(); opened != 0) {
    ShowEnd(opened);
    return opened;
  }
  emscripten_set_main_loop(&Frame, 0, 0);
  return 0;
}

}  // namespace app

// The run report (docs/automation.md) as JSON text, as --report would write it now; "null"
// before the session has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* formshift_report() {
  app::gReport = app::gSession ? app::gSession->Report().dump() : "null";
  return app::gReport.c_str();
}

// The average milliseconds per frame step since the last measurement began, as JSON
// {"frames", "step", "draw"} (draw: the part spent issuing the drawing, which waits on the GPU
// process when it falls behind); `restart` begins a new measurement.
extern "C" EMSCRIPTEN_KEEPALIVE const char* formshift_frame_cpu_ms(int restart) {
  const double frames = static_cast<double>(std::max(1LL, app::gSteps));
  app::gReport =
      nlohmann::json{
          {"frames", app::gSteps}, {"step", app::gStepMs / frames}, {"draw", app::gDrawMs / frames}}
          .dump();
  if (restart != 0) {
    app::gStepMs = app::gDrawMs = 0.0;
    app::gSteps = 0;
  }
  return app::gReport.c_str();
}

// The milliseconds a headless run took (0 before one has finished).
extern "C" EMSCRIPTEN_KEEPALIVE double formshift_headless_ms() {
  return app::gHeadlessMs;
}

// Where the topmost active UI element of that name is on the screen, in canvas pixels (origin
// top-left), as JSON {"x","y","width","height"}; "null" when none is shown. The page's tests tap
// buttons by name with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* formshift_ui_rect(const char* name) {
  app::gReport = "null";
  if (!app::gSession || name == nullptr) return app::gReport.c_str();
  const auto* ui = app::gSession->GetWorld().GetSystem<engine::UiSystem>();
  const engine::Object* element = ui != nullptr ? ui->FindElementByName(name) : nullptr;
  if (element == nullptr) return app::gReport.c_str();
  const engine::UiScreenRect rect = ui->ScreenRectOf(*element);
  app::gReport =
      nlohmann::json{{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}}
          .dump();
  return app::gReport.c_str();
}
