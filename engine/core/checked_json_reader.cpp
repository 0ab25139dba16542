/*
 * Reads single values out of a parsed JSON object by key, checks type and range, and turns each
 * problem into an error line at that value's path. A caller normally checks the node with Object
 * first, then reads its keys one at a time. A failed read leaves the output value as it was and
 * does not stop later reads, so one pass gathers the problems of a whole document.
 */
#include "engine/core/checked_json_reader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

// Words the expected range for Number's errors. An infinite bound counts as no bound and is left
// out: 0 and 1 give "a number from 0 to 1", 0 and infinity give "a number of at least 0".
std::string Range(float min, float max) {
  std::ostringstream out;
  out << "a number";
  if (std::isfinite(min) && std::isfinite(max)) {
    out << " from " << min << " to " << max;
  } else if (std::isfinite(min)) {
    out << " of at least " << min;
  } else if (std::isfinite(max)) {
    out << " of at most " << max;
  }
  return out.str();
}

}  // namespace

bool CheckedJsonReader::Object(const nlohmann::json& node, const std::string& path,
                               std::initializer_list<std::string_view> allowed) {
  if (!node.is_object()) {
    Error(path, "expected an object");
    return false;
  }
  // One unknown key does not end the loop, so every misspelt key gets its own error line.
  bool clean = true;
  for (const auto& [key, unused] : node.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      std::string known;
      for (std::string_view k : allowed)
        known += (known.empty() ? "" : ", ") + std::string(k);
      Error(path + "/" + key, "unknown key (known keys: " + known + ")");
      clean = false;
    }
  }
  return clean;
}

bool CheckedJsonReader::String(const nlohmann::json& object, const std::string& path,
                               std::string_view key, std::string& out, bool required) {
  auto it = object.find(key);
  const std::string at = path + "/" + std::string(key);
  if (it == object.end()) {
    if (required) Error(at, "missing; expected a non-empty string");
    // Absence is a success for an optional key, and `out` then still holds the caller's default.
    return !required;
  }
  // An empty string is refused even for an optional key; to get the default, the key must be left
  // out.
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    Error(at, "expected a non-empty string");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool CheckedJsonReader::Bool(const nlohmann::json& object, const std::string& path,
                             std::string_view key, bool& out) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_boolean()) {
    Error(path + "/" + std::string(key), "expected true or false");
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool CheckedJsonReader::Number(const nlohmann::json& object, const std::string& path,
                               std::string_view key, float& out, bool required, float min,
                               float max) {
  auto it = object.find(key);
  const std::string at = path + "/" + std::string(key);
  if (it == object.end()) {
    if (required) Error(at, "missing; expected " + Range(min, max));
    return !required;
  }
  // The test order matters: get<double>() throws on a value that is not a number, so is_number()
  // has to come first. Both bounds are inclusive.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
      it->get<double>() > max) {
    Error(at, "expected " + Range(min, max));
    return false;
  }
  out = it->get<float>();
  return true;
}

bool CheckedJsonReader::Vector(const nlohmann::json& object, const std::string& path,
                               std::string_view key, Vec3& out, bool& present) {
  auto it = object.find(key);
  // `present` ends up true only when `out` was written. An absent key returns true and a malformed
  // one false, both with `present` false.
  present = it != object.end();
  if (!present) return true;
  const bool ok = it->is_array() && it->size() == 3 &&
                  std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) {
                    return v.is_number() && std::isfinite(v.get<double>());
                  });
  if (!ok) {
    Error(path + "/" + std::string(key), "expected three numbers [x, y, z]");
    present = false;
    return false;
  }
  out = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
  return true;
}

const nlohmann::json* CheckedJsonReader::List(const nlohmann::json& object, const std::string& path,
                                              std::string_view key, bool required) {
  auto it = object.find(key);
  const std::string at = path + "/" + std::string(key);
  if (it == object.end()) {
    if (required) Error(at, "missing; expected a list");
    // Null stands for both an absent list and a wrong type; only the error list tells them apart.
    return nullptr;
  }
  if (!it->is_array()) {
    Error(at, "expected a list");
    return nullptr;
  }
  // Points into `object` itself, so it is valid only while that JSON lives and is not changed.
  return &*it;
}

}  // namespace engine
