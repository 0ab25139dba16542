/*
 * Draws a frame's UI elements, the focus outline and the overlay text straight into Dear ImGui's
 * draw lists, without ImGui windows. Init creates the context, loads the fonts and paints white
 * discs into the font atlas, and has to succeed before Draw runs. Draw walks the UiSystem's
 * elements, passes those with something to show to DrawElement, which layers image, control and
 * text, and then submits the lists through the OpenGL3 backend. Larger discs and rounded corners
 * sample the same atlas texture as the glyphs, so they need no texture change.
 */
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/gl_api.h"
#include "engine/render/ui_renderer_impl.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"

namespace engine {

namespace {

constexpr float kAtlasFontPixels = 40.0f;       // glyphs are drawn scaled from this size...
constexpr float kLargeAtlasFontPixels = 96.0f;  // ...or, for texts above kLargeTextFrom, this one
constexpr float kLargeTextFrom = 48.0f;
constexpr float kPi = 3.14159265f;
// Sides of the painted discs (texels), smallest first: a disc is drawn from the first that is
// stretched at most kMostStretch times (or the largest), so none is shrunk or stretched far.
constexpr std::array<int, 3> kDiscTexels{16, 64, 256};
constexpr float kMostStretch = 1.5f;
constexpr float kPaintedDiscFrom = 6.0f;  // smaller discs and corners are drawn as polygons

// Packs a 0..1 colour into ImGui's 8-bit form. Each channel is clamped first and then rounded to
// nearest: 0.5 gives 128 and 1.2 gives 255. alphaScale touches alpha alone, so a dimmed control
// turns translucent rather than dark.
ImU32 Color(const Vec4& c, float alphaScale = 1.0f) {
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

std::string Lowered(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

enum class SpriteShape { Rect, Disc, Ring, Rounded, Arrow, Star, Picture };

// Maps a sprite name to a silhouette by words found in it, in any letter case. The order of the
// tests decides names that hold several words: one with both "ring" and "circle" is a Ring.
// "picture" counts only at the start, and a name that matches nothing is a plain Rect.
SpriteShape ShapeOf(const std::string& sprite) {
  if (sprite.empty()) return SpriteShape::Rect;
  const std::string name = Lowered(sprite);
  if (name.rfind("picture", 0) == 0) return SpriteShape::Picture;
  if (name.find("ring") != std::string::npos) return SpriteShape::Ring;
  if (name.find("arrow") != std::string::npos) return SpriteShape::Arrow;
  if (name.find("star") != std::string::npos) return SpriteShape::Star;
  if (name.find("circle") != std::string::npos || name.find("knob") != std::string::npos) {
    return SpriteShape::Disc;
  }
  if (name.find("round") != std::string::npos) return SpriteShape::Rounded;
  return SpriteShape::Rect;
}

// A pie from 12 o'clock clockwise over `fraction` of a turn (screen y grows down, so growing
// angles turn clockwise).
void Pie(ImDrawList& list, ImVec2 centre, float radius, float fraction, ImU32 color) {
  // Slices of about 7.5 degrees: a quarter turn gets 12 of them, a full one 48, and a sliver still
  // gets 3.
  const int segments = std::max(3, static_cast<int>(48.0f * fraction));
  const float start = -kPi * 0.5f;
  const float sweep = 2.0f * kPi * std::clamp(fraction, 0.0f, 1.0f);
  for (int i = 0; i < segments; ++i) {
    // Both edges come from the same formula, so one slice's a1 equals the next one's a0 and
    // neighbours meet exactly.
    const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
    list.AddTriangleFilled(
        centre, ImVec2(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)),
        ImVec2(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)), color);
  }
}

// "picture:N": a small painted street view for a tile, framed in the image's colour: a sky, a
// sun, a row of towers in the colours of the city and a road. N picks the towers and the hour.
void DrawPicture(ImDrawList& list, const UiImage& image, const UiScreenRect& r) {
  // "picture:7" gives seed 7; without a colon the seed is 1, and text after the colon that is not
  // a number gives 0.
  const std::size_t colon = image.sprite.find(':');
  const unsigned seed = colon == std::string::npos
                            ? 1u
                            : static_cast<unsigned>(std::atoi(image.sprite.c_str() + colon + 1));
  // A hash of seed and salt, in steps of 1/10000 from 0 to 0.9999. It keeps no state, so a tile
  // looks the same in each frame. Every property takes its own salt (1, 2, then 10, 30 and 50 plus
  // the tower's index) to keep widths, heights and tones unrelated.
  auto unit = [&](unsigned salt) {
    unsigned v = (seed * 747796405u + salt * 2891336453u) ^ 0x9e3779b9u;
    v ^= v >> 15;
    v *= 0x2c1b3c6du;
    v ^= v >> 12;
    return static_cast<float>(v % 10000u) / 10000.0f;
  };
  const float alpha = image.color.a;
  // The scene brings its own colours and takes just the alpha from the image, so a tile fades as a
  // whole.
  auto rgba = [&](float red, float green, float blue) {
    return IM_COL32(static_cast<int>(red * 255.0f), static_cast<int>(green * 255.0f),
                    static_cast<int>(blue * 255.0f), static_cast<int>(alpha * 255.0f));
  };
  const float side = std::min(r.width, r.height);
  const float rounding = side * 0.18f;
  const ImVec2 min(r.x, r.y);
  const ImVec2 max(r.x + r.width, r.y + r.height);
  // The whole rectangle is filled in the image's colour and the scene is painted over it, inset by
  // at least 3 pixels; what stays visible around it is the frame.
  list.AddRectFilled(min, max, Color(image.color), rounding);
  const float inset = std::max(3.0f, side * 0.05f);
  const ImVec2 a(min.x + inset, min.y + inset);
  const ImVec2 b(max.x - inset, max.y - inset);
  const float w = b.x - a.x;
  const float h = b.y - a.y;
  const float dusk = unit(1) * 0.6f;  // later levels lean towards evening
  // Needed because the first tower starts left of the scene and the last tower and road dash may
  // run past its right edge. Passing true intersects with the clip already in force.
  list.PushClipRect(a, b, true);
  // ImGui takes the corners as top left, top right, bottom right, bottom left, so equal pairs make
  // a gradient that runs from top to bottom.
  list.AddRectFilledMultiColor(
      a, b, rgba(0.25f + dusk * 0.4f, 0.5f - dusk * 0.15f, 0.9f - dusk * 0.4f),
      rgba(0.25f + dusk * 0.4f, 0.5f - dusk * 0.15f, 0.9f - dusk * 0.4f),
      rgba(0.95f, 0.85f - dusk * 0.2f, 0.7f), rgba(0.95f, 0.85f - dusk * 0.2f, 0.7f));
  list.AddCircleFilled(ImVec2(a.x + w * (0.2f + 0.6f * unit(2)), a.y + h * (0.2f + 0.2f * dusk)),
                       side * 0.09f, rgba(1.0f, 0.95f, 0.7f), 24);
  static constexpr float kTones[][3] = {{0.86f, 0.62f, 0.48f}, {0.55f, 0.68f, 0.82f},
                                        {0.93f, 0.83f, 0.62f}, {0.62f, 0.78f, 0.66f},
                                        {0.8f, 0.56f, 0.56f},  {0.6f, 0.55f, 0.7f}};
  const float ground = a.y + h * 0.78f;
  float x = a.x - w * 0.05f;
  // Towers are 16 to 28 percent of the width and start 5 percent to the left, so four to seven of
  // them cover the scene. An empty scene draws none.
  for (unsigned i = 0; x < b.x; ++i) {
    const float tw = w * (0.16f + 0.12f * unit(10 + i));
    const float th = h * (0.25f + 0.4f * unit(30 + i));
    // The factor stays under 6 so that the largest hash value, 0.9999, gives 5.98 and thus index
    // 5, the last tone. A change to the table's length needs a new factor.
    const float* tone = kTones[static_cast<std::size_t>(unit(50 + i) * 5.99f)];
    const ImVec2 top(x, ground - th);
    // Drawn one pixel narrower than the step to the next tower, which leaves a line of sky between
    // them.
    list.AddRectFilled(top, ImVec2(x + tw - 1.0f, ground), rgba(tone[0], tone[1], tone[2]));
    for (float wy = top.y + h * 0.05f; wy < ground - h * 0.08f; wy += h * 0.09f) {
      // Three columns fit, at 0.15, 0.43 and 0.71 of the tower's width; the next, at 0.99, is past
      // the limit of 0.8.
      for (float wx = x + tw * 0.15f; wx < x + tw - tw * 0.2f; wx += tw * 0.28f) {
        list.AddRectFilled(ImVec2(wx, wy), ImVec2(wx + tw * 0.14f, wy + h * 0.045f),
                           rgba(0.25f, 0.35f, 0.48f));
      }
    }
    x += tw;
  }
  list.AddRectFilled(ImVec2(a.x, ground), b, rgba(0.25f, 0.26f, 0.28f));
  // Five dashes, from 0.05 to 0.93 of the width in steps of 0.22; the clip cuts the last one at
  // the edge.
  for (float dx = a.x + w * 0.05f; dx < b.x; dx += w * 0.22f) {
    list.AddRectFilled(ImVec2(dx, ground + h * 0.1f), ImVec2(dx + w * 0.1f, ground + h * 0.13f),
                       rgba(0.95f, 0.85f, 0.3f));
  }
  list.PopClipRect();
}

}  // namespace

// Draws the silhouette ShapeOf picks, scaled to the rectangle. A partial radial fill is drawn as
// an arc or a pie, while horizontal and vertical fills draw the whole shape through a smaller clip
// rectangle. Pictures leave before the fill is looked at, so they are drawn whole.
void UiRenderer::DrawImage(ImDrawList& list, const UiImage& image, const UiScreenRect& r) const {
  const ImU32 color = Color(image.color);
  const ImVec2 min(r.x, r.y);
  const ImVec2 max(r.x + r.width, r.y + r.height);
  const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  const float side = std::min(r.width, r.height);
  const SpriteShape shape = ShapeOf(image.sprite);
  if (shape == SpriteShape::Picture) {
    DrawPicture(list, image, r);
    return;
  }
  const float fill = image.FillAmount();
  // An empty fill draws nothing at all; an image without a fill method ignores the amount.
  if (image.fillMethod != UiFillMethod::None && fill <= 0.0f) return;

  // A full radial fill goes on to the switch below, so a complete star or rounded image shows its
  // own outline instead of a pie.
  if (image.fillMethod == UiFillMethod::Radial && fill < 1.0f) {
    if (shape == SpriteShape::Ring) {
      const float thickness = std::max(2.0f, side * 0.12f);
      // A stroke is centred on its path, so the radius gives up half the thickness to keep the
      // outer edge inside the square: a side of 100 gives thickness 12 and radius 44, covering 38
      // to 50.
      const float radius = side * 0.5f - thickness * 0.5f;
      list.PathArcTo(centre, radius, -kPi * 0.5f, -kPi * 0.5f + 2.0f * kPi * fill, 48);
      list.PathStroke(color, 0, thickness);
      return;
    }
    // For shapes other than the disc the pie's radius is half the diagonal, enough to reach the
    // corners (50 for 60 by 80), and this clip trims it back to the rectangle. A partly filled
    // star or arrow therefore shows as a cut rectangle.
    list.PushClipRect(min, max, true);
    const float radius =
        shape == SpriteShape::Disc ? side * 0.5f : 0.5f * std::hypot(r.width, r.height);
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no seams between the pie's slices
    Pie(list, centre, radius, fill, color);
    // The list is shared with the elements drawn after this one, so its flags go back to what they
    // were.
    list.Flags = flags;
    list.PopClipRect();
    return;
  }

  ImVec2 clipMin = min;
  ImVec2 clipMax = max;
  // Horizontal fills grow from the left. Vertical ones grow from the bottom, and as y grows down
  // it is the top edge that moves: height 100 at a fill of 0.25 shows the last 25 pixels.
  if (image.fillMethod == UiFillMethod::Horizontal) clipMax.x = r.x + r.width * fill;
  if (image.fillMethod == UiFillMethod::Vertical) clipMin.y = r.y + r.height * (1.0f - fill);
  const bool clipped =
      image.fillMethod == UiFillMethod::Horizontal || image.fillMethod == UiFillMethod::Vertical;
  // Pushed and popped under the same flag. A return inside the switch would leave the clip in
  // force for later elements.
  if (clipped) list.PushClipRect(clipMin, clipMax, true);
  switch (shape) {
    case SpriteShape::Rect:
      list.AddRectFilled(min, max, color);
      break;
    case SpriteShape::Rounded:
    // Pictures have already returned above; the label lets the switch name every shape.
    case SpriteShape::Picture:
      FillRounded(list, min.x, min.y, max.x, max.y, side * 0.25f, color);
      break;
    case SpriteShape::Disc:
      FillDisc(list, centre.x, centre.y, side * 0.5f, color);
      break;
    case SpriteShape::Ring: {
      const float thickness = std::max(2.0f, side * 0.12f);
      list.AddCircle(centre, side * 0.5f - thickness * 0.5f, color, 48, thickness);
      break;
    }
    case SpriteShape::Arrow: {
      // A triangle with its tip at the top edge, turned clockwise about the centre.
      const float a = image.rotation * kPi / 180.0f;
      const float c = std::cos(a);
      const float s = std::sin(a);
      auto at = [&](float x, float y) {  // x right, y down from the centre
        // With y pointing down this turns clockwise for positive angles: at 90 degrees the tip,
        // (0, -hh), lands at (hh, 0), to the right of the centre.
        return ImVec2(centre.x + x * c - y * s, centre.y + x * s + y * c);
      };
      const float hw = r.width * 0.5f;
      const float hh = r.height * 0.5f;
      list.AddTriangleFilled(at(0.0f, -hh), at(hw, hh), at(-hw, hh), color);
      break;
    }
    case SpriteShape::Star: {
      // Five points around a pentagon, one up.
      const float outer = side * 0.5f;
      // A star is concave and ImGui's convex fill cannot draw it in one go, so it is split into
      // the inner pentagon and a triangle for each point.
      const float inner = outer * 0.42f;
      ImVec2 in[5];
      for (int i = 0; i < 5; ++i) {
        // The half step sets the inner corners 36 degrees past the tips, so tip i lies between
        // in[i - 1] and in[i].
        const float a = -kPi * 0.5f + (static_cast<float>(i) + 0.5f) * 2.0f * kPi / 5.0f;
        in[i] = ImVec2(centre.x + inner * std::cos(a), centre.y + inner * std::sin(a));
      }
      list.AddConvexPolyFilled(in, 5, color);
      for (int i = 0; i < 5; ++i) {
        const float a = -kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        const ImVec2 tip(centre.x + outer * std::cos(a), centre.y + outer * std::sin(a));
        // Adding 4 modulo 5 steps back by one without going negative: tip 0 joins in[4] and in[0].
        list.AddTriangleFilled(in[(i + 4) % 5], tip, in[i], color);
      }
      break;
    }
  }
  if (clipped) list.PopClipRect();
}

namespace {

void DrawToggle(ImDrawList& list, const UiToggle& toggle, const UiScreenRect& r) {
  // A switch on the right of the rectangle: the knob sits right and green when on.
  const float h = std::min(r.height * 0.6f, r.width * 0.4f);
  const float w = h * 1.9f;
  const ImVec2 min(r.x + r.width - w - h * 0.3f, r.y + (r.height - h) * 0.5f);
  const ImVec2 max(min.x + w, min.y + h);
  const bool on = toggle.IsOn();
  const float dim = toggle.IsInteractive() ? 1.0f : 0.5f;
  list.AddRectFilled(min, max,
                     Color(on ? Vec4(0.2f, 0.75f, 0.35f, 1) : Vec4(0.45f, 0.45f, 0.5f, 1), dim),
                     h * 0.5f);
  // The knob's centre stays half a height from either end, concentric with the round cap, and its
  // radius of 0.42 h leaves a thin rim of track around it.
  const float knobX = on ? max.x - h * 0.5f : min.x + h * 0.5f;
  list.AddCircleFilled(ImVec2(knobX, min.y + h * 0.5f), h * 0.42f, Color(Vec4(1.0f), dim), 24);
}

void DrawSlider(ImDrawList& list, const UiSlider& slider, const UiScreenRect& r) {
  const float t = slider.NormalizedValue();
  const float track = std::max(4.0f, r.height * 0.2f);
  const float y = r.y + r.height * 0.5f;
  const float knob = std::max(8.0f, r.height * 0.4f);
  // The track is inset by the knob's radius so that the knob stays inside the rectangle at both
  // ends. In one of 200 by 50 the knob is 20 and the track 160 long, so a value of 0.25 puts the
  // knob 60 pixels from the left.
  const float x0 = r.x + knob;
  const float x1 = r.x + r.width - knob;
  const float x = x0 + (x1 - x0) * t;
  const float dim = slider.IsInteractive() ? 1.0f : 0.5f;
  list.AddRectFilled(ImVec2(x0, y - track * 0.5f), ImVec2(x1, y + track * 0.5f),
                     Color(Vec4(0.3f, 0.3f, 0.35f, 0.9f), dim), track * 0.5f);
  // The filled part ends at the knob's centre; the knob, drawn last, covers that end.
  list.AddRectFilled(ImVec2(x0, y - track * 0.5f), ImVec2(x, y + track * 0.5f),
                     Color(Vec4(1.0f, 0.75f, 0.2f, 1.0f), dim), track * 0.5f);
  list.AddCircleFilled(ImVec2(x, y), knob, Color(Vec4(1.0f), dim), 24);
}

}  // namespace

void UiRenderer::ShrinkAtlasTexture() {
  // Every atlas texel is white with its coverage in alpha, so one channel holds it all: the
  // backend's RGBA copy becomes a one-channel texture read as (1, 1, 1, coverage), a quarter of
  // the memory and cheaper to filter for a software rasterizer. Desktop GL only: WebGL has no
  // texture swizzle.
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // Draw calls this on every desktop frame. At the end of the first one it clears the atlas's CPU
  // pixels, which makes this pointer null, so later calls stop here.
  if (atlas.TexPixelsRGBA32 == nullptr || atlas.TexID == nullptr) return;
  // Once, on the frame the backend made the texture from the RGBA copy (freed after that frame's
  // drawing). In place: the coverage bytes overwrite the front of that copy.
  auto* pixels = reinterpret_cast<unsigned char*>(atlas.TexPixelsRGBA32);
  const std::size_t count =
      static_cast<std::size_t>(atlas.TexWidth) * static_cast<std::size_t>(atlas.TexHeight);
  // Runs forward because the read is never behind the write: i = 1 reads byte 7 and writes byte 1,
  // so no coverage is lost before it is used. Afterwards the buffer no longer holds RGBA texels
  // and must not be read as such.
  for (std::size_t i = 0; i < count; ++i)
    pixels[i] = pixels[4 * i + 3];
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID)));
  GLint unpack = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  // The rows are now TexWidth bytes with no padding; at an alignment of 4, GL would skip bytes
  // after each row whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The RGBA image goes first (a texel), so the two never take memory at once.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.TexWidth, atlas.TexHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  // The swizzle is part of the texture's own state, so the backend's shader goes on sampling it as
  // RGBA without a change.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

// Packs the atlas and writes the discs into its CPU pixels. It has to run after the fonts and
// rectangles are added and before the backend makes its texture from those pixels, or the discs
// would be missing from it.
void UiRenderer::PaintDiscs() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);  // packs the atlas, custom rects too
  for (AtlasDisc& disc : discs_) {
    const ImFontAtlasCustomRect* rect =
        disc.rect >= 0 ? atlas.GetCustomRectByIndex(disc.rect) : nullptr;
    if (pixels == nullptr || rect == nullptr || !rect->IsPacked()) {
      // DiscFor reads -1 as "no disc of this size", and the fill functions then draw polygons.
      disc.rect = -1;
      continue;
    }
    // White, with the disc's coverage in alpha: one texel of soft edge, one of clear border so
    // filtering never reaches the neighbouring glyphs.
    const int side = rect->Width - 2;
    const float radius = 0.5f * static_cast<float>(side);
    for (int y = 0; y < rect->Height; ++y) {
      for (int x = 0; x < rect->Width; ++x) {
        const float dx = static_cast<float>(x - 1) + 0.5f - radius;
        const float dy = static_cast<float>(y - 1) + 0.5f - radius;
        // Distances are taken at texel centres. With radius 8, a texel 7.5 left and 0.5 up from
        // the centre is 7.52 away and gets 0.98; a border texel is at least 8.5 away and gets 0.
        const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
        unsigned char* texel =
            pixels + 4 * (static_cast<std::size_t>(rect->Y + y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(rect->X + x));
        texel[0] = texel[1] = texel[2] = 255;
        texel[3] = static_cast<unsigned char>(coverage * 255.0f + 0.5f);
      }
    }
    disc.side = static_cast<float>(side);
    // The coordinates leave the border out, so the disc touches all four sides of the quad it is
    // drawn on.
    disc.u0 = static_cast<float>(rect->X + 1) / static_cast<float>(width);
    disc.v0 = static_cast<float>(rect->Y + 1) / static_cast<float>(height);
    disc.u1 = static_cast<float>(rect->X + 1 + side) / static_cast<float>(width);
    disc.v1 = static_cast<float>(rect->Y + 1 + side) / static_cast<float>(height);
  }
}

// Picks the painted disc for a diameter in pixels: up to 24 uses the 16-texel one (16 times 1.5),
// up to 96 the 64-texel one, anything above the largest. Null tells the caller to draw a polygon,
// either because the disc would be tiny or because the chosen one did not fit the atlas.
const UiRenderer::AtlasDisc* UiRenderer::DiscFor(float diameter) const {
  if (diameter < kPaintedDiscFrom) return nullptr;
  std::size_t i = 0;
  while (i + 1 < discs_.size() && discs_[i].side * kMostStretch < diameter)
    ++i;
  return discs_[i].rect >= 0 ? &discs_[i] : nullptr;
}

void UiRenderer::FillDisc(ImDrawList& list, float cx, float cy, float radius,
                          unsigned color) const {
  const AtlasDisc* disc = DiscFor(2.0f * radius);
  if (disc == nullptr) {
    list.AddCircleFilled(ImVec2(cx, cy), radius, color, 48);
    return;
  }
  // The disc is white, so the vertex colour tints it and its alpha shapes the soft edge; one quad
  // replaces a 48-sided polygon.
  list.AddImage(ImGui::GetIO().Fonts->TexID, ImVec2(cx - radius, cy - radius),
                ImVec2(cx + radius, cy + radius), ImVec2(disc->u0, disc->v0),
                ImVec2(disc->u1, disc->v1), color);
}

