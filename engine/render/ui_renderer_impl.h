// Draws the UI elements of the world's UiSystem over the 3D frame, with Dear ImGui as a drawing
// layer only (module-internal): shapes and text go into ImGui's background draw list, which the
// ImGui OpenGL3 backend renders. ImGui never sees an input event; presses go through the input
// and UI systems.
//
// Sprites are drawn by name, matched case-insensitively: one containing "circle" or "knob" is a
// filled disc inscribed in the rectangle, "ring" a circle outline, "round" a rounded rectangle;
// any other name (or none) a plain rectangle of the image colour.
#pragma once

#include <string>
#include <vector>

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace engine {

class UiSystem;
struct UiElementView;

class UiRenderer {
 public:
  // Needs the GL context current. False with `error` set when the backend cannot start.
  bool Init(bool gles, const std::string& fontPath, std::string& error);
  void Shutdown();

  // Draws every visible element (and the overlay lines, top-left, when not empty) into the bound
  // framebuffer of `width` x `height` pixels. Returns the number of backend draw commands.
  int Draw(const UiSystem* ui, int width, int height, float deltaTime,
           const std::vector<std::string>& overlay, int& elementsDrawn);

 private:
  void DrawElement(ImDrawList& list, const UiElementView& view);
  void DrawText(ImDrawList& list, const UiElementView& view);

  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  // The same face rasterised large, for titles: glyphs scaled up from font_ would blur. Null when
  // only the built-in font is at hand.
  ImFont* largeFont_ = nullptr;
  bool backendUp_ = false;
  const UiSystem* ui_ = nullptr;  // the UI being drawn (its languages and text size)
};

}  // namespace engine
