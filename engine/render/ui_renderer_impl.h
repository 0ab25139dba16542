// Draws the UI elements of the world's UiSystem over the 3D frame, with Dear ImGui as a drawing
// layer only (module-internal): shapes and text go into ImGui's background draw list, which the
// ImGui OpenGL3 backend renders. ImGui never sees an input event; presses go through the input
// and UI systems.
//
// Sprites are drawn by name, matched case-insensitively: one containing "circle" or "knob" is a
// filled disc inscribed in the rectangle, "ring" a circle outline, "round" a rounded rectangle;
// any other name (or none) a plain rectangle of the image colour.
//
// Discs and rounded corners come from soft-edged discs painted into the font atlas: a disc is one
// textured quad, a rounded rectangle nine, instead of a fan of thin slivers with an edge fringe,
// which a software rasterizer shades block by block many times over.
#pragma once

#include <array>
#include <string>
#include <vector>

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace engine {

class UiImage;
class UiSystem;
struct UiScreenRect;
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
  // A painted disc of the atlas: its side in texels and its corners in texture coordinates.
  struct AtlasDisc {
    int rect = -1;
    float side = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
  };
  void PaintDiscs();
  void ShrinkAtlasTexture();
  const AtlasDisc* DiscFor(float diameter) const;
  void DrawImage(ImDrawList& list, const UiImage& image, const UiScreenRect& r) const;
  void FillDisc(ImDrawList& list, float cx, float cy, float radius, unsigned color) const;
  void FillRounded(ImDrawList& list, float x0, float y0, float x1, float y1, float rounding,
                   unsigned color) const;
  void DrawElement(ImDrawList& list, const UiElementView& view);
  void DrawText(ImDrawList& list, const UiElementView& view);

  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  // The same face rasterised large, for titles: glyphs scaled up from font_ would blur. Null when
  // only the built-in font is at hand.
  ImFont* largeFont_ = nullptr;
  bool backendUp_ = false;
  bool gles_ = false;
  std::array<AtlasDisc, 3> discs_{};  // smallest first
  const UiSystem* ui_ = nullptr;      // the UI being drawn (its languages and text size)
};

}  // namespace engine
