// Keyboard shortcuts for on-screen buttons: while a bound key is held, the button of that name is
// held, exactly as a finger would hold it (press on key down, release on key up), so start/stop
// buttons (punch, kick) and plain clicks both work. A key may name several buttons; only the ones
// on screen take the press. The legend key shows or hides a text listing the bindings.
//
// Data: { "type": "KeyButtons", "legendKey": "F1", "legend": "Legend",
//         "bindings": [ { "key": "J", "button": "OnPunch_Clicked" }, ... ] }
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace packages {

struct KeyButton {
  std::string key;     // a key name: "J", "Space", "Escape", "1"
  std::string button;  // the button's object name
  void Fields(engine::FieldVisitor& f) {
    f.Field("key", key);
    f.Field("button", button);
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

 private:
  std::vector<std::string> held_;  // buttons this component holds down
};

}  // namespace packages
