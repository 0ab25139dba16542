// The controls page of the settings screen: the game's keyboard and gamepad bindings
// (packages::KeyButtons), one row per control, each its label and two buttons that show the key
// and the pad button it acts on. Pressing one waits for the next key or pad button (Escape or the
// pad's Back gives up) and binds it to the control, unless another control already uses it: then
// the binding stays and the status line names that control. The legend's key cannot be bound.
// "DEFAULTS" gives every control its own key and pad button again. Bindings go to the settings
// store (KeyButtons::KeyOverride, PadOverride), where a level's KeyButtons reads them at once.
//
// A control is the bindings that share a label ("Start / next": the mission message's button and
// the completion panel's). Forms never act at once, so the game's own layout puts several forms'
// buttons on one place of the pad (the right shoulder fires the pistol, shoots the rope, takes off
// and throws); a control may go back to such a shared pad button of that layout.
//
// The bindings are the scene's KeyButtons, or, in a scene without one (the menu), those of the
// template `bindingsFrom` names. Buttons are named "Rebind:<button>:key" and "Rebind:<button>:pad"
// after the first button of the control ("Rebind:OnPunch_Clicked:key"), for scripts and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "packages/controls/key_buttons.h"

namespace game::ui {

class ControlsScreen : public engine::Component {
 public:
  static constexpr const char* kBindingsTemplate = "Hud";
  std::string bindingsFrom = kBindingsTemplate;  // read when the scene has no KeyButtons
  float rowGap = 4.0f;                           // reference pixels between rows

  struct Control {
    std::string label;                          // in English
    std::vector<packages::KeyButton> bindings;  // as the data has them
  };

  void Fields(engine::FieldVisitor& fields) override;
  // Reads the bindings, groups them into controls and builds one row each.
  void OnCreate() override;
  // Takes the key or pad button waited for, and shows every control's binding.
  void OnFrame() override;
  // A page closed while waiting stops waiting: the next key is the game's again.
  void OnDisable() override;

  const std::vector<Control>& Controls() const { return controls_; }
  // Whether the scene, or else the template `from`, has key bindings for the page to show.
  static bool HasBindings(const engine::World& world, const std::string& from);
  // The control whose first button is `button`, or -1.
  int IndexOf(const std::string& button) const;
  // Binds control `index` to the key (pad false) or pad button named `name`. False, with the
  // reason on the status line, when another control uses it, it is the legend's key, or the name
  // is no key or pad button.
  bool Bind(std::size_t index, bool pad, const std::string& name);
  // Waits for the next key (pad false) or pad button for control `index`.
  void Listen(std::size_t index, bool pad);
  // Every control's own key and pad button again.
  void RestoreDefaults();
  // The key (pad false) or pad button control `index` acts on now.
  std::string Current(std::size_t index, bool pad) const;
  // The status line as shown, in the player's language.
  const std::string& Status() const { return status_; }

 private:
  struct Source {
    std::vector<packages::KeyButton> bindings;
    std::string legendKey;
  };
  // The bindings of the scene's KeyButtons, or else of the template `from`'s.
  static Source ReadSource(const engine::World& world, const std::string& from);
  void ReadBindings();
  void Build();
  void Refresh();
  std::string Translate(const std::string& text) const;

  std::vector<Control> controls_;
  std::string legendKey_;
  int listening_ = -1;  // the control waiting for a key or pad button, or -1
  bool listeningPad_ = false;
  std::uint64_t listenFrame_ = 0;  // the frame Listen was called in
  std::string status_;
  double statusUntil_ = 0.0;  // unscaled time the status line is cleared at; 0: kept
};

}  // namespace game::ui
