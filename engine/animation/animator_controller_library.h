// The controllers a game has loaded, by name. Animators look their controller up here (through
// the AnimationSystem) when they bind; they keep a shared reference, so replacing a controller
// by loading it again affects only animators that bind afterwards.
//
// Load at start-up or between scenes, not while animators are being stepped.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace engine {

class AnimatorControllerLibrary {
 public:
  // Reads one controller file (its name defaults to the file's stem). Returns the errors, one line
  // each with the file and JSON path; on any error nothing is added.
  std::vector<std::string> LoadFile(const std::string& path);
  // Every *.json file of a folder, in name order; the errors of all of them.
  std::vector<std::string> LoadDirectory(const std::string& folder);
  // The same from data already in memory; `file` labels the messages and gives the default name.
  std::vector<std::string> Load(const nlohmann::json& data, const std::string& file);

  void Add(AnimatorController controller);
  // The controller with that name, or null.
  std::shared_ptr<const AnimatorController> Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  std::size_t Count() const { return controllers_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine
