#include "game/ui/settings_screen.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/core/object_refs.h"
#include "game/core/player_settings.h"

namespace game::ui {
namespace {

using K = PlayerSettingsKeys;

constexpr float kButtonWidth = 72.0f;
constexpr float kValueWidth = 250.0f;
constexpr float kFontSize = 28.0f;
const engine::Vec4 kRowColor{0.14f, 0.16f, 0.22f, 0.92f};
const engine::Vec4 kButtonColor{0.22f, 0.42f, 0.78f, 1.0f};
const engine::Vec4 kValueColor{1.0f, 0.82f, 0.25f, 1.0f};

engine::UiRect& Rect(engine::Object& o, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                     engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
  auto& r = o.AddComponent<engine::UiRect>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.size = size;
  return r;
}

engine::UiText& Text(engine::Object& o, const std::string& text, engine::UiTextAlignment align,
                     engine::Vec4 color = engine::Vec4(1.0f)) {
  auto& t = o.AddComponent<engine::UiText>();
  t.text = text;
  t.fontSize = kFontSize;
  t.alignment = align;
  t.color = color;
  t.catchesPointer = false;
  return t;
}

// Moves `value` one step in `direction` within low..high.
int StepInt(int value, int direction, int step, int low, int high) {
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
  return T(choices[static_cast<std::size_t>(((index + direction) % n + n) % n)]);
}

std::string OnOff(bool on) {
  return on ? "ON" : "OFF";
}

std::string Upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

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
  const int rows = static_cast<int>(options.size()) + (close.path.empty() ? 0 : 1);
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    BuildRow(GetObject(), options[static_cast<std::size_t>(i)], i, rows);
  }
  if (!close.path.empty()) {
    const float rowHeight = RowHeight(rows);
    engine::Object& button =
        AddButton(GetObject(), "SettingsClose", "BACK", 0.0f, 260.0f, rowHeight - 4.0f);
    auto& r = *button.GetComponent<engine::UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0.0f};
    r.pivot = {0.5f, 0.0f};
    r.anchoredPosition = {0.0f, 0.0f};
    engine::Handle<SettingsScreen> self(this);
    button.GetComponent<engine::UiButton>()->AddListener([self] {
      if (SettingsScreen* screen = self.Get()) {
        if (engine::Object* target = ResolveObjectRef(*screen, screen->close)) {
          target->SetActive(false);
        }
      }
    });
  }
  OnFrame();
}

engine::Object& SettingsScreen::AddButton(engine::Object& parent, const std::string& name,
                                          const std::string& label, float x, float width,
                                          float height) {
  engine::Object& button = GetWorld().CreateObject(name, &parent);
  Rect(button, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {x, 0.0f}, {width, height});
  auto& image = button.AddComponent<engine::UiImage>();
  image.color = kButtonColor;
  image.sprite = "rounded";
  button.AddComponent<engine::UiButton>();
  engine::Object& text = GetWorld().CreateObject("Text", &button);
  Rect(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  Text(text, label, engine::UiTextAlignment::MiddleCenter);
  return button;
}

void SettingsScreen::BuildRow(engine::Object& parent, const Option& option, int index, int count) {
  const float rowHeight = RowHeight(count);
  engine::Object& row = GetWorld().CreateObject(std::string("Row:") + option.key, &parent);
  Rect(row, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
       {0.0f, -static_cast<float>(index) * (rowHeight + rowGap)}, {0.0f, rowHeight});
  auto& back = row.AddComponent<engine::UiImage>();
  back.color = kRowColor;
  back.sprite = "rounded";
  back.catchesPointer = false;

  engine::Object& label = GetWorld().CreateObject("Label", &row);
  Rect(label, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {24.0f, 0.0f},
       {-(2.0f * kButtonWidth + kValueWidth + 64.0f), 0.0f});
  label.GetComponent<engine::UiRect>()->anchorMax = {1.0f, 1.0f};
  Text(label, option.label, engine::UiTextAlignment::MiddleLeft);

  const float buttonHeight = rowHeight - 8.0f;
  const std::string key = option.key;
  engine::Handle<SettingsScreen> self(this);
  engine::Object& less =
      AddButton(row, "Setting:" + key + ":-", "<", -(kButtonWidth + kValueWidth + 20.0f),
                kButtonWidth, buttonHeight);
  less.GetComponent<engine::UiButton>()->AddListener([self, key] {
    if (SettingsScreen* screen = self.Get()) screen->Step(key, -1);
  });
  engine::Object& value = GetWorld().CreateObject("Value", &row);
  Rect(value, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-(kButtonWidth + 14.0f), 0.0f},
       {kValueWidth, rowHeight});
  Text(value, "", engine::UiTextAlignment::MiddleCenter, kValueColor);
  engine::Object& more =
      AddButton(row, "Setting:" + key + ":+", ">", -8.0f, kButtonWidth, buttonHeight);
  more.GetComponent<engine::UiButton>()->AddListener([self, key] {
    if (SettingsScreen* screen = self.Get()) screen->Step(key, +1);
  });
}

float SettingsScreen::RowHeight(int rows) const {
  const auto* rect = GetObject().GetComponent<engine::UiRect>();
  const float height = rect != nullptr ? rect->size.y : 540.0f;
  const float n = static_cast<float>(std::max(rows, 1));
  return (height - rowGap * (n - 1.0f)) / n;
}

void SettingsScreen::OnFrame() {
  const PlayerSettings s = PlayerSettings::Of(GetWorld());
  for (const Option& option : Options()) {
    engine::Object* row = GetObject().Find(std::string("Row:") + option.key);
    engine::Object* value = row != nullptr ? row->Find("Value") : nullptr;
    auto* text = value != nullptr ? value->GetComponent<engine::UiText>() : nullptr;
    if (text != nullptr) text->text = ValueText(option.key, s);
  }
}

std::vector<std::string> SettingsScreen::Languages() const {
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
  PlayerSettings s = PlayerSettings::Read(store);
  if (key == K::MusicVolume) {
    s.musicVolume = StepInt(s.musicVolume, direction, 10, 0, 100);
  } else if (key == K::SoundVolume) {
    s.soundVolume = StepInt(s.soundVolume, direction, 10, 0, 100);
  } else if (key == K::CameraSensitivity) {
    s.cameraSensitivity = StepInt(s.cameraSensitivity, direction, 25, 25, 200);
  } else if (key == K::InvertY) {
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
    return;
  }
  s.Write(store);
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
  if (key == K::FrameRateCap) return s.frameRateCap > 0 ? std::to_string(s.frameRateCap) : "NONE";
  if (key == K::TextSize) return std::to_string(s.textSize) + " %";
  if (key == K::Language) {
    if (s.language == "auto") return "AUTOMATIC";
    const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
    return ui != nullptr ? ui->Texts().NameOf(s.language) : s.language;
  }
  return {};
}

}  // namespace game::ui
