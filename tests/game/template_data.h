// Data files of the game as the game's tests read them: a JSON file of the source tree, and a
// template with its drawing components taken out (the game's tests link no renderer, and nothing
// they check depends on how a thing looks).
#pragma once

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

}  // namespace gametest