void UiRenderer::FillRounded(ImDrawList& list, float x0, float y0, float x1, float y1,
                             float rounding, unsigned color) const {
  // A corner can take at most half the shorter side: 40 by 20 with rounding 15 gets 10 and becomes
  // a pill.
  const float r = std::min(rounding, 0.5f * std::min(x1 - x0, y1 - y0));
  const AtlasDisc* disc = DiscFor(2.0f * r);
  if (disc == nullptr) {
    list.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), color, r);
    return;
  }
  // Nine pieces: the corners are the painted disc's quarters, the rest plain rectangles.
  const float um = 0.5f * (disc->u0 + disc->u1);
  const float vm = 0.5f * (disc->v0 + disc->v1);
  const ImTextureID atlas = ImGui::GetIO().Fonts->TexID;
  list.AddImage(atlas, ImVec2(x0, y0), ImVec2(x0 + r, y0 + r), ImVec2(disc->u0, disc->v0),
                ImVec2(um, vm), color);
  list.AddImage(atlas, ImVec2(x1 - r, y0), ImVec2(x1, y0 + r), ImVec2(um, disc->v0),
                ImVec2(disc->u1, vm), color);
  list.AddImage(atlas, ImVec2(x0, y1 - r), ImVec2(x0 + r, y1), ImVec2(disc->u0, vm),
                ImVec2(um, disc->v1), color);
  list.AddImage(atlas, ImVec2(x1 - r, y1 - r), ImVec2(x1, y1), ImVec2(um, vm),
                ImVec2(disc->u1, disc->v1), color);
  // This column runs the full height, so just the strips between the corners remain. The pieces
  // meet without overlapping; an overlap would blend a translucent colour, such as the pressed
  // shade, twice.
  list.AddRectFilled(ImVec2(x0 + r, y0), ImVec2(x1 - r, y1), color);
  // In a pill the corners already meet and there is no strip to fill.
  if (y1 - y0 > 2.0f * r) {
    list.AddRectFilled(ImVec2(x0, y0 + r), ImVec2(x0 + r, y1 - r), color);
    list.AddRectFilled(ImVec2(x1 - r, y0 + r), ImVec2(x1, y1 - r), color);
  }
}

