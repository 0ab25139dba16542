#include "packages/controls/key_buttons.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace packages {

void KeyButtons::OnCreate() {
  for (const KeyButton& b : bindings) {
    if (!engine::KeyFromName(b.key)) {
      engine::Log::Warning("KeyButtons on \"", GetObject().Name(), "\": no key named \"", b.key,
                           "\" (for \"", b.button, "\")");
    }
  }
  if (engine::Object* o = legend.Get()) {
    if (auto* text = o->GetComponent<engine::UiText>()) {
      std::string lines;
      for (const KeyButton& b : bindings)
        lines += b.key + "  " + b.button + "\n";
      text->text = lines;
    }
    o->SetActive(false);
  }
}

void KeyButtons::OnFrame() {
  auto* input = GetWorld().GetSystem<engine::InputSystem>();
  auto* ui = GetWorld().GetSystem<engine::UiSystem>();
  if (input == nullptr || ui == nullptr) return;
  for (const KeyButton& b : bindings) {
    const std::optional<engine::Key> key = engine::KeyFromName(b.key);
    if (!key) continue;
    const bool holding = std::find(held_.begin(), held_.end(), b.button) != held_.end();
    if (input->KeyDown(*key) && !holding && ui->PressByName(b.button)) {
      // A tap (down and up within one frame) is a whole click.
      if (input->KeyUp(*key) && !input->KeyHeld(*key)) {
        ui->ReleaseByName(b.button);
      } else {
        held_.push_back(b.button);
      }
    } else if (input->KeyUp(*key) && holding) {
      ui->ReleaseByName(b.button);
      std::erase(held_, b.button);
    }
  }
  if (const auto key = engine::KeyFromName(legendKey); key && input->KeyDown(*key)) {
    if (engine::Object* o = legend.Get()) o->SetActive(!o->ActiveSelf());
  }
}

}  // namespace packages
