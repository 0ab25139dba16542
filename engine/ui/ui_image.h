// A coloured rectangle, optionally showing a named sprite, optionally filled only in part (health
// bars, cool-down rings). The renderer draws it; the image catches the pointer unless told not to,
// so a panel hides the buttons below it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// How fillAmount cuts the image. In data these are the numbers shown.
enum class UiFillMethod : int {
  None = 0,        // the whole image; fillAmount is ignored
  Horizontal = 1,  // from the left edge
  Vertical = 2,    // from the bottom edge
  Radial = 3,      // clockwise from the top, around the centre
};

class UiImage : public Component {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string sprite;  // empty: a plain colour
  UiFillMethod fillMethod = UiFillMethod::None;
  float fillAmount = 1.0f;          // 0..1; read through FillAmount()
  Vec2 nativeSize{100.0f, 100.0f};  // reference pixels: the sprite's own size
  bool catchesPointer = true;
  // Degrees clockwise on screen about the rectangle's centre. Only the "arrow" sprite (a
  // triangle pointing up at 0) turns; the other shapes ("", "circle", "ring", "round", "star")
  // ignore it.
  float rotation = 0.0f;

  float FillAmount() const;  // fillAmount clamped to 0..1
  void SetFillAmount(float amount) { fillAmount = amount; }
  // Sizes the object's UiRect to the native size. No UiRect: nothing happens.
  void SetNativeSize();

  void Fields(FieldVisitor& fields) override;
};

}  // namespace engine