// Falls back from the given font to the listed system ones and then to ImGui's built-in font, so a
// missing font is not an error; false means the backend failed. The context exists even then, and
// Shutdown releases it.
bool UiRenderer::Init(bool gles, const std::string& fontPath, std::string& error) {
  gles_ = gles;
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from reading or writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;

  std::vector<std::string> candidates;
  if (!fontPath.empty()) candidates.push_back(fontPath);
  candidates.insert(candidates.end(),
                    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                     "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"});
  for (const std::string& path : candidates) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is skipped like a
    // missing one.
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    font_ = io.Fonts->AddFontFromFileTTF(path.c_str(), kAtlasFontPixels);
    if (font_ != nullptr) {
      // Taken from the same file so that the letter shapes match when DrawText changes atlas size.
      // It may stay null, and DrawText then uses font_ for large text too.
      largeFont_ = io.Fonts->AddFontFromFileTTF(path.c_str(), kLargeAtlasFontPixels);
      break;
    }
  }
  if (font_ == nullptr) {
    ImFontConfig config;
    config.SizePixels = 26.0f;  // the built-in font scales up blockily but stays readable
    font_ = io.Fonts->AddFontDefault(&config);
  }
  for (std::size_t i = 0; i < discs_.size(); ++i) {
    // Reserved before PaintDiscs packs the atlas; the 2 extra texels are the clear border. discs_
    // and kDiscTexels share the index, so their lengths must agree.
    discs_[i].rect = io.Fonts->AddCustomRectRegular(kDiscTexels[i] + 2, kDiscTexels[i] + 2);
    discs_[i].side = static_cast<float>(kDiscTexels[i]);
  }
  PaintDiscs();
  if (!ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core")) {
    error = "the ImGui OpenGL3 backend did not start";
    return false;
  }
  backendUp_ = true;
  return true;
}

