/*
 * Stores 32 names in an array whose index is the layer number, and finds numbers and bit masks by
 * searching it from the start. If two layers share a name, the lower one answers.
 */
#include "engine/core/layers.h"

#include <cassert>

#include "engine/platform/log.h"

namespace engine {

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[kIgnoreRaycastLayer] = "IgnoreRaycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

void LayerTable::SetName(int layer, std::string name) {
  assert(layer >= 0 && layer < 32 && "layers are 0..31");
  names_[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& LayerTable::Name(int layer) const {
  assert(layer >= 0 && layer < 32 && "layers are 0..31");
  return names_[static_cast<std::size_t>(layer)];
}

int LayerTable::Layer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3 in a new table.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

LayerMask LayerTable::Mask(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  for (std::string_view name : names) {
    const int layer = Layer(name);
    if (layer < 0) {
      Log::Warning("No layer named \"", name, "\"");
      continue;
    }
    // Layer 4 sets bit 4, so "Water" alone gives 0x10.
    mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
