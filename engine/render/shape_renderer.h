// A solid primitive drawn at its object: the boxes of the city (blocks, buildings, roads), props,
// cars. Every shape of one kind is drawn in a single instanced call, so a city of thousands of
// boxes costs a handful of draw calls; a shape follows its object wherever it moves.
//
// The primitive is centred on the object's position plus `center` (local, scaled with the object)
// and has `size` in local metres, times the object's scale:
//   Box       full extents x, y, z
//   Sphere    diameters (1, 1, 1 is a ball of radius 0.5)
//   Cylinder  diameter x and z, height y, along the local y axis
//   Capsule   diameter x and z, total height y (the caps stretch when y is not twice x)
//   Plane     x by z, facing local up; y is ignored
//   RoundedBox  a box with rounded edges, full extents
//   Cone      base diameter x and z at the bottom, apex at the top, height y
//   Wheel     a tyre with a lighter hub, about the local y axis like the cylinder
//   Wedge     a prism with its ridge along x at the top: a pitched roof, a ramp
//   Cabin     a prism along x whose top is narrower in z than its bottom: a car's glasshouse
//   Dome      the upper half of an ellipsoid, its flat side down
// In data, kind and pattern are the numbers shown. Colours are opaque: alpha is ignored.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ShapeKind : int {
  Box = 0,
  Sphere = 1,
  Cylinder = 2,
  Capsule = 3,
  Plane = 4,
  RoundedBox = 5,
  Cone = 6,
  Wheel = 7,
  Wedge = 8,
  Cabin = 9,
  Dome = 10,
};
inline constexpr int kShapeKindCount = 11;

// The kind named in data ("RoundedBox", "Capsule", ...); false for an unknown name.
bool ShapeKindFromName(std::string_view name, ShapeKind& kind);

// A procedural surface drawn by the shader, in the shape's own metres.
enum class ShapePattern : int {
  Plain = 0,
  Windows = 1,   // building facades: rows of windows on the side faces, a flat roof
  Road = 2,      // asphalt with edge lines and a dashed centre line along the longer side
  Sidewalk = 3,  // paving slabs
};

class ShapeRenderer : public Component {
 public:
  ShapeKind kind = ShapeKind::Box;
  ShapePattern pattern = ShapePattern::Plain;
  Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  Vec3 size{1.0f, 1.0f, 1.0f};
  Vec3 center{0.0f, 0.0f, 0.0f};
  bool castShadows = true;
  // Set by code, not data: a glTF model of the render system's library (FigureModelPart::mesh),
  // drawn instead of `kind` as a unit shape of `size`, like the others.
  int mesh = -1;

  // The primitive's world matrix: it maps the unit primitive (centred, extents -0.5..0.5) to the
  // world. Any phase.
  Mat4 WorldMatrix() const;
  // The size in world metres (size times the object's scale).
  Vec3 WorldSize() const;

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
