/*
 * Lets the player rebind keys and pad buttons and keeps the choices as overrides in the settings
 * store. At creation ReadBindings groups the bindings into controls, Build makes a row with a key
 * and a pad button for each, and Refresh writes the names in effect on them. Pressing one of these
 * buttons calls Listen; OnFrame then waits for a press and hands its name to Bind, which refuses
 * it or stores it. The button listeners capture a control's index, so the controls must keep their
 * order once the rows are built.
 */
#include "game/ui/controls_screen.h"

#include <algorithm>

#include "engine/core/json_field_reader.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_system.h"
#include "engine/input/key.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/player_texts.h"
#include "game/ui/ui_build.h"

namespace game::ui {
namespace {

using packages::KeyButton;
using packages::KeyButtons;

constexpr float kKeyWidth = 120.0f;
constexpr float kPadWidth = 190.0f;
constexpr float kFontSize = 22.0f;
constexpr double kStatusSeconds = 4.0;
const engine::Vec4 kStatusColor{1.0f, 0.82f, 0.25f, 1.0f};

// The KeyButtons component data of template `t` or of one of its children, or null.
const nlohmann::json* KeyButtonsData(const engine::ObjectTemplate& t) {
  // The template's own components come before its children, and the first match ends the search.
  // The pointer leads into the template's data and is valid only as long as that is.
  for (const auto& component : t.components) {
    if (component.type == "KeyButtons") return &component.fields;
  }
  for (const auto& child : t.children) {
    if (const nlohmann::json* found = KeyButtonsData(child)) return found;
  }
  return nullptr;
}

// A control has at least one binding, because ReadBindings adds one as soon as it creates the
// control; front() relies on this here and throughout the class. Refresh finds the rows again by
// this name.
std::string RowName(const ControlsScreen::Control& control) {
  return "Control:" + control.bindings.front().button;
}

}  // namespace

void ControlsScreen::Fields(engine::FieldVisitor& fields) {
  fields.Field("bindingsFrom", bindingsFrom);
  fields.Field("rowGap", rowGap);
}

ControlsScreen::Source ControlsScreen::ReadSource(const engine::World& world,
                                                  const std::string& from) {
  if (const KeyButtons* live = world.FindComponent<KeyButtons>(true)) {
    return {live->bindings, live->legendKey};
  }
  // Without a live KeyButtons the bindings come from the template named `from`. If that has none
  // either, the empty Source makes HasBindings false and OnCreate build nothing.
  const engine::ObjectTemplate* t = world.Templates().Find(from);
  const nlohmann::json* data = t != nullptr ? KeyButtonsData(*t) : nullptr;
  if (data == nullptr) return {};
  KeyButtons read;
  engine::JsonFieldReader reader(*data, t->file, {"type", "enabled", "legend"});
  read.Fields(reader);
  return {read.bindings, read.legendKey};
}

bool ControlsScreen::HasBindings(const engine::World& world, const std::string& from) {
  return !ReadSource(world, from).bindings.empty();
}

void ControlsScreen::ReadBindings() {
  const Source source = ReadSource(GetWorld(), bindingsFrom);
  legendKey_ = source.legendKey;
  for (const KeyButton& b : source.bindings) {
    // Bindings with the same label form one control, in order of first appearance, so one rebind
    // covers them all. Labels A, B, A give two controls, the first with two bindings.
    const std::string label = b.label.empty() ? b.button : b.label;
    auto same = std::find_if(controls_.begin(), controls_.end(),
                             [&](const Control& c) { return c.label == label; });
    // insert returns an iterator to the new element, so `same` stays valid even if the vector had
    // to grow.
    if (same == controls_.end()) same = controls_.insert(controls_.end(), Control{label, {}});
    same->bindings.push_back(b);
  }
}

void ControlsScreen::OnCreate() {
  ReadBindings();
  if (controls_.empty()) return;  // no page: the settings screen offers none
  Build();
  Refresh();
}

void ControlsScreen::Build() {
  const auto* rect = GetObject().GetComponent<engine::UiRect>();
  const float height = rect != nullptr && rect->size.y > 0.0f ? rect->size.y : 480.0f;
  // Rounds up, so the left column takes the odd control: 5 controls give 3 on the left and 2 on
  // the right. Refresh repeats this sum to find the rows, so change both together.
  const int perColumn = static_cast<int>((controls_.size() + 1) / 2);
  const float rows = static_cast<float>(perColumn + 1);  // and the status line
  // Shares out what is left after the gaps. With 5 controls, a height of 480 and a rowGap of 8,
  // there are 4 rows and 3 gaps: (480 - 24) / 4 = 114.
  const float rowHeight = (height - rowGap * (rows - 1.0f)) / rows;
  // The listeners hold a handle instead of `this`, so a press that arrives after the screen is
  // gone does nothing.
  engine::Handle<ControlsScreen> self(this);
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const int column = static_cast<int>(i) / perColumn;
    const std::string side = column == 0 ? "Left" : "Right";
    // Each half is made for its first row and found by name for the later ones.
    engine::Object* half = GetObject().Find(side);
    if (half == nullptr) {
      half = &build::Page(GetWorld(), GetObject(), side);
      auto& r = *half->GetComponent<engine::UiRect>();
      r.anchorMin = {column == 0 ? 0.0f : 0.5f, 0.0f};
      r.anchorMax = {column == 0 ? 0.5f : 1.0f, 1.0f};
      r.anchoredPosition = {column == 0 ? -rowGap : rowGap, 0.0f};
      r.size = {-rowGap, 0.0f};
    }
    const Control& control = controls_[i];
    engine::Object& row = build::Row(GetWorld(), *half, RowName(control), control.label,
                                     static_cast<int>(i) % perColumn, rowHeight, rowGap,
                                     kKeyWidth + kPadWidth + 16.0f, kFontSize);
    for (const bool pad : {false, true}) {
      engine::Object& button = build::Button(
          GetWorld(), row, "Rebind:" + control.bindings.front().button + (pad ? ":pad" : ":key"),
          "", pad ? -4.0f : -(kPadWidth + 10.0f), pad ? kPadWidth : kKeyWidth, rowHeight - 6.0f);
      if (auto* text = button.GetComponentInChildren<engine::UiText>()) text->fontSize = kFontSize;
      button.GetComponent<engine::UiButton>()->AddListener([self, i, pad] {
        if (ControlsScreen* screen = self.Get()) screen->Listen(i, pad);
      });
    }
  }
  engine::Object& status = GetWorld().CreateObject("Status", &GetObject());
  // The width gives up 300 in all: the 24 of the left offset, the 260 of the defaults button made
  // below and a gap of 16. A wider button needs the same change here.
  build::Rect(status, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 0.0f},
              {-(24.0f + 260.0f + 16.0f), rowHeight});
  build::Text(status, "", engine::UiTextAlignment::MiddleLeft, kStatusColor, kFontSize);
  engine::Object& defaults = build::Button(GetWorld(), GetObject(), "ControlsDefaults",
                                           texts::Defaults, 0.0f, 260.0f, rowHeight - 4.0f);
  auto& r = *defaults.GetComponent<engine::UiRect>();
  r.anchorMin = r.anchorMax = r.pivot = {1.0f, 0.0f};
  defaults.GetComponent<engine::UiButton>()->AddListener([self] {
    if (ControlsScreen* screen = self.Get()) screen->RestoreDefaults();
  });
}

