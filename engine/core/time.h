// The world's clocks. Game time advances by the real elapsed time times the time scale; physics
// runs in fixed steps of FixedDeltaTime() of game time. All values in seconds.
//
// The time scale is the game's own (pause, slow motion). Apart from it, something outside the
// game (a full-screen ad over it, as a phone would suspend the app) can hold the world still:
// while held, TimeScale() reads 0 and game time stands, whatever the game sets meanwhile; once
// released, the world runs at the scale the game last set.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A frame never advances game time by more than this, so a stall does not turn into a burst of
  // physics steps.
  static constexpr float kMaximumDeltaTime = 0.25f;

  // Scaled frame time; inside a physics step, the fixed step.
  float DeltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  // Game time since the world began (frozen while the time scale is 0).
  double GameTime() const { return gameTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  // The scale the world runs at: the game's, or 0 while held.
  float TimeScale() const { return held_ ? 0.0f : timeScale_; }
  // The game's scale, kept while held and in force again on release.
  float GameTimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
  void SetHeld(bool held) { held_ = held; }
  bool IsHeld() const { return held_; }
  // Frames begun since the world began; the first frame is 1.
  uint64_t FrameCount() const { return frameCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class World;
  void BeginFrame(double realElapsed) {
    const double unscaled = std::clamp(realElapsed, 0.0, static_cast<double>(kMaximumDeltaTime));
    const double scaled = unscaled * TimeScale();
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    deltaTime_ = static_cast<float>(scaled);
    scaledDelta_ = scaled;
    unscaledTime_ += unscaled;
    gameTime_ += scaled;
    ++frameCount_;
  }
  double scaledDelta_ = 0.0;  // this frame's game time step at full precision

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double gameTime_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  bool held_ = false;
  uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace engine
