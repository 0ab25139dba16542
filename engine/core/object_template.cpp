/*
 * Turns JSON nodes into ObjectTemplate trees and keeps the finished ones by name. LoadFile hands
 * each list entry to ParseObjectTemplate, whose Parser walks the tree depth first, Node calling
 * ComponentEntry for components and itself for children. They append to one shared error list and
 * mostly read on after a mistake, so one load can report many. A tree is good only if its walk
 * added no error, and LoadFile adds its templates only if the list is still empty at the end.
 */
#include "engine/core/object_template.h"

#include "engine/core/component.h"
#include "engine/core/component_types.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/json_file.h"
#include "engine/core/layers.h"

namespace engine {
namespace {

const char* const kNodeKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                 "rotation", "scale", "components", "children"};

// Writes out only after all three elements have passed, so a failed read leaves the caller's
// default alone: [0, 90, 0] gives (0, 90, 0), while [0, 90] returns false and changes nothing.
bool ReadVec3(const nlohmann::json& node, Vec3& out) {
  if (!node.is_array() || node.size() != 3) return false;
  for (const auto& v : node) {
    if (!v.is_number()) return false;
  }
  out = Vec3(node[0].get<float>(), node[1].get<float>(), node[2].get<float>());
  return true;
}

struct Parser {
  const std::string& file;
  const ComponentTypes& types;
  const LayerTable& layers;
  std::vector<std::string>& errors;

  void Error(const std::string& path, const std::string& what) {
    errors.push_back(file + ": " + path + ": " + what);
  }

  bool Node(const nlohmann::json& node, const std::string& path, ObjectTemplate& out) {
    // The list may already hold errors from earlier templates or siblings, so success is judged by
    // growth: 2 errors before and 2 after means this node and its whole subtree are good.
    const std::size_t errorsBefore = errors.size();
    if (!node.is_object()) {
      Error(path, "expected an object");
      return false;
    }
    for (const auto& [key, unused] : node.items()) {
      if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys)) {
        Error(path + "/" + key, "unknown key");
      }
    }
    if (auto it = node.find("name"); it != node.end() && it->is_string()) {
      out.name = it->get<std::string>();
    } else {
      Error(path + "/name", "expected a string");
    }
    if (auto it = node.find("tag"); it != node.end()) {
      if (it->is_string()) {
        out.tag = it->get<std::string>();
      } else {
        Error(path + "/tag", "expected a string");
      }
    }
    if (auto it = node.find("layer"); it != node.end()) {
      // A string passes only if the table gives 0 or more for it; a whole number passes from 0 to
      // 31, so 9 is taken while 32 and 9.0 are errors.
      if (it->is_string() && layers.Layer(it->get<std::string>()) >= 0) {
        out.layer = layers.Layer(it->get<std::string>());
      } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
        out.layer = it->get<int>();
      } else {
        Error(path + "/layer", "expected a layer name or a number 0..31");
      }
    }
    if (auto it = node.find("active"); it != node.end()) {
      if (it->is_boolean()) {
        out.active = it->get<bool>();
      } else {
        Error(path + "/active", "expected true or false");
      }
    }
    if (auto it = node.find("position"); it != node.end() && !ReadVec3(*it, out.position)) {
      Error(path + "/position", "expected three numbers [x, y, z]");
    }
    if (auto it = node.find("rotation"); it != node.end()) {
      Vec3 euler;
      if (ReadVec3(*it, euler)) {
        out.rotation = FromEuler(euler);
      } else {
        Error(path + "/rotation", "expected Euler degrees [x, y, z]");
      }
    }
    if (auto it = node.find("scale"); it != node.end() && !ReadVec3(*it, out.scale)) {
      Error(path + "/scale", "expected three numbers [x, y, z]");
    }
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) {
        Error(path + "/components", "expected a list");
      } else {
        for (std::size_t i = 0; i < it->size(); ++i) {
          ComponentEntry((*it)[i], path + "/components/" + std::to_string(i), out);
        }
      }
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) {
        Error(path + "/children", "expected a list");
      } else {
        for (std::size_t i = 0; i < it->size(); ++i) {
          ObjectTemplate child;
          // A failed child is left out, but its errors stay in the shared list, so each ancestor
          // fails too and no tree comes out with a child missing.
          if (Node((*it)[i], path + "/children/" + std::to_string(i), child)) {
            out.children.push_back(std::move(child));
          }
        }
      }
    }
    return errors.size() == errorsBefore;
  }

  // Checks an entry by letting a throwaway component read its fields. The template keeps only the
  // type name, the raw JSON and the path; the trial object dies on return.
  void ComponentEntry(const nlohmann::json& node, const std::string& path, ObjectTemplate& out) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
      Error(path, "expected an object with a \"type\" string");
      return;
    }
    const std::string type = node["type"].get<std::string>();
    std::unique_ptr<Component> trial = types.Make(type);
    if (trial == nullptr) {
      Error(path + "/type", "unknown component type \"" + type + "\"");
      return;
    }
    if (auto it = node.find("enabled"); it != node.end() && !it->is_boolean()) {
      Error(path + "/enabled", "expected true or false");
    }
    JsonFieldReader reader(node, path, {"type", "enabled"});
    trial->Fields(reader);
    reader.CheckUnknownKeys();
    for (const std::string& e : reader.Errors())
      errors.push_back(file + ": " + e);
    // Pushed even after field errors, since those already make Node fail.
    out.components.push_back({type, node, path});
  }
};

}  // namespace

std::optional<ObjectTemplate> ParseObjectTemplate(const nlohmann::json& node, std::string file,
                                                  std::string path, const ComponentTypes& types,
                                                  const LayerTable& layers,
                                                  std::vector<std::string>& errors) {
  Parser parser{file, types, layers, errors};
  ObjectTemplate result;
  if (!parser.Node(node, path, result)) return std::nullopt;
  // Moved only after the walk, because the parser's messages read this same string. Only the root
  // gets it.
  result.file = std::move(file);
  return result;
}

void TemplateLibrary::Add(ObjectTemplate objectTemplate) {
  // Copied out first: in an assignment the right side is evaluated before the key, and by then the
  // template's name has been moved from.
  std::string name = objectTemplate.name;
  templates_[std::move(name)] = std::make_shared<const ObjectTemplate>(std::move(objectTemplate));
}

std::vector<std::string> TemplateLibrary::LoadFile(const std::string& file,
                                                   const ComponentTypes& types,
                                                   const LayerTable& layers) {
  std::vector<std::string> errors;
  const std::optional<nlohmann::json> read = ReadJsonFile(file, errors);
  if (!read) return errors;
  const nlohmann::json& data = *read;
  if (!data.is_object() || !data.contains("templates") || !data["templates"].is_array()) {
    return {file + ": expected an object with a \"templates\" list"};
  }
  std::vector<ObjectTemplate> parsed;
  const auto& list = data["templates"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto t = ParseObjectTemplate(list[i], file, "/templates/" + std::to_string(i), types, layers,
                                 errors);
    if (t) parsed.push_back(std::move(*t));
  }
  if (!errors.empty()) return errors;
  for (auto& t : parsed)
    Add(std::move(t));
  return {};
}

// The library owns the result, and adding another template of the same name can free it. Returns
// null for an unknown name.
const ObjectTemplate* TemplateLibrary::Find(std::string_view name) const {
  auto it = templates_.find(name);
  return it != templates_.end() ? it->second.get() : nullptr;
}

}  // namespace engine