// Looks only at the first binding of each control, so a button merged in behind another under a
// shared label gives -1.
int ControlsScreen::IndexOf(const std::string& button) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].bindings.front().button == button) return static_cast<int>(i);
  }
  return -1;
}

std::string ControlsScreen::Current(std::size_t index, bool pad) const {
  if (index >= controls_.size()) return {};
  // The first binding speaks for the whole control, as Bind gives one name to all of them.
  const KeyButton& b = controls_[index].bindings.front();
  if (!GetWorld().HasSettings()) return pad ? b.pad : b.key;
  // Read as KeyButtons reads it: a stored name that is no key or pad button leaves the data's.
  const engine::SettingsStore& store = GetWorld().Settings();
  if (pad) {
    const std::string name = store.GetString(KeyButtons::PadOverride(b.button));
    return engine::GamepadButtonFromName(name) ? name : b.pad;
  }
  const std::string name = store.GetString(KeyButtons::KeyOverride(b.button));
  return engine::KeyFromName(name) ? name : b.key;
}

void ControlsScreen::Listen(std::size_t index, bool pad) {
  if (index >= controls_.size()) return;
  listening_ = static_cast<int>(index);
  listeningPad_ = pad;
  listenFrame_ = GetWorld().GetTime().FrameCount();
  status_ = texts::Format(Translate(pad ? texts::PressAPadButton : texts::PressAKey),
                          {Translate(controls_[index].label)});
  // Zero turns off the timeout in OnFrame, so the prompt does not vanish while the player is still
  // choosing.
  statusUntil_ = 0.0;
}

