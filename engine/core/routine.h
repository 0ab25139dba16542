// Waiting routines: C++20 coroutines owned by a component and resumed by the world once a frame,
// after the frame step (see docs/frame_order.md).
//
//   Routine OnPick_Wait(float seconds) {   // parameters by value: references dangle after a wait
//     co_await Wait(seconds);              // game time: stands still while the time scale is 0
//     ...
//     co_await NextFrame();
//     co_await WaitUntil([this] { return done_; });
//     co_await OtherRoutine();             // runs the inner routine to its end
//   }
//   StartRoutine(OnPick_Wait(2.0f));       // its first step runs at once
//
// Wait(0) and Wait of any length continue at the earliest on the next frame. Exceptions must not
// escape a routine: one that does ends the program.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class RoutineScheduler;
using RoutineId = uint64_t;  // 0 names no routine

enum class RoutineWait { None, GameTime, RealTime, NextFrame, Until, Inner };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0.0;        // GameTime / RealTime: clock value to resume at
    uint64_t earliestFrame = 0;   // never resume in the frame the wait began
    std::function<bool()> until;  // Until: resume once this returns true
    RoutineId inner = 0;          // Inner: the routine being waited for

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    [[noreturn]] void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Gives up ownership of the coroutine frame (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from inside another starts it at once and resumes the outer routine after
  // the inner one has ended.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle outer);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool realTime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitCondition {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Game time: scaled by the time scale.
inline WaitSeconds Wait(double seconds) {
  return {seconds, false};
}
// Unscaled time: goes on while the game is paused.
inline WaitSeconds WaitRealTime(double seconds) {
  return {seconds, true};
}
inline WaitNextFrame NextFrame() {
  return {};
}
// Checked once a frame, at routine time; continues at once if already true.
//
// The condition must be trivially destructible: a lambda that captures references or pointers
// ([this], [&]), not one that captures by copy something that owns memory (a string, a handle
// with shared state). The compiler we build with destroys such a lambda's captures twice when the
// lambda is a temporary inside a co_await; keep owned values in the component instead.
template <class Condition>
WaitCondition WaitUntil(Condition condition) {
  static_assert(std::is_trivially_destructible_v<Condition>,
                "WaitUntil: capture references or pointers only (see routine.h)");
  return {std::function<bool()>(std::move(condition))};
}

}  // namespace engine
