#include "game/core/settings_keys.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"

namespace game {

bool ReadSwitch(const engine::SettingsStore& store, std::string_view key) {
  std::string text = store.GetString(key, SettingsKeys::kSwitchDefault);
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  engine::Log::Warning("Setting \"", key, "\" holds \"", text,
                       "\", which is not True or False; reading it as on");
  return true;
}

std::string StarsKey(int level) {
  return SettingsKeys::StarsPrefix + std::to_string(level);
}

}  // namespace game
