// A component as one of the types it may be (its class, a base or an interface it implements),
// as dynamic_cast answers, remembered per class: whether a class is a T, and where the T sits in
// it, never changes. Component searches ask this for every component they pass, and dynamic_cast
// walks the class tree, comparing type names as strings, for each one; a remembered answer is a
// table look-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {
namespace detail {

// One wanted type's answers, per class: the distance from a Component to its T in bytes, or
// kNotOne.
class CastAnswers {
 public:
  static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX;

  std::ptrdiff_t Find(const std::type_info& type) const {
    const auto found = offsets_.find(&type);
    return found != offsets_.end() ? found->second : kUnknown;
  }
  void Add(const std::type_info& type, std::ptrdiff_t offset) { offsets_.emplace(&type, offset); }

 private:
  std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets_;
};

}  // namespace detail

// `component` as a T, or null when it is not one (or is null).
template <class T>
T* ComponentCast(Component* component) {
  using Wanted = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<Wanted, Component>) {
    return component;
  } else {
    if (component == nullptr) return nullptr;
    thread_local detail::CastAnswers answers;
    const std::type_info& type = typeid(*component);
    std::ptrdiff_t offset = answers.Find(type);
    if (offset == detail::CastAnswers::kUnknown) {
      Wanted* cast = dynamic_cast<Wanted*>(component);
      offset = cast == nullptr ? detail::CastAnswers::kNotOne
                               : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
      answers.Add(type, offset);
    }
    if (offset == detail::CastAnswers::kNotOne) return nullptr;
    return reinterpret_cast<Wanted*>(reinterpret_cast<char*>(component) + offset);
  }
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
