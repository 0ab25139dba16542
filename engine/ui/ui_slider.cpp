/*
 * Keeps a slider's value within its range and reports changes. A press or drag becomes a fraction
 * of the rectangle's width, then a value, and passes through SetValue like a change from code.
 * Fields writes value_ directly, so OnCreate runs it through SetValue without notifying.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"

namespace engine {

void UiSlider::SetValue(float value, bool notify) {
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  float v = std::clamp(value, low, high);
  // A range such as 0.2..0.8 holds no whole number (1 > 0), so the value stays unrounded. In
  // 0..2.6, 2.6 rounds to 3 and is brought back to 2.
  if (wholeNumbers && std::ceil(low) <= std::floor(high)) {
    v = std::clamp(std::round(v), std::ceil(low), std::floor(high));
  }
  if (v == value_) return;
  value_ = v;
  if (!notify) return;
  // The loop runs over a copy, so a listener may add or clear listeners meanwhile.
  const auto listeners = listeners_;
  for (const auto& listener : listeners)
    listener(value_);
}

float UiSlider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void UiSlider::OnCreate() {
  SetValue(value_, false);
}

void UiSlider::AddListener(std::function<void(float)> onValueChanged) {
  listeners_.push_back(std::move(onValueChanged));
}

void UiSlider::SetFromPointer(const UiPointerEvent& event) {
  if (event.rect.width <= 0.0f) return;
  const float t = std::clamp((event.position.x - event.rect.x) / event.rect.width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void UiSlider::Fields(FieldVisitor& fields) {
  UiSelectable::Fields(fields);
  fields.Field("minValue", minValue);
  fields.Field("maxValue", maxValue);
  fields.Field("wholeNumbers", wholeNumbers);
  fields.Field("value", value_);
}

}  // namespace engine
