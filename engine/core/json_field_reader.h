// Reads component fields from a JSON object. Problems (unknown keys, wrong types) are collected
// with their JSON path, never thrown, so a loader can report every one of them with its file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class JsonFieldReader : public FieldVisitor {
 public:
  // `path` is where `object` stands in its file ("/templates/SimpleApe/components/1").
  // Keys listed in `ignoredKeys` are not fields (the component's "type", say).
  JsonFieldReader(const nlohmann::json& object, std::string path,
                  std::vector<std::string> ignoredKeys = {});

  using FieldVisitor::Field;
  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Quat& value) override;
  void Field(std::string_view name, ObjectRef& value) override;

  // Call after the visit: adds an error for every key of the data no field claimed.
  void CheckUnknownKeys();
  const std::vector<std::string>& Errors() const { return errors_; }
  // Object references read, for resolution once the objects exist.
  const std::vector<ObjectRef*>& References() const { return references_; }

 protected:
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  int BeginList(std::string_view name, int currentSize) override;
  void BeginElement(int index) override;
  void EndElement() override;
  void EndList() override;

 private:
  struct Frame {
    const nlohmann::json* node;
    std::string path;
    std::vector<std::string> claimed;  // keys of an object node that a field took
  };
  // The value for `name` in the current frame (the element itself for an empty name), or null.
  const nlohmann::json* Lookup(std::string_view name, std::string& path);
  void Error(const std::string& path, std::string_view expected);
  void CheckFrame(const Frame& frame);

  std::vector<Frame> stack_;
  std::vector<std::string> ignored_;
  std::vector<std::string> errors_;
  std::vector<ObjectRef*> references_;
};

}  // namespace engine
