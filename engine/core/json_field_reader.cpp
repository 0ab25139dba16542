/*
 * Walks a JSON tree in step with the fields a component names. A stack of frames holds the current
 * node, its path and the keys taken so far; Lookup reads the top frame, and records, lists and
 * list elements push and pop frames around their contents. A key is claimed as soon as it is
 * found, even if its value then has the wrong type, so it gives one error and not a second one as
 * unknown. Frames point into the caller's JSON, which must outlive the reading.
 */
#include "engine/core/json_field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string path,
                                 std::vector<std::string> ignoredKeys)
    : ignored_(std::move(ignoredKeys)) {
  stack_.push_back({&object, std::move(path), {}});
  if (!object.is_object()) Error(stack_.back().path, "an object");
}

// A null result means the key is absent, which callers treat as "keep the default" and not as an
// error. The path is filled in for the caller's error text.
const nlohmann::json* JsonFieldReader::Lookup(std::string_view name, std::string& path) {
  Frame& frame = stack_.back();
  // An empty name means the list element itself, which has no key to claim.
  if (name.empty()) {
    path = frame.path;
    return frame.node;
  }
  path = frame.path + "/" + std::string(name);
  if (!frame.node->is_object()) return nullptr;
  auto it = frame.node->find(name);
  if (it == frame.node->end()) return nullptr;
  frame.claimed.emplace_back(name);
  return &*it;
}

void JsonFieldReader::Error(const std::string& path, std::string_view expected) {
  errors_.push_back(path + ": expected " + std::string(expected));
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return;
  if (node->is_boolean()) {
    value = node->get<bool>();
  } else {
    Error(path, "true or false");
  }
}

void JsonFieldReader::Field(std::string_view name, int& value) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return;
  // The range is tested in 64 bits before narrowing, so 3000000000 is reported and not wrapped. A
  // number written as 2.0 is a floating-point value in the JSON library and is refused here.
  if (node->is_number_integer() && node->get<int64_t>() >= std::numeric_limits<int>::min() &&
      node->get<int64_t>() <= std::numeric_limits<int>::max()) {
    value = node->get<int>();
  } else {
    Error(path, "a whole number");
  }
}

void JsonFieldReader::Field(std::string_view name, float& value) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return;
  if (node->is_number() && std::isfinite(node->get<double>())) {
    value = node->get<float>();
  } else {
    Error(path, "a number");
  }
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return;
  if (node->is_string()) {
    value = node->get<std::string>();
  } else {
    Error(path, "a string");
  }
}

void JsonFieldReader::Field(std::string_view name, Vec3& value) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return;
  if (node->is_array() && node->size() == 3 &&
      std::all_of(node->begin(), node->end(), [](const auto& v) { return v.is_number(); })) {
    value = Vec3((*node)[0].get<float>(), (*node)[1].get<float>(), (*node)[2].get<float>());
  } else {
    Error(path, "three numbers [x, y, z]");
  }
}

void JsonFieldReader::Field(std::string_view name, Quat& value) {
  Vec3 euler(0.0f);
  std::string path;
  if (Lookup(name, path) == nullptr) return;
  stack_.back().claimed.pop_back();  // the Vec3 read claims it again
  Field(name, euler);
  value = FromEuler(euler);
}

void JsonFieldReader::Field(std::string_view name, ObjectRef& value) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return;
  if (node->is_string()) {
    value.path = node->get<std::string>();
    value.object.Reset();
    // This is the address of the caller's own field, so the field must stay in place until
    // references are resolved. Lists are resized before their elements are read, which keeps
    // element addresses stable during the visit.
    if (!value.path.empty()) references_.push_back(&value);
  } else if (node->is_null()) {
    value = {};
  } else {
    Error(path, "an object path (string) or null");
  }
}

// On false no frame has been pushed, and FieldVisitor then skips EndRecord, so the stack stays
// balanced.
bool JsonFieldReader::BeginRecord(std::string_view name) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return false;
  if (!node->is_object()) {
    Error(path, "an object");
    return false;
  }
  stack_.push_back({node, path, {}});
  return true;
}

void JsonFieldReader::EndRecord() {
  // The check needs the frame's claimed keys, so it comes before the pop.
  CheckFrame(stack_.back());
  stack_.pop_back();
}

int JsonFieldReader::BeginList(std::string_view name, int /*currentSize*/) {
  std::string path;
  const nlohmann::json* node = Lookup(name, path);
  if (node == nullptr) return -1;
  if (!node->is_array()) {
    Error(path, "a list");
    // A value of the wrong type gives an error and then counts as absent, so the caller's list
    // keeps its contents.
    return -1;
  }
  stack_.push_back({node, path, {}});
  return static_cast<int>(node->size());
}

void JsonFieldReader::BeginElement(int index) {
  const Frame& list = stack_.back();
  // The new frame is built in full before the push, so `list` is still valid while it is read,
  // though the push may move the stack's storage.
  stack_.push_back({&(*list.node)[static_cast<std::size_t>(index)],
                    list.path + "/" + std::to_string(index),
                    {}});
}

void JsonFieldReader::EndElement() {
  const Frame& element = stack_.back();
  if (element.node->is_object()) CheckFrame(element);
  stack_.pop_back();
}

void JsonFieldReader::EndList() {
  stack_.pop_back();
}

void JsonFieldReader::CheckFrame(const Frame& frame) {
  if (!frame.node->is_object()) return;
  for (const auto& [key, unused] : frame.node->items()) {
    const bool claimed =
        std::find(frame.claimed.begin(), frame.claimed.end(), key) != frame.claimed.end();
    // Ignored keys count only in the outermost object. With "type" ignored, a "type" key inside a
    // nested record is still reported.
    const bool ignored =
        stack_.size() == 1 && std::find(ignored_.begin(), ignored_.end(), key) != ignored_.end();
    if (!claimed && !ignored) errors_.push_back(frame.path + "/" + key + ": unknown key");
  }
}

// Every record and list must be closed by now: ignored keys are honoured only while the root frame
// is the only one on the stack.
void JsonFieldReader::CheckUnknownKeys() {
  CheckFrame(stack_.front());
}

}  // namespace engine
