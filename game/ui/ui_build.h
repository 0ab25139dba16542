// Small builders for screens laid out in code (the settings and controls screens): rows of a
// label, a value and buttons, in the look of the menus.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_text.h"

namespace engine {
class Object;
class UiRect;
class World;
}  // namespace engine

namespace game::ui::build {

inline constexpr float kFontSize = 28.0f;

engine::UiRect& Rect(engine::Object& o, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                     engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);
engine::UiText& Text(engine::Object& o, const std::string& text, engine::UiTextAlignment align,
                     engine::Vec4 color = engine::Vec4(1.0f), float fontSize = kFontSize);
// A button named `name` with a centred label, anchored to its parent's right edge at `x`.
engine::Object& Button(engine::World& world, engine::Object& parent, const std::string& name,
                       const std::string& label, float x, float width, float height);
// A row named `name` across the top of `parent`, `index` rows of `height` (+ `gap`) down, with
// its label on the left leaving `rightWidth` on the right for the value and buttons.
engine::Object& Row(engine::World& world, engine::Object& parent, const std::string& name,
                    const std::string& label, int index, float height, float gap, float rightWidth,
                    float fontSize = kFontSize);
// A child filling its parent, for a page of rows.
engine::Object& Page(engine::World& world, engine::Object& parent, const std::string& name);

}  // namespace game::ui::build
