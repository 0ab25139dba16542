/*
 * Turns anchors, pivots and local scales into screen rectangles. LayoutOf collects the objects
 * from an element up to its outermost canvas, starts from that canvas's node (or the bare screen)
 * and applies ChildLayout to them on the way down; ToScreenRect then converts the last node to
 * pixels with y down. Rectangles stay in unscaled frame units, and scaling gathers only in a
 * node's offset and scale.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_layout.h"

namespace engine {

UiScreenRect UiRect::ComputeScreenRect(int screenWidth, int screenHeight) const {
  return ToScreenRect(LayoutOf(GetObject(), screenWidth, screenHeight), screenHeight);
}

void UiRect::Fields(FieldVisitor& fields) {
  UiVec2Field(fields, "anchorMin", anchorMin);
  UiVec2Field(fields, "anchorMax", anchorMax);
  UiVec2Field(fields, "pivot", pivot);
  UiVec2Field(fields, "anchoredPosition", anchoredPosition);
  UiVec2Field(fields, "size", size);
}

UiLayoutNode CanvasLayout(const Canvas& canvas, int screenWidth, int screenHeight) {
  const float scale = canvas.ScaleFactor(screenWidth, screenHeight);
  UiLayoutNode node;
  // At a scale factor of 2, a 1280x720 screen becomes a 640x360 frame that node.scale maps back to
  // the full screen.
  node.max = Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)) / scale;
  node.scale = Vec2(scale);
  return node;
}

UiLayoutNode ScreenLayout(int screenWidth, int screenHeight) {
  UiLayoutNode node;
  node.max = Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  return node;
}

UiLayoutNode ChildLayout(const UiLayoutNode& parent, const Object& child) {
  const UiRect* rect = child.GetComponent<UiRect>();
  // The object's local scale is skipped along with its rectangle, so scaling a plain group has no
  // effect on its children.
  if (rect == nullptr) return parent;

  const Vec2 parentSize = parent.max - parent.min;
  const Vec2 anchorLow = parent.min + rect->anchorMin * parentSize;
  const Vec2 anchorHigh = parent.min + rect->anchorMax * parentSize;
  const Vec2 rectSize = (anchorHigh - anchorLow) + rect->size;
  // On one axis, with a parent of 0..200, anchors and pivot 0.5, size 100 and anchoredPosition 10:
  // the pivot point is 110 and the rectangle 60..160.
  const Vec2 pivotPoint =
      anchorLow + (anchorHigh - anchorLow) * rect->pivot + rect->anchoredPosition;

  UiLayoutNode node;
  node.min = pivotPoint - rectSize * rect->pivot;
  node.max = node.min + rectSize;
  // Scaling about the pivot point: frame(q) = parentFrame(p + s * (q - p)).
  const Vec3& local = child.GetTransform().LocalScale();
  const Vec2 s(local.x, local.y);
  node.scale = parent.scale * s;
  // The offset keeps the pivot point still: with pivot point 110, s 0.5 and an unscaled parent it
  // is 55, so 110 maps to 110 and 60 to 85.
  node.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
  return node;
}

UiScreenRect ToScreenRect(const UiLayoutNode& node, int screenHeight) {
  const Vec2 a = node.offset + node.scale * node.min;
  const Vec2 b = node.offset + node.scale * node.max;
  // A negative local scale swaps the corners, so they are sorted again to keep width and height
  // from going negative.
  const Vec2 low = glm::min(a, b);
  const Vec2 high = glm::max(a, b);
  return {low.x, static_cast<float>(screenHeight) - high.y, high.x - low.x, high.y - low.y};
}

Canvas* RootCanvasOf(const Object& object) {
  Canvas* root = nullptr;
  for (const Object* o = &object; o != nullptr; o = o->Parent()) {
    // No break here: a later hit is further out and must replace the inner one.
    if (Canvas* canvas = o->GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

UiLayoutNode LayoutOf(const Object& object, int screenWidth, int screenHeight) {
  const Canvas* root = RootCanvasOf(object);
  std::vector<const Object*> chain;  // object up to (not including) the root canvas's object
  for (const Object* o = &object; o != nullptr; o = o->Parent()) {
    // CanvasLayout already stands for the canvas's object, so a UiRect on that object does not
    // affect the layout.
    if (root != nullptr && o == &root->GetObject()) break;
    chain.push_back(o);
  }
  UiLayoutNode node = root != nullptr ? CanvasLayout(*root, screenWidth, screenHeight)
                                      : ScreenLayout(screenWidth, screenHeight);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    node = ChildLayout(node, **it);
  return node;
}

}  // namespace engine
