/*
 * Turns a pointer, the keyboard or a gamepad's left stick into axes no longer than 1 and publishes
 * them as a named input control. Every source ends in Write, which stores the axes, sets the
 * control and moves the knob to match. A held pointer goes before the keyboard, and the keyboard
 * before the gamepad. The two active flags remember which polled source wrote last, so that its
 * release writes a single zero instead of one every frame.
 */
#include "packages/controls/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace packages {

using engine::Vec2;

namespace {

engine::Object& Visual(engine::Object& parent, const char* name, const char* sprite, Vec2 anchorMin,
                       Vec2 anchorMax, Vec2 size, engine::Vec4 color) {
  engine::Object& object = parent.GetWorld().CreateObject(name, &parent);
  auto& rect = object.AddComponent<engine::UiRect>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.size = size;
  auto& image = object.AddComponent<engine::UiImage>();
  image.sprite = sprite;
  image.color = color;
  image.catchesPointer = false;  // presses belong to the stick itself
  return object;
}

}  // namespace

void Joystick::Fields(engine::FieldVisitor& fields) {
  UiSelectable::Fields(fields);
  fields.Field("handleRange", handleRange);
  fields.Field("deadZone", deadZone);
  fields.Field("keyboard", keyboard);
  fields.Field("gamepad", gamepad);
  fields.Field("gamepadDeadZone", gamepadDeadZone);
  fields.Field("controlName", controlName);
}

void Joystick::OnCreate() {
  engine::Object& self = GetObject();
  // A child named Knob means the stick already has its visuals, so nothing is added twice.
  if (self.Find("Knob") != nullptr) return;
  const auto* rect = GetComponent<engine::UiRect>();
  const Vec2 size = rect != nullptr ? rect->size : Vec2(200.0f);
  // Sized from the shorter side so it stays round in a stretched rectangle: 200 by 300 gives a
  // knob of 84.
  const float knob = std::min(size.x, size.y) * 0.42f;
  Visual(self, "Ring", "Ring", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), {1.0f, 1.0f, 1.0f, 0.55f});
  Visual(self, "Knob", "Knob", Vec2(0.5f), Vec2(0.5f), Vec2(knob), {1.0f, 1.0f, 1.0f, 0.8f});
}

void Joystick::Write(const Vec2& axes) {
  axes_ = axes;
  // An unnamed stick publishes under its object's name.
  const std::string& name = controlName.empty() ? GetObject().Name() : controlName;
  if (auto* input = GetWorld().GetSystem<engine::InputSystem>()) input->Control(name).SetAxes(axes);
  if (engine::Object* knob = GetObject().Find("Knob")) {
    if (auto* knobRect = knob->GetComponent<engine::UiRect>()) {
      const auto* rect = GetComponent<engine::UiRect>();
      const Vec2 size = rect != nullptr ? rect->size : Vec2(200.0f);
      // The travel is half the shorter side times `handleRange`, as in FromPointer: at size 200
      // and range 1, full deflection moves the knob 100 from the centre.
      knobRect->anchoredPosition = axes * (std::min(size.x, size.y) * 0.5f * handleRange);
    }
  }
}

void Joystick::FromPointer(const engine::UiPointerEvent& event) {
  // The pointer takes over, and its release writes the zero, so OnFrame must not write another for
  // a key or pad that was active before.
  keyboardActive_ = gamepadActive_ = false;
  const Vec2 centre = event.rect.Center();
  // The lower limits keep the divisor at 1 or more, even for an empty rectangle or a zero range.
  // With a radius of 100, a pointer 50 to the right gives x = 0.5.
  const float radius = std::max(
      1.0f, std::min(event.rect.width, event.rect.height) * 0.5f * std::max(0.05f, handleRange));
  // Screen y grows downwards; the stick's y grows upwards.
  Vec2 axes((event.position.x - centre.x) / radius, (centre.y - event.position.y) / radius);
  const float length = glm::length(axes);
  // Dragging beyond the radius keeps the direction at full deflection. The dead zone only cuts off
  // and does not rescale: at 0.2, a length of 0.1 gives 0 and 0.3 stays 0.3.
  if (length > 1.0f) axes /= length;
  if (length < deadZone) axes = Vec2(0.0f);
  Write(axes);
}

void Joystick::OnRelease(const engine::UiPointerEvent& /*event*/, bool /*click*/) {
  Write(Vec2(0.0f));
}

void Joystick::OnDisable() {
  UiSelectable::OnDisable();  // releases a held stick, which writes 0
  keyboardActive_ = gamepadActive_ = false;
}

engine::Vec2 Joystick::KeyboardAxes() const {
  const auto* input = GetWorld().GetSystem<engine::InputSystem>();
  if (!keyboard || input == nullptr) return Vec2(0.0f);
  using engine::Key;
  auto held = [&](Key a, Key b) { return input->KeyHeld(a) || input->KeyHeld(b); };
  Vec2 axes(0.0f);
  if (held(Key::D, Key::Right)) axes.x += 1.0f;
  if (held(Key::A, Key::Left)) axes.x -= 1.0f;
  if (held(Key::W, Key::Up)) axes.y += 1.0f;
  if (held(Key::S, Key::Down)) axes.y -= 1.0f;
  // Diagonals become about (0.71, 0.71), no faster than a single key. Opposite keys can leave
  // zero, which has no direction to normalize.
  return axes != Vec2(0.0f) ? glm::normalize(axes) : axes;
}

engine::Vec2 Joystick::GamepadAxes() const {
  const auto* input = GetWorld().GetSystem<engine::InputSystem>();
  if (!gamepad || input == nullptr) return Vec2(0.0f);
  Vec2 stick = input->GamepadStick(engine::GamepadAxis::LeftX, engine::GamepadAxis::LeftY);
  const float length = glm::length(stick);
  // The cap at 0.95 keeps the divisor 1 - dead above zero. With a dead zone of 0.2, a length of
  // 0.6 gives 0.4 / 0.8 = 0.5.
  const float dead = std::clamp(gamepadDeadZone, 0.0f, 0.95f);
  // Including equality also catches a resting stick when the dead zone is 0, before the division
  // by its length.
  if (length <= dead) return Vec2(0.0f);
  // Rescaled so the stick's travel beyond the dead zone spans the whole range.
  return stick / length * std::min(1.0f, (length - dead) / (1.0f - dead));
}

void Joystick::OnFrame() {
  // While the pointer holds the stick, keys and pad are not polled, so they cannot overwrite it.
  if (IsPressed()) return;
  const Vec2 keys = KeyboardAxes();
  if (keys != Vec2(0.0f)) {
    keyboardActive_ = true;
    gamepadActive_ = false;
    Write(keys);
    return;
  }
  // Keys were just let go: the zero goes out first, then a deflected pad may still replace it in
  // this same frame.
  if (keyboardActive_) {
    keyboardActive_ = false;
    Write(Vec2(0.0f));
  }
  const Vec2 pad = GamepadAxes();
  if (pad != Vec2(0.0f)) {
    gamepadActive_ = true;
    Write(pad);
  } else if (gamepadActive_) {
    gamepadActive_ = false;
    Write(Vec2(0.0f));
  }
}

}  // namespace packages
