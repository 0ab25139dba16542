// Keyboard and gamepad shortcuts for on-screen buttons: while a bound key or gamepad button is
// held, the button of that name is held, exactly as a finger would hold it (press on down,
// release on up), so start/stop buttons (punch, kick) and plain clicks both work. A key may name
// several buttons; only the ones a finger could reach take the press (on screen, not behind a
// panel: UiSystem::Reachable), so one gamepad button serves each form's own button of that place.
// While the UI has a focus (a UiNavigator is moving through a panel), the gamepad's South, East and
// D-pad belong to the navigation and their bindings rest. The legend key shows or hides a text
// listing the bindings by their labels, the words a player knows them by ("Punch", "Human
// form"); a binding without a label shows its button's name. Bindings with the same keys and
// label share one line.
//
// Data: { "type": "KeyButtons", "legendKey": "F1", "legend": "Legend",
//         "bindings": [ { "key": "J", "pad": "West", "button": "OnPunch_Clicked",
//                         "label": "Punch" }, ... ] }
// where "key" is a key name (key.h) and "pad" a gamepad button name (gamepad.h); either may be
// left out.
//
// The player's own bindings: the settings store's "KeyBind:<button>" and "PadBind:<button>" (a key
// or gamepad button name) replace a binding's key or pad button. They are read again whenever the
// store changes, so a rebinding acts at once, and the legend shows them. The legend's words (its
// labels, the longer key and pad names, "pad") are shown in the player's language.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {
class World;
}

namespace packages {

struct KeyButton {
  std::string key;     // a key name: "J", "Space", "Escape", "1"; empty: none
  std::string pad;     // a gamepad button name: "West", "Start", "DPadUp"; empty: none
  std::string button;  // the button's object name
  std::string label;   // what the legend calls it; empty: the button's name
  void Fields(engine::FieldVisitor& f) {
    f.Field("key", key);
    f.Field("pad", pad);
    f.Field("button", button);
    f.Field("label", label);
  }
};

class KeyButtons : public engine::Component {
 public:
  std::vector<KeyButton> bindings;
  std::string legendKey = "F1";
  engine::ObjectRef legend;  // an object with a UiText, filled with the bindings and toggled

  void Fields(engine::FieldVisitor& f) override {
    f.Field("bindings", bindings);
    f.Field("legendKey", legendKey);
    f.Field("legend", legend);
  }
  void OnCreate() override;
  void OnFrame() override;

  // The settings-store keys of the player's bindings for a button.
  static std::string KeyOverride(const std::string& button) { return "KeyBind:" + button; }
  static std::string PadOverride(const std::string& button) { return "PadBind:" + button; }
  // The keys of a binding as the legend shows them ("J / pad West"), in the player's language.
  static std::string KeysText(const KeyButton& binding, const engine::World& world);

 private:
  // Reads the player's replacements when the store has changed since the last reading.
  void Refresh();
  void FillLegend();

  std::vector<KeyButton> effective_;  // `bindings` with the player's replacements
  std::uint64_t revision_ = 0;        // the store's revision `effective_` was read at
  std::string language_;              // the language the legend was last written in
  bool read_ = false;
  // The buttons held down, with the binding that holds each (a key and a pad button bound to
  // the same button hold it once; it comes up when the one that pressed it does).
  std::vector<std::pair<std::string, std::size_t>> held_;  // button name, binding index
};

}  // namespace packages
