// The settings screen: one row per preference of game::PlayerSettings (music and sound volume,
// camera sensitivity, inverted look, camera shake, graphics preset, frame-rate cap, text size,
// language), each a label, the value and two step buttons. A step writes the settings store at
// once, and the PlayerSettingsSystem and the camera read the store every frame, so every change
// takes effect immediately and is kept for the next start.
//
// The component builds its rows under its own object when created (the object needs a UiRect; the
// rows share its width and split its height). Each step button is named
// "Setting:<key>:-" or "Setting:<key>:+" (for example "Setting:MusicVolume:+"), so scripts and
// tests press it by name; the value text is the child "Value" of the row "Options/Row:<key>".
// The footer's "SettingsControls" swaps the rows for the controls page ("Controls", a
// ControlsScreen: rebinding keys and pad buttons) and back. Words are written in English and shown
// in the player's language by the UI's text tables.
//
// Data: { "type": "SettingsScreen", "close": "SettingsOverlay" } where `close`, when set, names
// an object that the screen's close button ("SettingsClose") hides.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {
class Object;
}

namespace game {
struct PlayerSettings;
}

namespace game::ui {

class SettingsScreen : public engine::Component {
 public:
  engine::ObjectRef close;  // hidden by the close button; empty: no close button
  float rowGap = 6.0f;      // reference pixels between rows

  void Fields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  // Opens on the option rows, whichever page was shown when it closed.
  void OnEnable() override { ShowControls(false); }
  // Shows the stored values (a change made elsewhere shows too).
  void OnFrame() override;

  // One step of the option `key` (a PlayerSettingsKeys name): +1 up, -1 down. Volumes, sensitivity
  // and text size move by fixed steps within their range; the choices (on/off, graphics preset,
  // frame-rate cap, language) go round. Unknown keys do nothing.
  void Step(const std::string& key, int direction);
  // Swaps the option rows for the controls page (a ControlsScreen) or back.
  void ShowControls(bool show);
  bool ShowingControls() const;
  // The value of `key` as the row shows it ("80", "ON", "FAST", "Deutsch").
  std::string ValueText(const std::string& key) const;

  // The options, in row order, with their English labels.
  struct Option {
    const char* key;
    const char* label;
  };
  static const std::vector<Option>& Options();

 private:
  void BuildRow(engine::Object& parent, const Option& option, int index, int count);
  void BuildControlsPage(float rowHeight);
  // Puts a footer button on the bottom edge, `across` (0..1) of the way along it.
  static void PlaceAtBottom(engine::Object& button, float across);
  std::vector<std::string> Languages() const;
  // ValueText for settings already read (the rows show one reading of the store per frame).
  std::string ValueText(const std::string& key, const PlayerSettings& s) const;
  // The height of each of `rows` rows splitting this object's height.
  float RowHeight(int rows) const;
};

}  // namespace game::ui
