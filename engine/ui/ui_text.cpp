/*
 * Turns an alignment number into placement factors and hands the text's fields to the data
 * visitor.
 */
#include "engine/ui/ui_text.h"

#include "engine/core/fields.h"
#include "engine/ui/ui_fields.h"

namespace engine {

Vec2 UiText::AlignmentFactors() const {
  int index = static_cast<int>(alignment);
  if (index < 0 || index > 8) index = static_cast<int>(UiTextAlignment::MiddleCenter);
  // Column is index % 3, row index / 3: LowerCenter (7) gives 1 and 2, so {0.5, 1.0}.
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void UiText::Fields(FieldVisitor& fields) {
  fields.Field("text", text);
  fields.Field("fontSize", fontSize);
  UiColorField(fields, "color", "alpha", color);
  fields.Field("alignment", alignment);
  fields.Field("catchesPointer", catchesPointer);
}

}  // namespace engine
