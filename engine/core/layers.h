// Names of the 32 object layers and masks over them. Layer 2 is "IgnoreRaycast": the default mask
// of ray casts leaves it out.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

class LayerTable {
 public:
  LayerTable();
  // Names a layer; an empty name frees it. Layers 0..31.
  void SetName(int layer, std::string name);
  const std::string& Name(int layer) const;
  // The layer with this name, or -1.
  int Layer(std::string_view name) const;
  // Mask of the named layers; unknown names add nothing (and log a warning).
  LayerMask Mask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, 32> names_;
};

}  // namespace engine
