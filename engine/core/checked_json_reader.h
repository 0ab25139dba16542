// Checked reads for data parsed by hand (animation controllers, sound recipes): every problem
// becomes one line "file: /json/path: what was expected", collected rather than thrown, so a load
// reports all of them at once.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class CheckedJsonReader {
 public:
  CheckedJsonReader(std::string file, std::vector<std::string>& errors)
      : file_(std::move(file)), errors_(errors) {}

  void Error(const std::string& path, const std::string& what) {
    errors_.push_back(file_ + ": " + path + ": " + what);
  }
  std::size_t ErrorCount() const { return errors_.size(); }

  // `node` must be an object whose keys are all in `allowed`; each other key is an error.
  bool Object(const nlohmann::json& node, const std::string& path,
              std::initializer_list<std::string_view> allowed);

  // Optional keys leave `out` as it is when absent; required ones report the absence.
  bool String(const nlohmann::json& object, const std::string& path, std::string_view key,
              std::string& out, bool required);
  bool Bool(const nlohmann::json& object, const std::string& path, std::string_view key, bool& out);
  // A finite number in [min, max].
  bool Number(const nlohmann::json& object, const std::string& path, std::string_view key,
              float& out, bool required, float min, float max);
  bool Vector(const nlohmann::json& object, const std::string& path, std::string_view key,
              Vec3& out, bool& present);
  // The list under `key`, or null when absent (an error if required or not a list).
  const nlohmann::json* List(const nlohmann::json& object, const std::string& path,
                             std::string_view key, bool required);

 private:
  std::string file_;
  std::vector<std::string>& errors_;
};

}  // namespace engine
