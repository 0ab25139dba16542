// Data binding for tuning values. A component (or a small record inside it) names its fields once:
//
//   void Fields(FieldVisitor& f) override {
//     f.Field("chaseSpeed", setting.chaseSpeed);
//     f.Field("setting", setting);            // a record with its own Fields()
//     f.Field("wayPoints", wayPoints);        // lists of values, records or object references
//   }
//
// and a visitor reads them from data (JsonFieldReader), reporting unknown keys and wrong types
// with the JSON path. Absent keys keep the constructor's defaults.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// A reference from data to another scene object: a path of names resolved when the template or
// scene that holds it is built. "Child/Grandchild" is looked up below the template's root;
// "/Name" is a root object of the scene, found by name.
struct ObjectRef {
  std::string path;
  Handle<Object> object;

  Object* Get() const { return object.Get(); }
  explicit operator bool() const { return static_cast<bool>(object); }
};

class FieldVisitor;

template <class R>
concept FieldRecord = requires(R& record, FieldVisitor& visitor) {
  record.Fields(visitor);
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, int& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, Vec3& value) = 0;
  // Rotations are written in data as Euler degrees [x, y, z].
  virtual void Field(std::string_view name, Quat& value) = 0;
  virtual void Field(std::string_view name, ObjectRef& value) = 0;

  template <class E>
  requires std::is_enum_v<E>
  void Field(std::string_view name, E& value) {
    int raw = static_cast<int>(value);
    Field(name, raw);
    value = static_cast<E>(raw);
  }

  template <FieldRecord R>
  void Field(std::string_view name, R& record) {
    if (BeginRecord(name)) {
      record.Fields(*this);
      EndRecord();
    }
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& list) {
    const int count = BeginList(name, static_cast<int>(list.size()));
    if (count < 0) return;
    list.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      BeginElement(i);
      ElementValue(list[static_cast<std::size_t>(i)]);
      EndElement();
    }
    EndList();
  }

  // Object references found by the visitor, for resolution after a build.
  virtual void Reference(ObjectRef& /*ref*/) {}

 protected:
  // Records: return false when the record is absent in the data (it keeps its defaults).
  virtual bool BeginRecord(std::string_view name) = 0;
  virtual void EndRecord() = 0;
  // Lists: return the element count in the data, or -1 when absent (the list is left as it is).
  virtual int BeginList(std::string_view name, int currentSize) = 0;
  virtual void BeginElement(int index) = 0;
  virtual void EndElement() = 0;
  virtual void EndList() = 0;

 private:
  // Inside a list element the value has no key: the empty name stands for "this element".
  template <class T>
  void ElementValue(T& value) {
    if constexpr (FieldRecord<T>) {
      value.Fields(*this);
    } else {
      Field(std::string_view{}, value);
    }
  }
};

}  // namespace engine
