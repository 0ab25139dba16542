/*
 * Keeps a map from type name to maker function, so a name read from data can be tested and turned
 * into a new component by calling the stored maker.
 */
#include "engine/core/component_types.h"

#include <cassert>

#include "engine/core/component.h"

namespace engine {

void ComponentTypes::Register(std::string name, Maker maker) {
  // An existing entry is left alone: a repeated name trips the assert and never replaces the first
  // maker.
  [[maybe_unused]] const bool added = makers_.emplace(std::move(name), std::move(maker)).second;
  assert(added && "a component type name is registered once");
}

bool ComponentTypes::Has(std::string_view name) const {
  return makers_.find(name) != makers_.end();
}

std::unique_ptr<Component> ComponentTypes::Make(std::string_view name) const {
  auto it = makers_.find(name);
  return it != makers_.end() ? it->second() : nullptr;
}

std::vector<std::string> ComponentTypes::Names() const {
  std::vector<std::string> names;
  // The map is sorted by key, so the list comes out in name order, not registration order.
  for (const auto& [name, maker] : makers_)
    names.push_back(name);
  return names;
}

}  // namespace engine
