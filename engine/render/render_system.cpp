#include "engine/render/render_system.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_api.h"
#include "engine/render/png_file_impl.h"
#include "engine/render/scene_renderer_impl.h"
#include "engine/render/ui_renderer_impl.h"
#include "engine/render/window_impl.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {}

RenderSystem::~RenderSystem() {
  Close();
}

bool IsSoftwareRenderer(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

bool RenderSystem::Open(const RenderOptions& options) {
  if (IsOpen()) return true;
  // Touch drives the pointer itself; synthetic mouse events from fingers would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning("render: no display (", SDL_GetError(), "); running without a window");
    return false;
  }
  // Game controllers are optional: a machine without the joystick subsystem still draws.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info("render: no game controller support (", SDL_GetError(), ")");
  }
  std::string error;
  window_ = Window::Open(options, error);
  if (!window_) {
    Log::Warning("render: ", error, "; running without a window");
    Close();
    return false;
  }
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  const bool gles = window_->Gles();
  if (!scene_->Init(gles, error) || !ui_->Init(gles, options.fontPath, error)) {
    Log::Warning("render: ", error, "; running without a window");
    Close();
    return false;
  }
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  deferPresent_ = IsSoftwareRenderer(renderer);
  scene_->SetFlushAfterSurfaces(deferPresent_);
  Log::Info("render: ", renderer, ", ", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            ", ", window_->DrawableWidth(), "x", window_->DrawableHeight());
  SyncScreenSize();
  lastFrameClock_ = Seconds();
  return true;
}

void RenderSystem::Close() {
  framePending_ = false;
  if (scene_) scene_->Shutdown();
  if (ui_) ui_->Shutdown();
  scene_.reset();
  ui_.reset();
  window_.reset();
  // SDL's video subsystem stays up for the life of the process: quitting it unloads the GL
  // driver, which leaks inside itself on the way out, and the next Open() would load it again.
}

bool RenderSystem::IsOpen() const {
  return window_ != nullptr && scene_ != nullptr;
}
bool RenderSystem::UsesGles() const {
  return window_ != nullptr && window_->Gles();
}
int RenderSystem::DrawableWidth() const {
  return window_ ? window_->DrawableWidth() : 0;
}
int RenderSystem::DrawableHeight() const {
  return window_ ? window_->DrawableHeight() : 0;
}

void RenderSystem::SyncScreenSize() {
  if (!window_) return;
  if (UiSystem* ui = world_.GetSystem<UiSystem>()) {
    if (ui->ScreenWidth() != window_->DrawableWidth() ||
        ui->ScreenHeight() != window_->DrawableHeight()) {
      ui->SetScreenSize(window_->DrawableWidth(), window_->DrawableHeight());
    }
  }
}

bool RenderSystem::PumpEvents() {
  if (!IsOpen()) return true;
  WindowEvents events;
  window_->Pump(world_.GetSystem<InputSystem>(), events);
  if (events.toggleFullscreen) SetFullscreen(!IsFullscreen());
  if (events.toggleStats) statsOverlay_ = !statsOverlay_;
  if (events.screenshot) screenshotPending_ = true;
  if (events.focusLost) {
    focusLost_ = true;
    if (focusListener_) focusListener_(false);
  }
  if (events.focusGained && focusListener_) focusListener_(true);
  SyncScreenSize();
  return !events.quit;
}

void RenderSystem::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  window_->SetFullscreen(fullscreen);
  SyncScreenSize();
}

bool RenderSystem::IsFullscreen() const {
  return window_ && window_->Fullscreen();
}
bool RenderSystem::HasFocus() const {
  return !window_ || window_->HasFocus();
}

bool RenderSystem::FocusLost() {
  const bool lost = focusLost_;
  focusLost_ = false;
  return lost;
}

void RenderSystem::SetFocusListener(std::function<void(bool)> listener) {
  focusListener_ = std::move(listener);
}

