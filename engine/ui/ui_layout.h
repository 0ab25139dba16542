// Layout arithmetic shared by UiRect and UiSystem (module-internal). A layout node is an
// element's rectangle in its own frame plus the frame's mapping to screen pixels (y up); the
// mapping carries the canvas scale and the local scales of the element and its parents.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Object;

struct UiLayoutNode {
  Vec2 min{0.0f};  // rectangle in frame units
  Vec2 max{0.0f};
  Vec2 offset{0.0f};  // frame to pixels (y up): pixel = offset + scale * point
  Vec2 scale{1.0f};
};

// The whole screen as a canvas sees it: its reference-pixel rectangle and its scale factor.
UiLayoutNode CanvasLayout(const Canvas& canvas, int screenWidth, int screenHeight);
// The bare screen at one pixel per unit, for elements outside any canvas.
UiLayoutNode ScreenLayout(int screenWidth, int screenHeight);
// The node of `child` laid out inside `parent` (a pass-through when it has no UiRect).
UiLayoutNode ChildLayout(const UiLayoutNode& parent, const Object& child);
UiScreenRect ToScreenRect(const UiLayoutNode& node, int screenHeight);

// The outermost canvas above or on `object`, or null.
Canvas* RootCanvasOf(const Object& object);
// The node of `object`, laid out from its root canvas (or the bare screen) down.
UiLayoutNode LayoutOf(const Object& object, int screenWidth, int screenHeight);

}  // namespace engine
