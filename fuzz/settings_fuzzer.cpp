// Settings text of any bytes: reading never fails hard, and what is read survives being written
// and read again unchanged, with nothing more to mend.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/settings_codec.h"

namespace {

const engine::SettingsKeyRules& Rules() {
  using Type = engine::SettingsKeyRule::Type;
  static const engine::SettingsKeyRules rules = {
      {"a", Type::Int, 0, 100}, {"b", Type::String}, {"UnLocked", Type::Int, 0, 1000}};
  return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const engine::DecodedSettings first = engine::DecodeSettings(bytes, Rules());
  if (!first.unusable.empty()) {
    if (!first.values.empty()) std::abort();
    return 0;
  }
  const engine::DecodedSettings second =
      engine::DecodeSettings(engine::EncodeSettings(first.values), Rules());
  if (!second.unusable.empty() || !second.problems.empty() || second.values != first.values) {
    std::abort();
  }
  return 0;
}
