// The SDL window, its GL context and the event pump (module-internal: includes SDL). Events become
// InputSystem feeds: keys by our key names, the left mouse button or the first finger as the
// pointer (in drawable pixels, origin top-left), game controllers as gamepads 0..3.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "engine/render/render_system.h"

namespace engine {

class InputSystem;

// What a pump saw besides input, for the render system to act on.
struct WindowEvents {
  bool quit = false;
  bool toggleFullscreen = false;  // F11
  bool screenshot = false;        // F12
  bool toggleStats = false;       // F3
  bool focusLost = false;
  bool focusGained = false;
  bool resized = false;
};

class Window {
 public:
  // A shown window with a current GL context, or null with `error` saying why (no display, no
  // context of the kind asked for).
  static std::unique_ptr<Window> Open(const RenderOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue; input goes to `input` when given.
  void Pump(InputSystem* input, WindowEvents& events);
  void Swap();
  void SetFullscreen(bool fullscreen);
  bool Fullscreen() const { return fullscreen_; }
  bool Gles() const { return gles_; }
  bool HasFocus() const { return focused_; }
  // The size in pixels (larger than the window's size in points on high-density screens).
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  void RefreshSize();
  SDL_Window* Handle() const { return window_; }

 private:
  Window() = default;
  void SetIcon(const std::string& path);
  void PointerFromMouse(InputSystem& input, int x, int y, bool down);
  int PadSlot(SDL_JoystickID id) const;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool fullscreen_ = false;
  bool focused_ = true;
  bool mouseDown_ = false;
  // The finger held in each touch slot of the input system (fingerUsed_ false: the slot is free).
  std::array<SDL_FingerID, 10> fingers_{};
  std::array<bool, 10> fingerUsed_{};
  int fingersDown_ = 0;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  std::array<SDL_GameController*, 4> pads_{};
};

}  // namespace engine
