// A named two-axis control ("PlayerControl", "CameraControl"): what the on-screen joystick or the
// touch pad writes and what the game reads, so a script's `axis` line and a finger drive the game
// the same way. Axes stay as last set until set again; each is clamped to -1..1 (x right, y up).
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/math.h"

namespace engine {

class VirtualControl {
 public:
  explicit VirtualControl(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetAxes(float x, float y) {
    axes_ = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
  }
  void SetAxes(const Vec2& axes) { SetAxes(axes.x, axes.y); }
  Vec2 Axes() const { return axes_; }
  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }

 private:
  std::string name_;
  Vec2 axes_{0.0f};
};

}  // namespace engine