void UiRenderer::Shutdown() {
  // Makes a second call, or one without Init, do nothing.
  if (context_ == nullptr) return;
  ImGui::SetCurrentContext(context_);
  // Goes before DestroyContext, since the backend works on the current context. The fonts belong
  // to that context's atlas, so both pointers are dropped with it.
  if (backendUp_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  font_ = nullptr;
  largeFont_ = nullptr;
  backendUp_ = false;
}

// Translates the text, wraps it to the rectangle's width, shrinks it until it fits or a floor is
// reached, then draws the lines aligned. Uses the ui_ that Draw stored for this frame; without one
// the raw text is shown at scale 1.
void UiRenderer::DrawText(ImDrawList& list, const UiElementView& view) {
  const UiText& text = *view.text;
  const std::string& shown = ui_ != nullptr ? ui_->Texts().Translate(text.text) : text.text;
  if (shown.empty()) return;
  const float textScale = ui_ != nullptr ? ui_->TextScale() : 1.0f;
  float size = std::max(1.0f, text.fontSize * view.scale * textScale);
  const UiScreenRect& r = view.rect;
  const Vec2 align = text.AlignmentFactors();

  // Word-wrapped lines inside the rectangle's width.
  struct Line {
    // Pointers into `shown`, not copies, so that string has to stay unchanged until the last line
    // is drawn.
    const char* begin;
    const char* end;
    float width;
  };
  std::vector<Line> lines;
  ImFont* font = font_;
  bool brokeWord = false;
  auto layOut = [&] {
    lines.clear();
    brokeWord = false;
    // Chosen anew on each pass: text that shrinks from above 48 pixels to 48 or less moves to the
    // smaller font, and its widths must be measured with that one.
    font = size > kLargeTextFrom && largeFont_ != nullptr ? largeFont_ : font_;
    const float scale = size / font->FontSize;
    const char* cursor = shown.data();
    const char* const end = cursor + shown.size();
    while (cursor < end) {
      const char* lineEnd = std::find(cursor, end, '\n');
      const char* p = cursor;
      do {
        // A rectangle without width turns wrapping off, and each line runs to its newline.
        const char* wrap =
            r.width > 0.0f ? font->CalcWordWrapPositionA(scale, p, lineEnd, r.width) : lineEnd;
        // Once this test has failed, wrap lies beyond p, so the character before it, read in the
        // next test, is still inside the text.
        if (wrap == p) {  // a word wider than the box: break it
          wrap = std::min(lineEnd, p + 1);
          brokeWord = true;
        } else if (wrap < lineEnd && *wrap != ' ' && *(wrap - 1) != ' ') {
          brokeWord = true;  // the wrap fell inside a word
        }
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, p, wrap);
        // The half pixel keeps rounding in the measured width from counting as an overflow.
        if (r.width > 0.0f && extent.x > r.width + 0.5f) brokeWord = true;
        lines.push_back({p, wrap, extent.x});
        p = wrap;
        // Spaces at the break are dropped, so the next line does not start indented.
        while (p < lineEnd && *p == ' ')
          ++p;
      } while (p < lineEnd);
      cursor = lineEnd < end ? lineEnd + 1 : end;
    }
  };
  layOut();
  // A longer translation or a larger text size must not spill out of its box: draw it smaller
  // until its words fit the width and its lines the height.
  const float smallest = size * 0.45f;
  // Height counts from two lines up; a single line taller than its box keeps its size. Three lines
  // at 20 in a box 50 high need 60, then 55.2, 50.8 and, at size 15.6, 46.7, which fits if the
  // wrapping stays the same. Each pass lays out again because smaller text may need fewer lines.
  while (size > smallest &&
         (brokeWord || (lines.size() > 1 && size * static_cast<float>(lines.size()) > r.height))) {
    size *= 0.92f;
    layOut();
  }
  const float lineHeight = size;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // The factor shares out the spare height: 0 puts the block at the top, 0.5 in the middle, 1 at
  // the bottom.
  float y = r.y + (r.height - blockHeight) * align.y;
  const ImU32 color = Color(text.color);
  for (const Line& line : lines) {
    const float x = r.x + (r.width - line.width) * align.x;
    // Whole pixels keep the glyphs sharp. Just the drawn position is rounded, not y, so rounding
    // does not add up over the lines.
    list.AddText(font, size, ImVec2(std::round(x), std::round(y)), color, line.begin, line.end);
    y += lineHeight;
  }
}

