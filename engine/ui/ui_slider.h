// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging sets the value
// from the pointer's x across the element's rectangle; SetValue sets it from code. Value-changed
// listeners run only when the value really changes, and only when asked to (notify).
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ui_selectable.h"

namespace engine {

class UiSlider : public UiSelectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  // values round to whole numbers

  float Value() const { return value_; }
  // Clamped to minValue..maxValue (and rounded with wholeNumbers).
  void SetValue(float value, bool notify = true);
  // The value as 0..1 between minValue and maxValue (0 when they are equal).
  float NormalizedValue() const;
  void AddListener(std::function<void(float value)> onValueChanged);
  void RemoveAllListeners() { listeners_.clear(); }

  // Brings a value read from data into range.
  void OnCreate() override;
  void Fields(FieldVisitor& fields) override;

 protected:
  void OnPress(const UiPointerEvent& event) override { SetFromPointer(event); }
  void OnDrag(const UiPointerEvent& event) override { SetFromPointer(event); }

 private:
  void SetFromPointer(const UiPointerEvent& event);

  float value_ = 0.0f;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
