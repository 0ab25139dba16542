/*
 * Places UI elements on an overlay by screen pixel. OverlayFrame::Of copies the overlay's
 * rectangle and canvas scale, ScreenPointOf turns a world point into a pixel, and Place turns a
 * pixel into an anchored position. AddImage and AddText create elements anchored at the corner
 * Place measures from. A frame is a snapshot, so take a new one after the screen or layout
 * changes.
 */
#include "game/ui/overlay_elements.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace game::ui {

OverlayFrame OverlayFrame::Of(const engine::Object& overlay) {
  OverlayFrame frame;
  const auto* system = overlay.GetWorld().GetSystem<engine::UiSystem>();
  if (system == nullptr) return frame;
  frame.screenWidth = system->ScreenWidth();
  frame.screenHeight = system->ScreenHeight();
  frame.rect = system->ScreenRectOf(overlay);
  const engine::Object* holder = &overlay;
  // The search starts at the overlay itself, so the nearest canvas upwards sets the scale.
  while (holder != nullptr && holder->GetComponent<engine::Canvas>() == nullptr) {
    holder = holder->Parent();
  }
  if (holder != nullptr) {
    frame.scale =
        holder->GetComponent<engine::Canvas>()->ScaleFactor(frame.screenWidth, frame.screenHeight);
  }
  // Place divides by the scale, so it must stay above zero.
  if (frame.scale <= 0.0f) frame.scale = 1.0f;
  return frame;
}

void OverlayFrame::Place(engine::Object& element, const engine::Vec2& pixel) const {
  if (auto* layout = element.GetComponent<engine::UiRect>()) {
    // Pixels count down from the top, anchored positions up from the bottom. With rect x 100, y
    // 50, height 600 and scale 2, pixel (300, 250) becomes (100, 200).
    layout->anchoredPosition = {(pixel.x - rect.x) / scale,
                                (rect.y + rect.height - pixel.y) / scale};
  }
}

std::optional<engine::Vec3> ScreenPointOf(const engine::Camera& camera, const engine::Vec3& world,
                                          const OverlayFrame& frame) {
  const engine::Vec3 v = camera.WorldToViewportPoint(world);
  // A point at or behind the camera has no usable screen position.
  if (v.z <= 0.0f) return std::nullopt;
  // Viewport y grows upward, so it is flipped: (0.25, 0.75) on 1920x1080 gives (480, 270). z keeps
  // the depth.
  return engine::Vec3(v.x * static_cast<float>(frame.screenWidth),
                      (1.0f - v.y) * static_cast<float>(frame.screenHeight), v.z);
}

namespace {

engine::Object& AddElement(engine::Object& parent, const std::string& name,
                           const engine::Vec2& size) {
  engine::Object& element = parent.GetWorld().CreateObject(name, &parent);
  auto& rect = element.AddComponent<engine::UiRect>();
  // Equal anchors keep the element at its given size instead of stretching it with the parent.
  rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
  rect.size = size;
  return element;
}

}  // namespace

engine::Object& AddImage(engine::Object& parent, const std::string& name, const engine::Vec2& size,
                         const engine::Vec4& color, const std::string& sprite) {
  engine::Object& element = AddElement(parent, name, size);
  auto& image = element.AddComponent<engine::UiImage>();
  image.color = color;
  image.sprite = sprite;
  image.catchesPointer = false;
  return element;
}

engine::UiText& AddText(engine::Object& parent, const std::string& name, const engine::Vec2& size,
                        float fontSize, const engine::Vec4& color) {
  engine::Object& element = AddElement(parent, name, size);
  auto& text = element.AddComponent<engine::UiText>();
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

}  // namespace game::ui
