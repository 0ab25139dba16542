// The root of a tree of UI elements: the HUD, a menu, a panel set. Its object stands for the whole
// screen, measured in reference pixels, and its children are laid out inside it with UiRect.
//
// Scale with the screen: the reference resolution is fitted to the real screen by a factor taken
// between the width ratio and the height ratio, geometrically, by matchHeight (0 follows
// the width, 1 the height, 0.5 halfway in log space). On a 2560x1440 screen a 1280x720 reference
// scales by 2 whatever the match; on 1280x1024 it scales by 1 with match 0 and by 1.42 with
// match 1. With fitReference the factor is kept small enough for the whole reference to fit on
// the screen (on a tall 800x1280 screen a 1280x720 reference then scales by 0.625 whatever the
// match), so a layout made for the reference never overlaps itself. With scaleWithScreen off one
// reference pixel is one screen pixel.
//
// Canvases draw in ascending sortOrder (ties in the order they were enabled); a later canvas is
// on top and takes the pointer first. A canvas below another canvas is a plain group of its outer
// one: only the outermost canvas of a tree counts. A canvas registers with the world's UiSystem
// when enabled, so the application adds the UiSystem before it creates any scene objects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchHeight = 0.5f;
  bool fitReference = false;
  bool scaleWithScreen = true;
  int sortOrder = 0;

  // Screen pixels per reference pixel on a screen of the given size.
  float ScaleFactor(int screenWidth, int screenHeight) const;

  // Registers with the world's UiSystem, when there is one.
  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& fields) override;
};

}  // namespace engine
