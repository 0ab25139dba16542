/*
 * Creates the objects and components that code-built screens are made of. Rect and Text each add
 * one component to an existing object; Button, Row and Page create a child object and use them to
 * place and label it. The references returned let the caller adjust the result, as the settings
 * screen does when it moves footer buttons.
 */
#include "game/ui/ui_build.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace game::ui::build {
namespace {

const engine::Vec4 kRowColor{0.14f, 0.16f, 0.22f, 0.92f};
const engine::Vec4 kButtonColor{0.22f, 0.42f, 0.78f, 1.0f};

}  // namespace

engine::UiRect& Rect(engine::Object& o, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                     engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
  auto& r = o.AddComponent<engine::UiRect>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.size = size;
  return r;
}

engine::UiText& Text(engine::Object& o, const std::string& text, engine::UiTextAlignment align,
                     engine::Vec4 color, float fontSize) {
  auto& t = o.AddComponent<engine::UiText>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = align;
  t.color = color;
  // A label lies on top of its button, so it must let the pointer through for the button to get
  // the press.
  t.catchesPointer = false;
  return t;
}

engine::Object& Button(engine::World& world, engine::Object& parent, const std::string& name,
                       const std::string& label, float x, float width, float height) {
  engine::Object& button = world.CreateObject(name, &parent);
  // The pivot is on the right edge as well, so x is where the button's right side lies, and
  // negative values move it into the parent.
  Rect(button, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {x, 0.0f}, {width, height});
  auto& image = button.AddComponent<engine::UiImage>();
  image.color = kButtonColor;
  image.sprite = "rounded";
  button.AddComponent<engine::UiButton>();
  engine::Object& text = world.CreateObject("Text", &button);
  // Anchors on opposite corners with a size of zero make the text as large as the button.
  Rect(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  Text(text, label, engine::UiTextAlignment::MiddleCenter);
  return button;
}

engine::Object& Row(engine::World& world, engine::Object& parent, const std::string& name,
                    const std::string& label, int index, float height, float gap, float rightWidth,
                    float fontSize) {
  engine::Object& row = world.CreateObject(name, &parent);
  // Stretched across the width and hung from the top: index 2 with height 48 and gap 6 starts 108
  // below the parent's top.
  Rect(row, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
       {0.0f, -static_cast<float>(index) * (height + gap)}, {0.0f, height});
  auto& back = row.AddComponent<engine::UiImage>();
  back.color = kRowColor;
  back.sprite = "rounded";
  back.catchesPointer = false;
  engine::Object& text = world.CreateObject("Label", &row);
  // The size is relative to the row's width: in a row 900 wide with a right part of 434, the label
  // runs from 24 to 466, just where the right part begins.
  Rect(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {24.0f, 0.0f},
       {-(rightWidth + 24.0f), 0.0f});
  Text(text, label, engine::UiTextAlignment::MiddleLeft, engine::Vec4(1.0f), fontSize);
  return row;
}

engine::Object& Page(engine::World& world, engine::Object& parent, const std::string& name) {
  engine::Object& page = world.CreateObject(name, &parent);
  Rect(page, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  return page;
}

}  // namespace game::ui::build
