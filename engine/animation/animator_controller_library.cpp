/*
 * Turns controller JSON into shared, read-only controllers kept in a map by name. Loading a folder
 * runs the single-file load on its sorted paths; that load passes the parsed JSON to the in-memory
 * one, which adds a controller only when parsing yields one. Errors come back as returned lines,
 * so a bad file does not stop the files after it.
 */
#include "engine/animation/animator_controller_library.h"
#include "engine/core/json_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {

std::vector<std::string> AnimatorControllerLibrary::LoadFile(const std::string& path) {
  std::vector<std::string> errors;
  const std::optional<nlohmann::json> data = ReadJsonFile(path, errors);
  return data ? Load(*data, path) : errors;
}

std::vector<std::string> AnimatorControllerLibrary::LoadDirectory(const std::string& folder) {
  std::error_code error;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path().string());
    }
  }
  // When the folder cannot be opened the loop above runs zero times, so checking afterwards is
  // enough.
  if (error) return {folder + ": cannot read the folder (" + error.message() + ")"};
  // Directory iteration has no fixed order; sorting decides which of two files with the same
  // controller name wins, namely the later path.
  std::sort(files.begin(), files.end());
  std::vector<std::string> errors;
  for (const std::string& file : files) {
    std::vector<std::string> more = LoadFile(file);
    errors.insert(errors.end(), more.begin(), more.end());
  }
  return errors;
}

std::vector<std::string> AnimatorControllerLibrary::Load(const nlohmann::json& data,
                                                         const std::string& file) {
  std::vector<std::string> errors;
  const std::string stem = std::filesystem::path(file).stem().string();
  std::optional<AnimatorController> controller = ParseAnimatorController(data, file, stem, errors);
  if (controller) Add(std::move(*controller));
  return errors;
}

void AnimatorControllerLibrary::Add(AnimatorController controller) {
  // Copied first, since the next statement moves the controller away.
  std::string name = controller.name;
  controllers_[std::move(name)] = std::make_shared<const AnimatorController>(std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(
    std::string_view name) const {
  auto it = controllers_.find(name);
  return it != controllers_.end() ? it->second : nullptr;
}

std::vector<std::string> AnimatorControllerLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, controller] : controllers_)
    names.push_back(name);
  return names;
}

}  // namespace engine