// All checks come before the first write, so a refused name leaves the store as it was. Names that
// are unknown for the chosen device are refused without a message.
bool ControlsScreen::Bind(std::size_t index, bool pad, const std::string& name) {
  if (index >= controls_.size() || !GetWorld().HasSettings()) return false;
  if (pad ? !engine::GamepadButtonFromName(name) : !engine::KeyFromName(name)) return false;
  const double now = GetWorld().GetTime().UnscaledTime();
  if (!pad && name == legendKey_) {
    status_ = texts::Format(Translate(texts::LegendKeyTaken), {Translate(name)});
    statusUntil_ = now + kStatusSeconds;
    return false;
  }
  // The pad button the data gives this control. If two controls both have pad button P in the data
  // and one was moved away, it may return to P although the other still uses it; a control with a
  // different button in the data may not take P.
  const std::string& ownPlace = controls_[index].bindings.front().pad;
  for (std::size_t other = 0; other < controls_.size(); ++other) {
    // Compares with the names in effect, not the data's, so a key that another control has given
    // up is free. The control itself is skipped, so its current key is accepted again.
    if (other == index || Current(other, pad) != name) continue;
    // The game's own layout shares this pad button between forms: it may be shared again.
    if (pad && name == ownPlace && controls_[other].bindings.front().pad == ownPlace) continue;
    status_ = texts::Format(
        Translate(texts::InUse),
        {packages::KeyButtons::KeysText(
             pad ? KeyButton{"", name, "", ""} : KeyButton{name, "", "", ""}, GetWorld()),
         Translate(controls_[other].label)});
    statusUntil_ = now + kStatusSeconds;
    return false;
  }
  engine::SettingsStore& store = GetWorld().Settings();
  for (const KeyButton& b : controls_[index].bindings) {
    const std::string key =
        pad ? KeyButtons::PadOverride(b.button) : KeyButtons::KeyOverride(b.button);
    // Choosing the data's own name removes the override instead of storing a copy. This is decided
    // for each binding: if a control joins defaults Q and E, choosing Q deletes the first override
    // and stores Q for the second.
    if (name == (pad ? b.pad : b.key)) {
      store.DeleteKey(key);
    } else {
      store.SetString(key, name);
    }
  }
  status_.clear();
  return true;
}

void ControlsScreen::RestoreDefaults() {
  // Stops a pending listen, or the next press would bind a key over the defaults just restored.
  listening_ = -1;
  if (GetWorld().HasSettings()) {
    engine::SettingsStore& store = GetWorld().Settings();
    for (const Control& control : controls_) {
      for (const KeyButton& b : control.bindings) {
        store.DeleteKey(KeyButtons::KeyOverride(b.button));
        store.DeleteKey(KeyButtons::PadOverride(b.button));
      }
    }
  }
  status_ = Translate(texts::DefaultsBack);
  statusUntil_ = GetWorld().GetTime().UnscaledTime() + kStatusSeconds;
  Refresh();
}

void ControlsScreen::OnFrame() {
  auto* input = GetWorld().GetSystem<engine::InputSystem>();
  // The press that asked for a key is not the key: listening starts on the next frame.
  if (listening_ >= 0 && input != nullptr && GetWorld().GetTime().FrameCount() > listenFrame_) {
    const auto index = static_cast<std::size_t>(listening_);
    // Tested before the binding loops and for both devices, so Escape and Back always cancel and
    // can't be bound from here.
    if (input->KeyDown(engine::Key::Escape) ||
        input->AnyGamepadButtonDown(engine::GamepadButton::Back)) {
      listening_ = -1;
      status_.clear();
    } else if (!listeningPad_) {
      // If several keys go down in the same frame, the one with the lowest number is taken and the
      // rest are ignored.
      for (int k = 0; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (!input->KeyDown(key)) continue;
        // Listening ends before Bind gives its verdict, so after a refusal the player must press
        // the row's button again.
        listening_ = -1;
        Bind(index, false, std::string(engine::KeyName(key)));
        break;
      }
    } else {
      for (int b = 0; b < engine::kGamepadButtonCount; ++b) {
        const auto button = static_cast<engine::GamepadButton>(b);
        if (!input->AnyGamepadButtonDown(button)) continue;
        listening_ = -1;
        Bind(index, true, std::string(engine::GamepadButtonName(button)));
        break;
      }
    }
  }
  // Unscaled time lets a message expire even while game time is stopped.
  if (statusUntil_ > 0.0 && GetWorld().GetTime().UnscaledTime() >= statusUntil_) {
    status_.clear();
    statusUntil_ = 0.0;
  }
  Refresh();
}

// Drops a pending listen, so the first key pressed after the screen is shown again isn't taken as
// a binding.
void ControlsScreen::OnDisable() {
  listening_ = -1;
  status_.clear();
  statusUntil_ = 0.0;
}

void ControlsScreen::Refresh() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    for (const bool pad : {false, true}) {
      // The path must mirror the names given in Build, for example
      // "Left/Control:Jump/Rebind:Jump:key/Text" for a first button named Jump. A mismatch raises
      // no error: the text is skipped and keeps its old content.
      engine::Object* button = GetObject().Find(
          std::string(i < (controls_.size() + 1) / 2 ? "Left/" : "Right/") + RowName(controls_[i]) +
          "/Rebind:" + controls_[i].bindings.front().button + (pad ? ":pad" : ":key") + "/Text");
      auto* text = button != nullptr ? button->GetComponent<engine::UiText>() : nullptr;
      if (text == nullptr) continue;
      const bool waiting = listening_ == static_cast<int>(i) && listeningPad_ == pad;
      const std::string current = Current(i, pad);
      // Three dots mark the button that waits for a press, and a dash a control with no key or pad
      // button.
      text->text = waiting ? "..." : current.empty() ? "-" : Translate(current);
    }
  }
  if (engine::Object* status = GetObject().Find("Status")) {
    if (auto* text = status->GetComponent<engine::UiText>()) text->text = status_;
  }
}

std::string ControlsScreen::Translate(const std::string& text) const {
  return texts::Shown(GetWorld(), text);
}

}  // namespace game::ui
