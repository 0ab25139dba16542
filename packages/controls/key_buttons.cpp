/*
 * Turns key and gamepad presses into presses of on-screen buttons found by name. OnCreate warns
 * about names that parse to nothing and builds the working bindings; OnFrame refreshes them, then
 * compares the input for each binding with held_ to decide whether to press, keep or release its
 * button. Refresh copies the data's bindings, lays the player's stored replacements over them and
 * rewrites the legend. The copy keeps the order of the data, because held_ refers to bindings by
 * index.
 */
#include "packages/controls/key_buttons.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace packages {
namespace {

// The input of one binding, key and pad button merged: `held` is the state now, `down` is true in
// the frame of the press.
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
  // While navigating, a navigation button reads as neither down nor held. A button that such a pad
  // button already holds is therefore released by OnFrame once a focus appears.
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
  Refresh();
  // The legend starts hidden, so the first press of legendKey shows it.
  if (engine::Object* o = legend.Get()) o->SetActive(false);
}

// Runs each frame, so it returns early unless the store's revision, the language or the number of
// bindings has changed. A world without a settings store counts as revision 0, and read_ forces
// the first pass even when the other values already match.
void KeyButtons::Refresh() {
  const bool stored = GetWorld().HasSettings();
  const std::uint64_t revision = stored ? GetWorld().Settings().Revision() : 0;
  const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  const std::string language = ui != nullptr ? ui->Texts().Language() : "";
  if (read_ && revision == revision_ && language == language_ &&
      effective_.size() == bindings.size()) {
    return;
  }
  read_ = true;
  language_ = language;
  revision_ = revision;
  // Starting again from the data's bindings lets a replacement that is gone from the store fall
  // back to the original.
  effective_ = bindings;
  if (stored) {
    const engine::SettingsStore& store = GetWorld().Settings();
    // A name that is no key or pad button (a hand-edited file) leaves the data's binding.
    for (KeyButton& b : effective_) {
      if (const std::string key = store.GetString(KeyOverride(b.button));
          engine::KeyFromName(key)) {
        b.key = key;
      }
      if (const std::string pad = store.GetString(PadOverride(b.button));
          engine::GamepadButtonFromName(pad)) {
        b.pad = pad;
      }
    }
  }
  FillLegend();
}

std::string KeyButtons::KeysText(const KeyButton& binding, const engine::World& world) {
  const auto* ui = world.GetSystem<engine::UiSystem>();
  auto shown = [ui](const std::string& text) {
    return ui != nullptr ? ui->Texts().Translate(text) : text;
  };
  std::string keys = binding.key.empty() ? "" : shown(binding.key);
  if (!binding.pad.empty()) {
    // The separator appears only after a key: with no key and pad "West" the untranslated text is
    // "pad West".
    keys += (keys.empty() ? "" : " / ") + shown("pad") + " " + shown(binding.pad);
  }
  return keys;
}

void KeyButtons::FillLegend() {
  engine::Object* o = legend.Get();
  auto* text = o != nullptr ? o->GetComponent<engine::UiText>() : nullptr;
  if (text == nullptr) return;
  const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  std::string lines;
  for (const KeyButton& b : effective_) {
    const std::string label = b.label.empty() ? b.button : b.label;
    const std::string line = KeysText(b, GetWorld()) + "  " +
                             (ui != nullptr ? ui->Texts().Translate(label) : label) + "\n";
    if (lines.find(line) == std::string::npos) lines += line;
  }
  text->text = lines;
}

void KeyButtons::OnFrame() {
  auto* input = GetWorld().GetSystem<engine::InputSystem>();
  auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  if (input == nullptr || ui == nullptr) return;
  // While the UI has a focus, a navigator is at work: the pad's navigation buttons are its own.
  const bool navigating = ui->Focus() != nullptr;
  // The bindings must be current before the loop, as both the input read and the index kept in
  // held_ come from effective_.
  Refresh();
  for (std::size_t i = 0; i < effective_.size(); ++i) {
    const KeyButton& b = effective_[i];
    const BindingState state = Read(*input, b, navigating);
    auto holder = std::find_if(held_.begin(), held_.end(),
                               [&](const auto& entry) { return entry.first == b.button; });
    // Only the frame of the press can start a hold. If the button is missing, unreachable or
    // refuses the press, nothing is recorded, and the key must go down again for another try.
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
