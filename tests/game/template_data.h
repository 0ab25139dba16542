// Data files of the game as the game's tests read them: a JSON file of the source tree, a template
// with its drawing components taken out (the game's tests link no renderer, and nothing they check
// depends on how a thing looks), and one hero form of the player rig.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gametest {

// `relative` to the source tree ("data/rig/rig.json").
inline nlohmann::json ReadJson(const std::string& relative) {
  std::ifstream in(std::string(FORMSHIFT_SOURCE_DIR) + "/" + relative);
  return nlohmann::json::parse(in);
}

inline nlohmann::json WithoutDrawing(nlohmann::json node) {
  static const std::vector<std::string> kDrawing = {"FigureRenderer", "ShapeRenderer",
                                                    "BurstEffect"};
  if (node.contains("components")) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& c : node["components"]) {
      const std::string type = c.value("type", "");
      if (std::find(kDrawing.begin(), kDrawing.end(), type) == kDrawing.end()) kept.push_back(c);
    }
    node["components"] = kept;
  }
  if (node.contains("children")) {
    for (auto& child : node["children"])
      child = WithoutDrawing(child);
  }
  return node;
}

// The child `name` of the rig's "PlayerRig" template (one hero form, as data/rig/rig.json has it).
inline nlohmann::json RigChild(const std::string& name) {
  const nlohmann::json rig = ReadJson("data/rig/rig.json");
  for (const auto& t : rig["templates"]) {
    if (t["name"] != "PlayerRig") continue;
    for (const auto& child : t["children"]) {
      if (child["name"] == name) return child;
    }
  }
  ADD_FAILURE() << "data/rig/rig.json has no PlayerRig child " << name;
  return nlohmann::json::object();
}

}  // namespace gametest