namespace {

void DrawFocus(ImDrawList& list, const UiSelectable& focus, const UiScreenRect& r) {
  // A bright outline a few pixels outside the element, round for round buttons.
  const float pad = 5.0f;
  const float thickness = 4.0f;
  const ImU32 color = IM_COL32(255, 214, 64, 255);
  const auto* image = focus.GetComponent<UiImage>();
  const SpriteShape shape = image != nullptr ? ShapeOf(image->sprite) : SpriteShape::Rect;
  if (shape == SpriteShape::Disc || shape == SpriteShape::Ring) {
    const float radius = std::min(r.width, r.height) * 0.5f + pad;
    list.AddCircle(ImVec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f), radius, color, 48,
                   thickness);
    return;
  }
  // The corner share is the one DrawElement gives its buttons, plus the gap, so the outline runs
  // parallel to the button's corner: 200 by 60 gives 9 + 5 = 14.
  const float rounding = std::min(r.width, r.height) * 0.15f + pad;
  list.AddRect(ImVec2(r.x - pad, r.y - pad), ImVec2(r.x + r.width + pad, r.y + r.height + pad),
               color, rounding, 0, thickness);
}

}  // namespace

// Layers one element: its image at the bottom, then its control, then its text, which stays
// readable over a button's shade. The selectable's dynamic type picks the control's look, and a
// type other than these three adds nothing of its own.
void UiRenderer::DrawElement(ImDrawList& list, const UiElementView& view) {
  const UiScreenRect& r = view.rect;
  if (view.image != nullptr) DrawImage(list, *view.image, r);
  if (view.selectable != nullptr) {
    UiSelectable& selectable = *view.selectable;
    const ImVec2 min(r.x, r.y);
    const ImVec2 max(r.x + r.width, r.y + r.height);
    const float rounding = std::min(r.width, r.height) * 0.15f;
    if (auto* toggle = dynamic_cast<UiToggle*>(&selectable)) {
      DrawToggle(list, *toggle, r);
    } else if (auto* slider = dynamic_cast<UiSlider*>(&selectable)) {
      DrawSlider(list, *slider, r);
    } else if (dynamic_cast<UiButton*>(&selectable) != nullptr) {
      // A button without an image gets a plain blue plate, so that it can still be seen.
      if (view.image == nullptr) {
        FillRounded(list, min.x, min.y, max.x, max.y, rounding,
                    Color(Vec4(0.16f, 0.32f, 0.62f, 0.92f)));
      }
      // Pressed or switched off: the button's own shape darkened or greyed.
      const ImU32 shade = selectable.IsPressed()        ? IM_COL32(0, 0, 0, 70)
                          : !selectable.IsInteractive() ? IM_COL32(90, 90, 90, 120)
                                                        : 0;
      // Shade 0 means no overlay, and pressed is tested before switched off. The overlay is a
      // circle for a disc sprite and a rounded rectangle for the others.
      const bool disc = view.image != nullptr && ShapeOf(view.image->sprite) == SpriteShape::Disc;
      if (shade == 0) {
        // neither: nothing over the button
      } else if (disc) {
        FillDisc(list, 0.5f * (min.x + max.x), 0.5f * (min.y + max.y),
                 0.5f * std::min(r.width, r.height), shade);
      } else {
        FillRounded(list, min.x, min.y, max.x, max.y, rounding, shade);
      }
    }
  }
  if (view.text != nullptr) DrawText(list, view);
}

