/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into input feeds and
 * window flags. Open sets the context attributes, creates the window, makes the context current
 * and measures it; the object it returns is then driven by Pump and Swap. Pump translates keys,
 * buttons and axes through the file-local mappings and uses the stored sizes to turn mouse and
 * touch positions into drawable pixels, so the sizes have to be refreshed whenever the window
 * changes. Touch slots and pad slots persist between pumps.
 */
#include <algorithm>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/png_file_impl.h"
#include "engine/render/window_impl.h"

namespace engine {

namespace {

// Maps physical key positions, not the characters typed. The range shortcuts add an offset, so Key
// has to list A to Z, Digit1 to Digit9 and F1 to F12 consecutively and in SDL's order:
// SDL_SCANCODE_D is 3 past A and becomes Key::A + 3.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  // SDL places 0 after 9, not before 1, so this range stops at 9 and the switch handles 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

// Face buttons are named by position, so bindings don't depend on the letters printed on a pad. A
// button without a counterpart gives nullopt, and Pump drops it.
std::optional<GamepadButton> PadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DPadRight;
    default:
      return std::nullopt;
  }
}

// Only picks the axis; scaling and the flip of the stick y axes happen in Pump.
std::optional<GamepadAxis> PadAxis(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Each early return destroys the half-built Window, whose destructor frees whatever exists by
// then.
std::unique_ptr<Window> Window::Open(const RenderOptions& options, std::string& error) {
  std::unique_ptr<Window> window(new Window());
  window->gles_ = options.gles || gl::kGlesOnly;
  // SDL reads these attributes while creating the window and the context, so they must be set
  // before SDL_CreateWindow.
  if (window->gles_) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // High-DPI mode lets the drawable have more pixels than the window has points, which is why both
  // sizes are kept.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(64, options.width), std::max(64, options.height), flags);
  if (window->window_ == nullptr) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  // An icon that cannot be read does not make Open fail.
  if (!options.iconPath.empty()) window->SetIcon(options.iconPath);
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (window->context_ == nullptr) {
    error = std::string(window->gles_ ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
            SDL_GetError();
    return nullptr;
  }
  // The swap interval applies to the current context, so the context is made current first.
  SDL_GL_MakeCurrent(window->window_, window->context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  window->fullscreen_ = options.fullscreen;
  window->RefreshSize();
  return window;
}

// Also runs on a Window that Open gave up on, hence the null checks. The context is deleted before
// the window it was created for.
Window::~Window() {
  for (SDL_GameController*& pad : pads_) {
    if (pad != nullptr) SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

// Each size is at least 1, so PointerFromMouse never divides by zero.
void Window::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  drawableWidth_ = std::max(1, drawableWidth_);
  drawableHeight_ = std::max(1, drawableHeight_);
  windowWidth_ = std::max(1, windowWidth_);
  windowHeight_ = std::max(1, windowHeight_);
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

// The stored mode changes only when SDL reports success (0), so after a failure Fullscreen() keeps
// its old answer and a later call tries again. The sizes are read again either way.
void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = fullscreen;
  }
  RefreshSize();
}

void Window::SetIcon(const std::string& path) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  if (!ReadPngRgba(path, width, height, rgba)) {
    Log::Warning("render: cannot read the window icon ", path);
    return;
  }
  // The surface borrows the pixels of rgba, so rgba must outlive it. SDL_SetWindowIcon makes its
  // own copy, so both can go afterwards.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

// With a 1280-point window and a 2560-pixel drawable the x factor is 2, so a mouse x of 100 is fed
// as 200.
void Window::PointerFromMouse(InputSystem& input, int x, int y, bool down) {
  // Mouse coordinates are in window points; the UI and the pointer work in drawable pixels.
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  input.FeedPointer(static_cast<float>(x) * sx, static_cast<float>(y) * sy, down);
}

// Looks a pad up by SDL's instance id, which removal, axis and button events carry. The result is
// -1 for a pad without a slot, and the callers then drop the event.
int Window::PadSlot(SDL_JoystickID id) const {
  for (std::size_t i = 0; i < pads_.size(); ++i) {
    if (pads_[i] != nullptr &&
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Flags are set here but not cleared, so the caller passes a fresh WindowEvents to see just this
// pump's news. One pump can report focus both lost and gained; focused_ keeps the last state.
// Without input the queue is still drained, and the mouse, finger and pad state stays up to date.
void Window::Pump(InputSystem* input, WindowEvents& events) {
  // The focus went elsewhere; `hidden`: the window is out of sight as well.
  auto lost = [&](bool hidden) {
    focused_ = false;
    events.focusLost = true;
    if (hidden && input != nullptr) input->FeedHidden();
  };
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        lost(true);
        break;
      case SDL_WINDOWEVENT:
        // A window closed before this one was opened leaves its last events (hidden, focus
        // lost) in the queue: they are not this window's news.
        if (event.window.windowID != SDL_GetWindowID(window_)) break;
        // A window that merely loses focus may still be visible, so this case does not reach
        // FeedHidden.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          lost(false);
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                   event.window.event == SDL_WINDOWEVENT_HIDDEN) {
          lost(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          focused_ = true;
          events.focusGained = true;
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // Later pointer and touch events in this same loop already need the new sizes.
          RefreshSize();
          events.resized = true;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so holding F11 asks for one toggle and input gets one down per
        // press.
        if (event.key.repeat != 0) break;
        const bool down = event.type == SDL_KEYDOWN;
        if (down && event.key.keysym.scancode == SDL_SCANCODE_F11) events.toggleFullscreen = true;
        if (down && event.key.keysym.scancode == SDL_SCANCODE_F12) events.screenshot = true;
        if (down && event.key.keysym.scancode == SDL_SCANCODE_F3) events.toggleStats = true;
        // F3, F11 and F12 reach input as ordinary keys too.
        if (input != nullptr) {
          if (auto key = KeyFromScancode(event.key.keysym.scancode)) input->FeedKey(*key, down);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL can synthesise mouse events from touches, marked SDL_TOUCH_MOUSEID. The finger cases
        // feed those touches already, so taking them here would count each one twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
          break;
        // Remembered because motion events are fed with this pressed state.
        mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
        if (input != nullptr) PointerFromMouse(*input, event.button.x, event.button.y, mouseDown_);
        break;
      case SDL_MOUSEMOTION:
        // While a finger is down, mouse motion must not pull the pointer away from it.
        if (event.motion.which == SDL_TOUCH_MOUSEID || fingersDown_ > 0) break;
        if (input != nullptr) PointerFromMouse(*input, event.motion.x, event.motion.y, mouseDown_);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Each finger keeps one touch slot from down to up; fingers beyond the slots are ignored.
        const SDL_FingerID id = event.tfinger.fingerId;
        int slot = -1;
        for (std::size_t i = 0; i < fingers_.size(); ++i) {
          if (fingerUsed_[i] && fingers_[i] == id) slot = static_cast<int>(i);
        }
        // Only a down claims a slot, the lowest free one: with 0 and 2 held, a new finger gets 1.
        // A motion or up from a finger without a slot is dropped.
        if (slot < 0 && event.type == SDL_FINGERDOWN) {
          for (std::size_t i = 0; i < fingers_.size() && slot < 0; ++i) {
            if (fingerUsed_[i]) continue;
            fingerUsed_[i] = true;
            fingers_[i] = id;
            ++fingersDown_;
            slot = static_cast<int>(i);
          }
        }
        if (slot < 0) break;
        const bool down = event.type != SDL_FINGERUP;
        if (!down) {
          // The slot is freed for the next finger, but its number is still used below to feed this
          // finger's up.
          fingerUsed_[static_cast<std::size_t>(slot)] = false;
          --fingersDown_;
        }
        if (input != nullptr) {
          // SDL gives touch positions as fractions of the window: x 0.25 on a 1920-pixel drawable
          // is fed as 480.
          input->FeedTouch(slot, event.tfinger.x * static_cast<float>(drawableWidth_),
                           event.tfinger.y * static_cast<float>(drawableHeight_), down);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        // A null entry is a free slot; when all are taken the new pad is ignored. The added event
        // carries a device index, as SDL_GameControllerOpen expects, while the removed event
        // carries an instance id. A failed open stores null, so the slot stays free.
        auto free = std::find(pads_.begin(), pads_.end(), nullptr);
        if (free == pads_.end()) break;
        *free = SDL_GameControllerOpen(event.cdevice.which);
        if (*free != nullptr && input != nullptr) {
          input->SetGamepadConnected(static_cast<int>(free - pads_.begin()), true);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        const int slot = PadSlot(event.cdevice.which);
        if (slot < 0) break;
        SDL_GameControllerClose(pads_[static_cast<std::size_t>(slot)]);
        // Null frees the slot for the next pad and keeps the destructor from closing this one
        // again.
        pads_[static_cast<std::size_t>(slot)] = nullptr;
        if (input != nullptr) input->SetGamepadConnected(slot, false);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const int slot = PadSlot(event.caxis.which);
        const auto axis = PadAxis(event.caxis.axis);
        if (slot < 0 || !axis || input == nullptr) break;
        // A raw 16384 becomes about 0.5. Sticks use both signs, while triggers rest at 0 and go up
        // to 1.
        float value = static_cast<float>(event.caxis.value) / 32767.0f;
        // SDL's stick y grows downwards; ours grows upwards.
        if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY) value = -value;
        input->FeedGamepadAxis(slot, *axis, value);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const int slot = PadSlot(event.cbutton.which);
        const auto button = PadButton(event.cbutton.button);
        if (slot < 0 || !button || input == nullptr) break;
        input->FeedGamepadButton(slot, *button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace engine
