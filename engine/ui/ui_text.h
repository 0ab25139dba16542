// A line or block of text drawn in its element's rectangle. The renderer draws it; game code sets
// `text` whenever it likes (timer and score labels change every frame).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Placement of the text inside its rectangle. In data these are the numbers shown.
enum class UiTextAlignment : int {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class UiText : public Component {
 public:
  std::string text;
  float fontSize = 24.0f;  // reference pixels; times the canvas scale on screen
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  UiTextAlignment alignment = UiTextAlignment::MiddleCenter;
  // Text does not catch the pointer unless asked: a button's label must not hide its button.
  bool catchesPointer = false;

  // Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top, 0.5 middle, 1 bottom) placement
  // of the alignment; an alignment number outside the table reads as MiddleCenter.
  Vec2 AlignmentFactors() const;

  void Fields(FieldVisitor& fields) override;
};

}  // namespace engine