// Draws one frame and returns the number of ImGui draw commands. elementsDrawn counts the elements
// handed to DrawElement, even one whose fill is empty. Without a ui just the overlay is drawn.
int UiRenderer::Draw(const UiSystem* ui, int width, int height, float deltaTime,
                     const std::vector<std::string>& overlay, int& elementsDrawn) {
  elementsDrawn = 0;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  // ImGui wants a time step above zero, so a frame with no elapsed time passes 0.0001.
  io.DeltaTime = std::max(1e-4f, deltaTime);
  ImGui_ImplOpenGL3_NewFrame();  // makes the atlas texture on the first frame
  // Before anything draws with it, so the driver can free its first form at once.
  if (!gles_) ShrinkAtlasTexture();
  ImGui::NewFrame();
  // The background list lies under the foreground one, which takes the focus outline and overlay,
  // so no element can cover those two.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // Kept for DrawText, which reads the translations and the text scale from it.
  ui_ = ui;
  if (ui != nullptr) {
    ui->ForEachElement([&](const UiElementView& view) {
      if (view.image == nullptr && view.text == nullptr && view.selectable == nullptr) return;
      DrawElement(list, view);
      ++elementsDrawn;
    });
    if (const UiSelectable* focus = ui->Focus(); focus != nullptr && focus->IsInteractive()) {
      DrawFocus(*ImGui::GetForegroundDrawList(), *focus, ui->ScreenRectOf(focus->GetObject()));
    }
  }
  if (!overlay.empty()) {
    ImDrawList& top = *ImGui::GetForegroundDrawList();
    const float size = 18.0f;
    float boxWidth = 0.0f;
    for (const std::string& line : overlay) {
      boxWidth = std::max(boxWidth, font_->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x);
    }
    // Leaves 6 pixels beside the widest line and 4 above and below: three lines give a box from 6
    // to 68 with text from 10 to 64.
    top.AddRectFilled(ImVec2(6, 6),
                      ImVec2(18 + boxWidth, 14 + size * static_cast<float>(overlay.size())),
                      IM_COL32(0, 0, 0, 160), 4.0f);
    float y = 10.0f;
    for (const std::string& line : overlay) {
      top.AddText(font_, size, ImVec2(12, y), IM_COL32(255, 255, 255, 255), line.c_str());
      y += size;
    }
  }
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  ImGui_ImplOpenGL3_RenderDrawData(data);
  // The atlas is in a texture now: its CPU copy (about 20 MB at these font sizes) is not needed.
  if (io.Fonts->TexID != nullptr &&
      (io.Fonts->TexPixelsAlpha8 != nullptr || io.Fonts->TexPixelsRGBA32 != nullptr)) {
    io.Fonts->ClearTexData();
  }
  // A command is a run of triangles with one texture and clip rectangle, so clipped fills and
  // pictures raise the count. Clearing the atlas pixels above does not touch the draw data.
  int commands = 0;
  for (int i = 0; i < data->CmdListsCount; ++i)
    commands += data->CmdLists[i]->CmdBuffer.Size;
  return commands;
}

}  // namespace engine
