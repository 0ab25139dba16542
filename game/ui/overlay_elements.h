// Small helpers for HUD elements that follow the world: markers, health bars, damage numbers and
// map dots. They live under a full-screen group of the HUD canvas (the "overlay") and are placed
// in screen pixels each frame; the overlay turns those into its reference units.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Camera;
class Object;
class UiText;
}  // namespace engine

namespace game::ui {

// Where the overlay lies on the screen and how many screen pixels one of its units is.
struct OverlayFrame {
  engine::UiScreenRect rect;
  float scale = 1.0f;
  int screenWidth = 1280;
  int screenHeight = 720;

  // The frame of `overlay` (a stretched group under a canvas) on the world's UI screen.
  static OverlayFrame Of(const engine::Object& overlay);
  // Puts an element made by AddImage/AddText with its centre on a screen pixel (origin top-left).
  void Place(engine::Object& element, const engine::Vec2& pixel) const;
};

// A world point on the screen in pixels (origin top-left) with its distance in front of the
// camera; nullopt when it is behind the camera.
std::optional<engine::Vec3> ScreenPointOf(const engine::Camera& camera, const engine::Vec3& world,
                                          const OverlayFrame& frame);

// A plain coloured element (sprite names the shape: "", "circle", "ring", "arrow", "round")
// anchored to the bottom-left of `parent`, `size` in reference units; it never catches the
// pointer.
engine::Object& AddImage(engine::Object& parent, const std::string& name, const engine::Vec2& size,
                         const engine::Vec4& color, const std::string& sprite = "");
engine::UiText& AddText(engine::Object& parent, const std::string& name, const engine::Vec2& size,
                        float fontSize, const engine::Vec4& color);

}  // namespace game::ui
