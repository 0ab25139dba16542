/*
 * Gives the settings store the expected type of its fixed keys and turns stored text into switch
 * values. The switches are stored as strings, not as numbers, so their rules say String and
 * ReadSwitch parses the text at each call.
 */
#include "game/core/settings_keys.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"

namespace game {

const engine::SettingsKeyRules& StoredKeyRules() {
  using Type = engine::SettingsKeyRule::Type;
  static const engine::SettingsKeyRules rules = {
      {SettingsKeys::MISSION, Type::Int},
      {SettingsKeys::M1_LEVEL, Type::Int},
      {SettingsKeys::M2_LEVEL, Type::Int},
      {SettingsKeys::UnLocked, Type::Int},
      {SettingsKeys::MUSIC_VOL, Type::String},
      {SettingsKeys::SOUND_VOL, Type::String},
      {SettingsKeys::ConsentReceived, Type::String},
      {SettingsKeys::UserConsent, Type::String},
      {SettingsKeys::IPPermission, Type::String},
      {SettingsKeys::PermissionGranted, Type::String},
      {SettingsKeys::RateUsClicked, Type::String},
  };
  return rules;
}

bool ReadSwitch(const engine::SettingsStore& store, std::string_view key) {
  // An absent key yields the default "true", which then passes through the same comparison as
  // stored text.
  std::string text = store.GetString(key, SettingsKeys::kSwitchDefault);
  // The lowered copy is for comparing only; the warning shows the text as it was stored.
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
