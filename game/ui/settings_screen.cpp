/*
 * Builds the settings page in code and keeps it in step with the settings store. OnCreate lays out
 * one row per option plus a footer, and the buttons call back into Step or ShowControls. Step
 * reads the store, changes one preference, writes it back and refreshes the texts through OnFrame,
 * so the store stays the only place where values live. Rows, pages and buttons are found again by
 * object name, so the names used when building and when looking up must agree.
 */
#include "game/ui/settings_screen.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/core/object_refs.h"
#include "game/core/player_settings.h"
#include "game/core/player_texts.h"
#include "game/ui/controls_screen.h"
#include "game/ui/ui_build.h"

namespace game::ui {
namespace {

using K = PlayerSettingsKeys;

constexpr float kButtonWidth = 72.0f;
constexpr float kValueWidth = 250.0f;
const engine::Vec4 kValueColor{1.0f, 0.82f, 0.25f, 1.0f};

// Moves `value` one step in `direction` within low..high.
int StepInt(int value, int direction, int step, int low, int high) {
  // The clamp also pulls in values off the grid: 95 stepped up by 10 within 0..100 gives 100, not
  // 105.
  return std::clamp(value + direction * step, low, high);
}

// The next of `choices` after (or before) `current`, going round; the first when it is not there.
template <class T, class List>
T StepChoice(const T& current, int direction, const List& choices) {
  const auto n = static_cast<int>(std::size(choices));
  int index = 0;
  for (int i = 0; i < n; ++i) {
    if (T(choices[static_cast<std::size_t>(i)]) == current) index = i;
  }
  // In C++ the remainder of a negative number is negative, hence the added n: from index 0 of 3
  // going back, -1 % 3 is -1, plus 3 is 2, the last choice.
  return T(choices[static_cast<std::size_t>(((index + direction) % n + n) % n)]);
}

std::string OnOff(bool on) {
  return on ? texts::On : texts::Off;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values
  // other than EOF.
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The order here is the order on screen. A new option also needs a branch in Step and in
// ValueText, otherwise its buttons do nothing and its value stays empty.
const std::vector<SettingsScreen::Option>& SettingsScreen::Options() {
  static const std::vector<Option> options{
      {K::MusicVolume, "MUSIC VOLUME"},
      {K::SoundVolume, "SOUND VOLUME"},
      {K::CameraSensitivity, "CAMERA SPEED"},
      {K::InvertY, "INVERT LOOK"},
      {K::CameraShake, "CAMERA SHAKE"},
      {K::GraphicsQuality, "GRAPHICS"},
      {K::FrameRateCap, "FRAME RATE"},
      {K::TextSize, "TEXT SIZE"},
      {K::Language, "LANGUAGE"},
  };
  return options;
}

void SettingsScreen::Fields(engine::FieldVisitor& fields) {
  fields.Field("close", close);
  fields.Field("rowGap", rowGap);
}

void SettingsScreen::OnCreate() {
  const std::vector<Option>& options = Options();
  // The footer counts as a row when the height is split, which leaves the bottom strip free for
  // its buttons.
  const int rows = static_cast<int>(options.size()) + 1;  // and the footer
  const float rowHeight = RowHeight(rows);
  engine::Object& page = build::Page(GetWorld(), GetObject(), "Options");
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    BuildRow(page, options[static_cast<std::size_t>(i)], i, rows);
  }
  const bool controls = ControlsScreen::HasBindings(GetWorld(), ControlsScreen::kBindingsTemplate);
  if (controls) BuildControlsPage(rowHeight);
  // The listeners hold a handle instead of a bare pointer and check it on each press, so a press
  // after the component is gone does nothing.
  engine::Handle<SettingsScreen> self(this);
  const bool closes = !close.path.empty();
  if (controls) {
    engine::Object& toggle = build::Button(GetWorld(), GetObject(), "SettingsControls",
                                           texts::ControlsPage, 0.0f, 300.0f, rowHeight - 4.0f);
    // With both footer buttons they sit at 30 % and 70 % of the width; one alone is centred.
    PlaceAtBottom(toggle, closes ? 0.3f : 0.5f);
    toggle.GetComponent<engine::UiButton>()->AddListener([self] {
      if (SettingsScreen* screen = self.Get()) screen->ShowControls(!screen->ShowingControls());
    });
  }
  if (closes) {
    engine::Object& button = build::Button(GetWorld(), GetObject(), "SettingsClose", texts::Back,
                                           0.0f, 260.0f, rowHeight - 4.0f);
    PlaceAtBottom(button, controls ? 0.7f : 0.5f);
    button.GetComponent<engine::UiButton>()->AddListener([self] {
      if (SettingsScreen* screen = self.Get()) {
        // Turns back to the option rows before hiding the target, which is looked up at press time
        // rather than when the screen is built.
        screen->ShowControls(false);
        if (engine::Object* target = ResolveObjectRef(*screen, screen->close)) {
          target->SetActive(false);
        }
      }
    });
  }
  // Fills in the value texts at once, since BuildRow creates them empty.
  OnFrame();
}

void SettingsScreen::BuildControlsPage(float rowHeight) {
  // The controls page takes the same place above the footer, at a fixed size so its rows know
  // their height when they are built.
  engine::Object& controls = build::Page(GetWorld(), GetObject(), "Controls");
  auto& area = *controls.GetComponent<engine::UiRect>();
  area.pivot = {0.5f, 1.0f};
  area.size = {0.0f, -(rowHeight + rowGap)};
  if (const auto* own = GetObject().GetComponent<engine::UiRect>()) {
    // Anchoring to a single point makes the size absolute instead of relative to the parent. With
    // a height of 540, a gap of 6 and ten rows, a row is 48.6 high and the page gets 540 - 48.6 -
    // 6 = 485.4.
    area.anchorMin = area.anchorMax = {0.5f, 1.0f};
    area.size = {own->size.x, own->size.y - rowHeight - rowGap};
  }
  controls.AddComponent<ControlsScreen>();
  controls.SetActive(false);
}

bool SettingsScreen::ShowingControls() const {
  const engine::Object* controls = GetObject().Find("Controls");
  return controls != nullptr && controls->ActiveSelf();
}

void SettingsScreen::ShowControls(bool show) {
  engine::Object* options = GetObject().Find("Options");
  engine::Object* controls = GetObject().Find("Controls");
  // When no controls page was built there is nothing to swap, and the option rows must stay
  // visible.
  if (options == nullptr || controls == nullptr) return;
  options->SetActive(!show);
  controls->SetActive(show);
  // The button names the page it leads to, so its label changes with each swap.
  if (engine::Object* toggle = GetObject().Find("SettingsControls/Text")) {
    if (auto* text = toggle->GetComponent<engine::UiText>()) {
      text->text = show ? texts::OptionsPage : texts::ControlsPage;
    }
  }
}

void SettingsScreen::PlaceAtBottom(engine::Object& button, float across) {
  auto& r = *button.GetComponent<engine::UiRect>();
  r.anchorMin = r.anchorMax = {across, 0.0f};
  r.pivot = {0.5f, 0.0f};
  r.anchoredPosition = {0.0f, 0.0f};
}

// Lays the controls out from the row's right edge leftwards: ">" from -8 to -80, the value from
// -86 to -336, "<" from -342 to -414. The 434 units passed to Row as its right part (2 * 72 + 250
// + 40) cover all of this and keep the label clear of it; changing a width means checking these
// sums.
void SettingsScreen::BuildRow(engine::Object& parent, const Option& option, int index, int count) {
  const float rowHeight = RowHeight(count);
  engine::Object& row =
      build::Row(GetWorld(), parent, std::string("Row:") + option.key, option.label, index,
                 rowHeight, rowGap, 2.0f * kButtonWidth + kValueWidth + 40.0f);
  const float buttonHeight = rowHeight - 8.0f;
  const std::string key = option.key;
  engine::Handle<SettingsScreen> self(this);
  engine::Object& less =
      build::Button(GetWorld(), row, "Setting:" + key + ":-", "<",
                    -(kButtonWidth + kValueWidth + 20.0f), kButtonWidth, buttonHeight);
  less.GetComponent<engine::UiButton>()->AddListener([self, key] {
    if (SettingsScreen* screen = self.Get()) screen->Step(key, -1);
  });
  engine::Object& value = GetWorld().CreateObject("Value", &row);
  build::Rect(value, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-(kButtonWidth + 14.0f), 0.0f},
              {kValueWidth, rowHeight});
  build::Text(value, "", engine::UiTextAlignment::MiddleCenter, kValueColor);
  engine::Object& more = build::Button(GetWorld(), row, "Setting:" + key + ":+", ">", -8.0f,
                                       kButtonWidth, buttonHeight);
  more.GetComponent<engine::UiButton>()->AddListener([self, key] {
    if (SettingsScreen* screen = self.Get()) screen->Step(key, +1);
  });
}

// Takes the gaps off first and splits the rest: ten rows in 540 with gaps of 6 give (540 - 54) /
// 10 = 48.6. Without a UiRect a height of 540 is assumed, and a row count below 1 is treated as 1.
float SettingsScreen::RowHeight(int rows) const {
  const auto* rect = GetObject().GetComponent<engine::UiRect>();
  const float height = rect != nullptr ? rect->size.y : 540.0f;
  const float n = static_cast<float>(std::max(rows, 1));
  return (height - rowGap * (n - 1.0f)) / n;
}

void SettingsScreen::OnFrame() {
  // One reading of the store serves all rows, and a row or text that cannot be found is passed
  // over.
  const PlayerSettings s = PlayerSettings::Of(GetWorld());
  for (const Option& option : Options()) {
    engine::Object* row = GetObject().Find(std::string("Options/Row:") + option.key);
    engine::Object* value = row != nullptr ? row->Find("Value") : nullptr;
    auto* text = value != nullptr ? value->GetComponent<engine::UiText>() : nullptr;
    if (text != nullptr) text->text = ValueText(option.key, s);
  }
}

std::vector<std::string> SettingsScreen::Languages() const {
  // "auto" is not a language of the text table, so it is put in front as a choice of its own. It
  // is also the only choice when there is no UI system.
  std::vector<std::string> codes{"auto"};
  if (const auto* ui = GetWorld().GetSystem<engine::UiSystem>()) {
    for (const std::string& code : ui->Texts().Languages())
      codes.push_back(code);
  }
  return codes;
}

void SettingsScreen::Step(const std::string& key, int direction) {
  if (!GetWorld().HasSettings()) return;
  engine::SettingsStore& store = GetWorld().Settings();
  // Starts from a fresh reading, so writing the whole set back keeps changes made elsewhere in the
  // meantime.
  PlayerSettings s = PlayerSettings::Read(store);
  if (key == K::MusicVolume) {
    s.musicVolume = StepInt(s.musicVolume, direction, 10, 0, 100);
  } else if (key == K::SoundVolume) {
    s.soundVolume = StepInt(s.soundVolume, direction, 10, 0, 100);
  } else if (key == K::CameraSensitivity) {
    s.cameraSensitivity = StepInt(s.cameraSensitivity, direction, 25, 25, 200);
  } else if (key == K::InvertY) {
    // With two states both buttons do the same, so the direction is ignored.
    s.invertY = !s.invertY;
  } else if (key == K::CameraShake) {
    s.cameraShake = !s.cameraShake;
  } else if (key == K::GraphicsQuality) {
    std::vector<std::string> names;
    for (const GraphicsPreset& p : kGraphicsPresets)
      names.emplace_back(p.name);
    s.graphicsQuality = StepChoice<std::string>(s.graphicsQuality, direction, names);
  } else if (key == K::FrameRateCap) {
    s.frameRateCap = StepChoice<int>(s.frameRateCap, direction, kFrameRateCaps);
  } else if (key == K::TextSize) {
    s.textSize = StepInt(s.textSize, direction, 10, 80, 140);
  } else if (key == K::Language) {
    s.language = StepChoice<std::string>(s.language, direction, Languages());
  } else {
    // Leaves before the write, so an unknown key does not touch the store.
    return;
  }
  s.Write(store);
  // Shows the new value right away instead of on the next frame.
  OnFrame();
}

std::string SettingsScreen::ValueText(const std::string& key) const {
  return ValueText(key, PlayerSettings::Of(GetWorld()));
}

std::string SettingsScreen::ValueText(const std::string& key, const PlayerSettings& s) const {
  if (key == K::MusicVolume) return std::to_string(s.musicVolume);
  if (key == K::SoundVolume) return std::to_string(s.soundVolume);
  if (key == K::CameraSensitivity) return std::to_string(s.cameraSensitivity) + " %";
  if (key == K::InvertY) return OnOff(s.invertY);
  if (key == K::CameraShake) return OnOff(s.cameraShake);
  if (key == K::GraphicsQuality) return Upper(s.graphicsQuality);
  // A cap of zero or less means no limit and is shown as a word.
  if (key == K::FrameRateCap)
    return s.frameRateCap > 0 ? std::to_string(s.frameRateCap) : texts::None;
  if (key == K::TextSize) return std::to_string(s.textSize) + " %";
  if (key == K::Language) {
    // Handled before the name lookup because "auto" is a choice, not a language code.
    if (s.language == "auto") return texts::Automatic;
    const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
    return ui != nullptr ? ui->Texts().NameOf(s.language) : s.language;
  }
  return {};
}

}  // namespace game::ui
