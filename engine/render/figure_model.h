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
//
// A part may be a model from a glTF 2.0 file (gltf_mesh.h) instead of a shape of the kit: its
// `file` (.gltf or .glb, relative to the folder of the models file) is drawn as the artist made
// it, times `scale`, with its bounds' centre at the part's place; `shape` and `size` are then not
// used. A whole model may name a `file` instead of parts: one such part on "Root", in the file's
// own colours.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/mesh_kit.h"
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
  std::string file;  // a glTF model drawn instead of the shape (see above)
  float scale = 1.0f;

  // Resolved on load: `kind` from `shape`; `boneKind` and `side` (0 left, 1 right, -1 none given)
  // from `bone`; `slotKind` from `slot`.
  ShapeKind kind = ShapeKind::RoundedBox;
  FigureBone boneKind = FigureBone::Chest;
  int side = -1;
  FigureSlot slotKind = FigureSlot::Body;
  // For a `file` part: the library's mesh number, and `size` and `offset` set to place it.
  int mesh = -1;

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
  std::string file;  // a glTF model standing for the whole figure or prop (see above)
  std::vector<FigureModelPart> parts;
  FigurePalette palette;

  void Fields(FieldVisitor& fields);
};

class FigureModelLibrary {
 public:
  // Reads {"models": [...]} and the glTF files its parts name; returns the problems, each naming
  // the file and JSON path. A model with a bad part (or a file that does not load) is left out.
  std::vector<std::string> LoadFile(const std::string& path);
  const FigureModel* Find(std::string_view name) const;
  // The glTF meshes loaded so far, unit shapes numbered as FigureModelPart::mesh says; a file named
  // by several parts is loaded once. Only ever grows.
  const std::vector<MeshData>& Meshes() const { return meshes_; }
  std::size_t Size() const { return models_.size(); }
  // A new number each call: crowd figures take one when they are enabled.
  int NextVariant() { return nextVariant_++; }

 private:
  // The mesh number of a glTF file (loading it the first time), or -1 with `error` set.
  int MeshOf(const std::string& file, Vec3& size, Vec3& center, std::string& error);

  std::unordered_map<std::string, FigureModel> models_;
  std::vector<MeshData> meshes_;
  struct LoadedFile {
    int mesh;
    Vec3 size, center;
  };
  std::unordered_map<std::string, LoadedFile> files_;
  int nextVariant_ = 0;
};

}  // namespace engine
