/*
 * Loads figure models from JSON and turns the names in them into enums, sides and mesh numbers, so
 * that drawing needs no string lookups. LoadFile() reads a model through its Fields(), resolves
 * its parts, and stores it only when no problem was found. Parts that name a glTF file go through
 * MeshOf(), which shares loaded meshes by path across models and files. Problems are gathered and
 * not thrown, so one run reports the faults of the whole list.
 */
#include "engine/render/figure_model.h"

#include "engine/core/json_field_reader.h"
#include "engine/core/json_file.h"

#include <filesystem>

#include "engine/render/gltf_mesh.h"

namespace engine {

// The resolved members (kind, boneKind, side, slotKind, mesh) are not visited: LoadFile() derives
// them, and they are not part of the data format.
void FigureModelPart::Fields(FieldVisitor& fields) {
  fields.Field("bone", bone);
  fields.Field("shape", shape);
  fields.Field("slot", slot);
  fields.Field("color", color);
  fields.Field("shade", shade);
  fields.Field("size", size);
  fields.Field("along", along);
  fields.Field("span", span);
  fields.Field("offset", offset);
  fields.Field("euler", euler);
  fields.Field("castShadows", castShadows);
  fields.Field("file", file);
  fields.Field("scale", scale);
}

void FigurePalette::Fields(FieldVisitor& fields) {
  fields.Field("skin", skin);
  fields.Field("body", body);
  fields.Field("arm", arm);
  fields.Field("leg", leg);
  fields.Field("hair", hair);
  fields.Field("shoe", shoe);
  fields.Field("minHeight", minHeight);
  fields.Field("maxHeight", maxHeight);
  fields.Field("minBulk", minBulk);
  fields.Field("maxBulk", maxBulk);
}

void FigureModel::Fields(FieldVisitor& fields) {
  fields.Field("name", name);
  fields.Field("file", file);
  fields.Field("parts", parts);
  fields.Field("palette", palette);
}

namespace {

struct BoneName {
  std::string_view name;
  FigureBone bone;
  int side;
};
// Side -1 means the name gave none. A bone missing from this table is reported as a problem and
// keeps its model out of the library.
constexpr BoneName kBones[] = {
    {"Root", FigureBone::Root, -1},         {"Pelvis", FigureBone::Pelvis, -1},
    {"Chest", FigureBone::Chest, -1},       {"Head", FigureBone::Head, -1},
    {"UpperArm", FigureBone::UpperArm, -1}, {"LowerArm", FigureBone::LowerArm, -1},
    {"Hand", FigureBone::Hand, -1},         {"UpperLeg", FigureBone::UpperLeg, -1},
    {"LowerLeg", FigureBone::LowerLeg, -1}, {"Foot", FigureBone::Foot, -1},
    {"UpperArmL", FigureBone::UpperArm, 0}, {"UpperArmR", FigureBone::UpperArm, 1},
    {"LowerArmL", FigureBone::LowerArm, 0}, {"LowerArmR", FigureBone::LowerArm, 1},
    {"HandL", FigureBone::Hand, 0},         {"HandR", FigureBone::Hand, 1},
    {"UpperLegL", FigureBone::UpperLeg, 0}, {"UpperLegR", FigureBone::UpperLeg, 1},
    {"LowerLegL", FigureBone::LowerLeg, 0}, {"LowerLegR", FigureBone::LowerLeg, 1},
    {"FootL", FigureBone::Foot, 0},         {"FootR", FigureBone::Foot, 1}};

struct SlotName {
  std::string_view name;
  FigureSlot slot;
};
// The empty name is a real entry meaning the part's own colour, so an empty slot is valid and not
// an error.
constexpr SlotName kSlots[] = {{"", FigureSlot::Own},      {"skin", FigureSlot::Skin},
                               {"body", FigureSlot::Body}, {"arm", FigureSlot::Arm},
                               {"leg", FigureSlot::Leg},   {"hair", FigureSlot::Hair},
                               {"shoe", FigureSlot::Shoe}, {"accent", FigureSlot::Accent}};

// The entry of `names` called `name`, or null.
template <typename Entry, std::size_t N>
const Entry* Named(const Entry (&names)[N], std::string_view name) {
  for (const Entry& entry : names) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> FigureModelLibrary::LoadFile(const std::string& path) {
  std::vector<std::string> errors;
  const std::optional<nlohmann::json> data = ReadJsonFile(path, errors);
  if (!data) return errors;
  if (!data->is_object() || !data->contains("models") || !(*data)["models"].is_array()) {
    errors.push_back(path + ": expected an object with a \"models\" list");
    return errors;
  }
  const nlohmann::json& list = (*data)["models"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/models/" + std::to_string(i);
    FigureModel model;
    JsonFieldReader reader(list[i], at);
    model.Fields(reader);
    reader.CheckUnknownKeys();
    std::vector<std::string> problems = reader.Errors();
    // A model with its own file becomes an ordinary part at the front of the list, so the loop
    // below handles both forms. Parts written beside the file are kept.
    if (!model.file.empty()) {
      FigureModelPart whole;
      whole.bone = "Root";
      whole.slot = "";
      whole.along = 0.0f;
      whole.file = model.file;
      model.parts.insert(model.parts.begin(), whole);
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Shifts the numbers in messages back to the JSON's: with a whole-model file, p = 1 is
    // reported as /parts/0, and a problem with the added part is reported on the model itself.
    const std::size_t first = model.file.empty() ? 0 : 1;  // the parts as written start here
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
      FigureModelPart& part = model.parts[p];
      const std::string partAt = p < first ? at : at + "/parts/" + std::to_string(p - first);
      if (!part.file.empty()) {
        Vec3 size(1.0f), center(0.0f);
        std::string error;
        part.mesh = MeshOf((folder / part.file).string(), size, center, error);
        if (part.mesh < 0) {
          problems.push_back(partAt + "/file: " + error);
        } else {
          part.kind = ShapeKind::Box;
          // Replaces whatever size the data gave with the file's own, times the scale.
          part.size = size * part.scale;
          // The centre is scaled and turned like the part before it joins the offset, which is in
          // the bone's frame. A centre of (0, 0.5, 0) at scale 2 and no turn adds (0, 1, 0).
          part.offset += FromEuler(part.euler) * (center * part.scale);
        }
      } else if (!ShapeKindFromName(part.shape, part.kind)) {
        problems.push_back(partAt + "/shape: no shape kind \"" + part.shape + "\"");
      }
      if (const BoneName* bone = Named(kBones, part.bone)) {
        part.boneKind = bone->bone;
        part.side = bone->side;
      } else {
        // Carries on after a bad name so that the remaining parts are checked too.
        problems.push_back(partAt + "/bone: no bone \"" + part.bone + "\"");
      }
      if (const SlotName* slot = Named(kSlots, part.slot))
        part.slotKind = slot->slot;
      else
        problems.push_back(partAt + "/slot: no colour slot \"" + part.slot + "\"");
    }
    if (model.name.empty()) problems.push_back(at + "/name: a model needs a name");
    for (const std::string& problem : problems)
      errors.push_back(path + ": " + problem);
    // A later model of the same name replaces the earlier one in place, so a pointer got from
    // Find() stays valid but shows the new content. std::move is only a cast here, so model.name
    // is still intact when it is used as the key.
    if (problems.empty()) models_[model.name] = std::move(model);
  }
  return errors;
}

int FigureModelLibrary::MeshOf(const std::string& file, Vec3& size, Vec3& center,
                               std::string& error) {
  // The key is the path as spelled, so two spellings of one file load it twice. Failures are not
  // remembered: a bad file is tried again, and reported again, for each part that names it.
  if (const auto it = files_.find(file); it != files_.end()) {
    size = it->second.size;
    center = it->second.center;
    return it->second.mesh;
  }
  GltfMesh loaded;
  if (!LoadGltfMesh(file, loaded, error)) return -1;
  // Occlusion is baked into small models only: its cost grows with vertices times triangles.
  constexpr std::size_t kBakedTriangles = 4000;
  // Three indices make a triangle, so meshes of up to 12000 indices are baked.
  if (loaded.mesh.indices.size() / 3 <= kBakedTriangles) mesh_kit::BakeOcclusion(loaded.mesh);
  // The number is the index the mesh is about to take, so it must be read before push_back. Meshes
  // are never removed, even when their model is rejected, which keeps the numbers already handed
  // out valid.
  const int mesh = static_cast<int>(meshes_.size());
  meshes_.push_back(std::move(loaded.mesh));
  files_[file] = {mesh, loaded.size, loaded.center};
  size = loaded.size;
  center = loaded.center;
  return mesh;
}

const FigureModel* FigureModelLibrary::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  // The map is keyed by std::string and has no lookup by string_view, hence the temporary copy.
  const auto it = models_.find(std::string(name));
  return it != models_.end() ? &it->second : nullptr;
}

}  // namespace engine
