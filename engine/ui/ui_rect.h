// Layout of one UI element relative to its parent's rectangle.
//
// Layout units are reference pixels of the element's canvas (see canvas.h), y up: anchor (0, 0)
// is the parent's bottom-left corner and (1, 1) its top-right; a positive anchoredPosition.y moves
// the element up. Screen rectangles come out in real pixels with the origin at the top-left
// corner of the screen and y down, the convention of the window and of the pointer.
//
// The rectangle of an element:
//   anchor box   = parent.min + anchorMin * parent.size .. parent.min + anchorMax * parent.size
//   rect size    = anchor box size + size
//   pivot point  = anchor box min + anchor box size * pivot + anchoredPosition
//   rect         = pivot point - rect size * pivot .. + rect size
// With both anchors at one point (the default) `size` is simply the element's size; with
// stretched anchors it is what the element adds to (or, negative, takes from) the anchor box.
// The object's local scale (x, y) scales the element and everything below it about its pivot;
// its position and rotation are ignored. An object under a canvas without a UiRect takes its
// parent's rectangle (a plain group).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A rectangle in screen pixels: origin at the top-left corner of the screen, x right, y down.
struct UiScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not.
  bool Contains(const Vec2& point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};  // reference pixels, pivot point from the anchor box
  Vec2 size{100.0f, 100.0f};          // reference pixels, added to the anchor box size

  // This element's rectangle on a screen of the given size in pixels, through every parent up to
  // the outermost canvas (or the bare screen, at one pixel per unit, when there is none). Any
  // phase; costs a walk up the parents.
  UiScreenRect ComputeScreenRect(int screenWidth, int screenHeight) const;

  void Fields(FieldVisitor& fields) override;
};

}  // namespace engine
