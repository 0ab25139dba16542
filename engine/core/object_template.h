// Object templates: trees of objects with their components' tuning values, read from data once
// and created any number of times as independent copies.
//
// JSON shape of one node (every key but "name" optional):
//   { "name": "SimpleApe", "tag": "Enemy", "layer": "Enemy" or 9, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "EnemyFSM", "enabled": true, "maxHealth": 100, ... } ],
//     "children": [ { "name": "Hand.R", ... } ] }
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ComponentTypes;
class LayerTable;

struct ObjectTemplate {
  struct ComponentData {
    std::string type;
    nlohmann::json fields;  // the component's JSON object, "type" (and "enabled") included
    std::string path;       // where it stands in its file, for messages
  };

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  std::vector<ComponentData> components;
  std::vector<ObjectTemplate> children;
  std::string file;  // the data file the tree was read from (on its root), for messages
};

// Reads a template tree from JSON, checking keys, component type names and every component's
// fields (by building a trial component). Errors name `file` and the JSON path.
// Returns nullopt and fills `errors` when the data is unusable.
std::optional<ObjectTemplate> ParseObjectTemplate(const nlohmann::json& node, std::string file,
                                                  std::string path, const ComponentTypes& types,
                                                  const LayerTable& layers,
                                                  std::vector<std::string>& errors);

// Named templates, as the game's scenes look them up.
class TemplateLibrary {
 public:
  void Add(ObjectTemplate objectTemplate);
  // Loads every template of a file { "templates": [ node, ... ] }. On any error nothing is added
  // and the errors are returned (one line each, with the file and JSON path).
  std::vector<std::string> LoadFile(const std::string& file, const ComponentTypes& types,
                                    const LayerTable& layers);
  const ObjectTemplate* Find(std::string_view name) const;
  std::size_t Count() const { return templates_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates_;
};

}  // namespace engine
