// Field helpers for UI data: the field visitor knows Vec3 but not 2D vectors or colours, so UI
// components write them in data as
//   "anchorMin": { "x": 0.5, "y": 1 }          (2D vectors: a record with x and y)
//   "color": [1, 0.8, 0.2], "alpha": 0.5      (colour: rgb as three numbers, alpha apart)
// Both keys of a colour are optional; absent parts keep their defaults.
#pragma once

#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

// Visits `value` as the record { "x": ..., "y": ... } named `name`.
void UiVec2Field(FieldVisitor& fields, std::string_view name, Vec2& value);

// Visits the rgb part of `color` as `name` ([r, g, b], 0..1) and its alpha as `alphaName`.
void UiColorField(FieldVisitor& fields, std::string_view name, std::string_view alphaName,
                  Vec4& color);

}  // namespace engine
