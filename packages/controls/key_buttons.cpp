#include "packages/controls/key_buttons.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace packages {
namespace {

struct BindingState {
  bool held = false;
  bool down = false;
};

// The gamepad buttons a UiNavigator moves and confirms with.
bool NavigationButton(engine::GamepadButton b) {
  using engine::GamepadButton;
  return b == GamepadButton::South || b == GamepadButton::East || b == GamepadButton::DPadUp ||
         b == GamepadButton::DPadDown || b == GamepadButton::DPadLeft ||
         b == GamepadButton::DPadRight;
}

BindingState Read(const engine::InputSystem& input, const KeyButton& b, bool navigating) {
  BindingState state;
  if (const auto key = engine::KeyFromName(b.key)) {
    state.held |= input.KeyHeld(*key);
    state.down |= input.KeyDown(*key);
  }
  if (const auto pad = engine::GamepadButtonFromName(b.pad);
      pad && !(navigating && NavigationButton(*pad))) {
    state.held |= input.AnyGamepadButtonHeld(*pad);
    state.down |= input.AnyGamepadButtonDown(*pad);
  }
  return state;
}

}  // namespace

void KeyButtons::OnCreate() {
  for (const KeyButton& b : bindings) {
    if (!b.key.empty() && !engine::KeyFromName(b.key)) {
      engine::Log::Warning("KeyButtons on \"", GetObject().Name(), "\": no key named \"", b.key,
                           "\" (for \"", b.button, "\")");
    }
    if (!b.pad.empty() && !engine::GamepadButtonFromName(b.pad)) {
      engine::Log::Warning("KeyButtons on \"", GetObject().Name(), "\": no gamepad button named \"",
                           b.pad, "\" (for \"", b.button, "\")");
    }
  }
  if (engine::Object* o = legend.Get()) {
    if (auto* text = o->GetComponent<engine::UiText>()) {
      std::string lines;
      for (const KeyButton& b : bindings) {
        std::string keys = b.key;
        if (!b.pad.empty()) keys += (keys.empty() ? "" : " / ") + std::string("pad ") + b.pad;
        const std::string line = keys + "  " + (b.label.empty() ? b.button : b.label) + "\n";
        if (lines.find(line) == std::string::npos) lines += line;
      }
      text->text = lines;
    }
    o->SetActive(false);
  }
}

void KeyButtons::OnFrame() {
  auto* input = GetWorld().GetSystem<engine::InputSystem>();
  auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  if (input == nullptr || ui == nullptr) return;
  // While the UI has a focus, a navigator is at work: the pad's navigation buttons are its own.
  const bool navigating = ui->Focus() != nullptr;
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const KeyButton& b = bindings[i];
    const BindingState state = Read(*input, b, navigating);
    auto holder = std::find_if(held_.begin(), held_.end(),
                               [&](const auto& entry) { return entry.first == b.button; });
    if (state.down && holder == held_.end()) {
      engine::UiSelectable* target = ui->FindReachableByName(b.button);
      if (target == nullptr) continue;
      const engine::UiScreenRect rect = ui->ScreenRectOf(target->GetObject());
      if (!target->Press({rect.Center(), rect})) continue;
      if (state.held) {
        held_.emplace_back(b.button, i);
      } else {
        ui->ReleaseByName(b.button);  // down and up within one frame: a whole click
      }
    } else if (holder != held_.end() && holder->second == i && !state.held) {
      ui->ReleaseByName(b.button);
      held_.erase(holder);
    }
  }
  if (const auto key = engine::KeyFromName(legendKey); key && input->KeyDown(*key)) {
    if (engine::Object* o = legend.Get()) o->SetActive(!o->ActiveSelf());
  }
}

}  // namespace packages
