// The look of an articulated figure as data: shapes of the mesh kit placed on the bones of its
// skeleton, with colours taken from the figure's style (so one model serves many colourings) and,
// for crowds, a palette a figure picks its colours and build from.
//
// Bones, each a frame whose +Z is the figure's forward when it stands straight: "Root" (the feet's
// point on the ground), "Pelvis", "Chest", "Head" run up their +Y; "UpperArm", "LowerArm", "Hand",
// "UpperLeg", "LowerLeg", "Foot" hang down their -Y. A limb bone without a side ("UpperArm") puts
// the part on both sides, mirrored across the figure; with one ("UpperArmL", "HandR") on that side.
//
// Sizes and offsets are metres for a figure 1.8 m tall of bulk 1 and scale with the style's height;
// widths and depths (x, z) also with its bulk.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/shape_renderer.h"

namespace engine {

// The bones a part hangs on (see above), without their side.
enum class FigureBone {
  Root,
  Pelvis,
  Chest,
  Head,
  UpperArm,
  LowerArm,
  Hand,
  UpperLeg,
  LowerLeg,
  Foot
};
// Where a part's colour comes from: its own `color`, or one of the style's.
enum class FigureSlot { Own, Skin, Body, Arm, Leg, Hair, Shoe, Accent };

struct FigureModelPart {
  std::string bone = "Chest";
  std::string shape = "RoundedBox";  // a shape kind by name (shape_renderer.h)
  // The style colour the part takes: "skin", "body", "arm", "leg", "hair", "shoe", "accent", or
  // "" for `color` as written; times `shade` either way.
  std::string slot = "body";
  Vec3 color{1.0f};
  float shade = 1.0f;
  Vec3 size{0.1f};
  // Where along its bone the part's centre sits, as a fraction of the bone's length, and, when
  // above 0, the part's length (y) as a fraction of it: limbs stretch with the skeleton.
  float along = 0.5f;
  float span = 0.0f;
  Vec3 offset{0.0f};  // then moved by this in the bone's frame
  Vec3 euler{0.0f};   // and turned by this (degrees)
  bool castShadows = true;

  // Resolved on load: `kind` from `shape`; `boneKind` and `side` (0 left, 1 right, -1 none given)
  // from `bone`; `slotKind` from `slot`.
  ShapeKind kind = ShapeKind::RoundedBox;
  FigureBone boneKind = FigureBone::Chest;
  int side = -1;
  FigureSlot slotKind = FigureSlot::Body;

  void Fields(FieldVisitor& fields);
};

// Colours and builds a figure of a crowd picks from, one of each list by its variant number.
struct FigurePalette {
  std::vector<Vec3> skin, body, arm, leg, hair, shoe;
  float minHeight = 1.0f;  // the style's height times a factor in this range
  float maxHeight = 1.0f;
  float minBulk = 1.0f;  // and its bulk
  float maxBulk = 1.0f;

  void Fields(FieldVisitor& fields);
};

struct FigureModel {
  std::string name;
  std::vector<FigureModelPart> parts;
  FigurePalette palette;

  void Fields(FieldVisitor& fields);
};

class FigureModelLibrary {
 public:
  // Reads {"models": [...]}; returns the problems, each naming the file and JSON path. A model
  // with a bad part is left out.
  std::vector<std::string> LoadFile(const std::string& path);
  const FigureModel* Find(std::string_view name) const;
  std::size_t Size() const { return models_.size(); }
  // A new number each call: crowd figures take one when they are enabled.
  int NextVariant() { return nextVariant_++; }

 private:
  std::unordered_map<std::string, FigureModel> models_;
  int nextVariant_ = 0;
};

}  // namespace engine
