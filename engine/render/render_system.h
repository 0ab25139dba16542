// The render system: the window, the frame drawn at the end of each world frame, the UI drawn over
// it, and the device events fed to the input system.
//
// Add it to every world, headless ones too: components register with it (the main camera lookup
// uses that) and, until Open() succeeds, it draws nothing and needs no display. It finds the
// world's UiSystem and InputSystem when it needs them, so the order of adding does not matter.
//
// Frame loop (main thread only):
//   while (render.PumpEvents()) { world.Frame(dt); }   // OnDraw draws a frame and presents it
// On a software renderer (IsSoftwareRenderer) OnDraw leaves its frame with the rasterizer and
// presents it at the start of the next frame's drawing (a Screenshot draws one too), once what
// that next frame shows is gathered: the world's update and that gathering then run while the
// rasterizer threads still fill the last frame, as they would while a GPU draws it. There the
// ground and the buildings are also handed to the rasterizer before the rest of the frame is issued
// (SceneRenderer::SetFlushAfterSurfaces), so it does not sit idle while this thread issues it.
// PumpEvents feeds keyboard, pointer (left mouse button or first finger), and game controllers to
// the world's InputSystem, keeps the UiSystem's screen size equal to the drawable size, and
// handles F11 (fullscreen), F12 (screenshot into the working directory) and F3 (stats overlay).
//
// Desktop OpenGL 3.3 core by default; RenderOptions::gles asks for OpenGL ES 3.0 and the same
// shaders are compiled with an ES version line.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/system.h"
#include "engine/render/figure_model.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"

namespace engine {

class World;
class Window;
class SceneRenderer;
class UiRenderer;

struct RenderOptions {
  std::string title = "Formshift";
  int width = 1280;  // window size in points
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  bool gles = false;  // OpenGL ES 3.0 instead of OpenGL 3.3 core
  // TrueType font for UI text; empty picks a system sans font, else ImGui's built-in one.
  std::string fontPath;
  // PNG shown as the window's icon; empty or unreadable: the desktop's default.
  std::string iconPath;
};

struct FrameStats {
  double frameMs = 0.0;  // wall time from the previous drawn frame to this one
  double drawMs = 0.0;   // CPU time spent drawing this frame (without presenting the last one)
  double fps = 0.0;      // frames per second, smoothed over about half a second
  int drawCalls = 0;     // GL draw calls of the 3D pass plus the UI's draw commands
  int instances = 0;     // shape and figure boxes drawn
  int sprites = 0;       // particle and line quads drawn
  int uiElements = 0;    // UI elements drawn
};

// Whether a GL_RENDERER string names a renderer that draws on the CPU (the rasterizers that ship
// with Mesa, and the browser's fallback).
bool IsSoftwareRenderer(const std::string& renderer);

class RenderSystem : public System {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Opens the window and its context. Returns false, with a warning naming the cause, when there
  // is no display or the context cannot be made; the system then stays headless.
  bool Open(const RenderOptions& options = {});
  void Close();
  bool IsOpen() const;
  bool UsesGles() const;

  // Drains the window's events (see above). Returns false once the user asked to quit. Without a
  // window it does nothing and returns true.
  bool PumpEvents();

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  // Whether the window has the keyboard focus. FocusLost() is true once after each loss (the game
  // pauses itself on it); a listener hears every change.
  bool HasFocus() const;
  bool FocusLost();
  void SetFocusListener(std::function<void(bool focused)> listener);

  // Draws the world as it stands now into the back buffer, reads it back and writes a PNG of it
  // (so it shows the last frame when called between frames). False, with a warning, without a
  // window or when the file cannot be written.
  bool Screenshot(const std::string& path);

  void SetStatsOverlay(bool visible) { statsOverlay_ = visible; }
  bool StatsOverlay() const { return statsOverlay_; }
  const FrameStats& LastFrameStats() const { return stats_; }
  RenderSettings& Settings() { return settings_; }
  const RenderSettings& Settings() const { return settings_; }
  int DrawableWidth() const;
  int DrawableHeight() const;

  // The figure models (figure_model.h) the scenes load from data; kept across scene loads.
  FigureModelLibrary& Models() { return models_; }
  const FigureModelLibrary& Models() const { return models_; }

  RenderRegistry& Registry() { return registry_; }
  const RenderRegistry& Registry() const { return registry_; }

  // Draws the frame when a window is open, presenting the one before (see above).
  void OnDraw() override;

 private:
  // Draws into the back buffer without presenting; fills `counters` into stats when asked.
  void DrawFrame(bool recordStats);
  // Presents the frame drawn last, if not yet presented.
  void PresentPending();
  bool ReadAndWrite(const std::string& path);
  void SyncScreenSize();

  World& world_;
  RenderRegistry registry_;
  FigureModelLibrary models_;
  RenderSettings settings_;
  FrameStats stats_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::function<void(bool)> focusListener_;
  bool focusLost_ = false;
  bool statsOverlay_ = false;
  bool screenshotPending_ = false;
  bool deferPresent_ = false;    // a software renderer: present at the next frame's drawing
  bool framePending_ = false;    // drawn, not yet presented
  double presentSeconds_ = 0.0;  // spent presenting during this frame's drawing
  int screenshotCount_ = 0;
  double lastFrameClock_ = 0.0;
};

}  // namespace engine
