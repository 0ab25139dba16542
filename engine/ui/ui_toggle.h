// An on/off switch (music on, sound on). A click flips it; SetIsOn sets it from code. Value-changed
// listeners run only when the value really changes, and only when asked to (notify).
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ui_selectable.h"

namespace engine {

class UiToggle : public UiSelectable {
 public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  void AddListener(std::function<void(bool isOn)> onValueChanged);
  void RemoveAllListeners() { listeners_.clear(); }

  void Fields(FieldVisitor& fields) override;

 protected:
  void OnRelease(const UiPointerEvent& event, bool click) override;

 private:
  bool isOn_ = true;
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