void RenderSystem::DrawFrame(bool recordStats) {
  const int width = window_->DrawableWidth();
  const int height = window_->DrawableHeight();
  registry_.cameras.ForEach([&](Camera& camera) { camera.SetViewportSize(width, height); });
  DrawCounters counters;
  const Camera* camera = Camera::Drawn(world_);
  // What the camera sees is gathered before the last frame is presented: a software rasterizer
  // is still filling that frame meanwhile (as it was during this frame's update).
  if (camera != nullptr) scene_->Prepare(world_, registry_, *camera, settings_);
  PresentPending();
  if (camera != nullptr) {
    scene_->DrawScaled(settings_, width, height, counters);
    // Hand the 3D pass to the rasterizer now: a software one then fills it while this thread
    // builds the UI, instead of doing both one after the other at the swap.
    glFlush();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    const Vec3& sky = settings_.skyHorizonColor;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  std::vector<std::string> overlay;
  if (statsOverlay_) {
    overlay.push_back("frame " + Fixed(stats_.frameMs, 2) + " ms  (" + Fixed(stats_.fps, 0) +
                      " fps)");
    overlay.push_back("draw " + Fixed(stats_.drawMs, 2) + " ms, " +
                      std::to_string(stats_.drawCalls) + " draw calls");
    overlay.push_back(std::to_string(stats_.instances) + " boxes, " +
                      std::to_string(stats_.sprites) + " sprites, " +
                      std::to_string(stats_.uiElements) + " UI elements");
  }
  int elements = 0;
  const int uiCommands = ui_->Draw(world_.GetSystem<UiSystem>(), width, height,
                                   world_.GetTime().UnscaledDeltaTime(), overlay, elements);
  if (recordStats) {
    stats_.drawCalls = counters.drawCalls + uiCommands;
    stats_.instances = counters.instances;
    stats_.sprites = counters.sprites;
    stats_.uiElements = elements;
  }
}

bool RenderSystem::ReadAndWrite(const std::string& path) {
  const int width = window_->DrawableWidth();
  const int height = window_->DrawableHeight();
  std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (std::size_t i = 3; i < pixels.size(); i += 4)
    pixels[i] = 255;  // the frame is opaque
  if (!WritePngBottomUp(path, width, height, pixels)) {
    Log::Warning("render: could not write the screenshot ", path);
    return false;
  }
  Log::Info("render: screenshot ", path);
  return true;
}

bool RenderSystem::Screenshot(const std::string& path) {
  if (!IsOpen()) {
    Log::Warning("render: no window, so no screenshot for ", path);
    return false;
  }
  DrawFrame(false);
  return ReadAndWrite(path);
}

void RenderSystem::PresentPending() {
  if (!framePending_) return;
  framePending_ = false;
  const double start = Seconds();
  window_->Swap();
  presentSeconds_ += Seconds() - start;
}

void RenderSystem::OnDraw() {
  if (!IsOpen()) return;
  const double start = Seconds();
  presentSeconds_ = 0.0;
  DrawFrame(true);
  if (screenshotPending_) {
    screenshotPending_ = false;
    ReadAndWrite("screenshot-" + std::to_string(++screenshotCount_) + ".png");
  }
  // On a software renderer this frame is presented when the next one is drawn (PresentPending),
  // so that the world's next update and the gathering of the next frame run while the rasterizer
  // threads finish this one. A GPU runs on by itself meanwhile, and presenting late would only
  // add a frame of delay at the display's rate: there it is presented now.
  framePending_ = true;
  if (deferPresent_) {
    glFlush();  // the rasterizer starts on the rest (the UI) now
  } else {
    PresentPending();
  }
  const double drawn = Seconds();
  stats_.drawMs = (drawn - start - presentSeconds_) * 1000.0;
  const double frame = start - lastFrameClock_;
  lastFrameClock_ = start;
  stats_.frameMs = frame * 1000.0;
  if (frame > 0.0) {
    const double instant = 1.0 / frame;
    stats_.fps = stats_.fps <= 0.0
                     ? instant
                     : stats_.fps + (instant - stats_.fps) * std::min(1.0, frame * 2.0);
  }
}

}  // namespace engine
