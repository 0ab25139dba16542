// Every key the game keeps in the settings store, with its type. Defaults differ between readers
// (see each reader), so they are not fixed here except for the two switches.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/settings_codec.h"

namespace engine {
class SettingsStore;
}

namespace game {

struct SettingsKeys {
  static constexpr const char* MISSION = "MISSION";      // int: 1 or 2, the mission chosen last
  static constexpr const char* M1_LEVEL = "M1_LEVEL";    // int: level number chosen in mission 1
  static constexpr const char* M2_LEVEL = "M2_LEVEL";    // int: level number (6..) in mission 2
  static constexpr const char* UnLocked = "UnLocked";    // int: levels 1..UnLocked can be chosen
  static constexpr const char* MUSIC_VOL = "MUSIC_VOL";  // string "True"/"False": music on
  static constexpr const char* SOUND_VOL = "SOUND_VOL";  // string "True"/"False": effects on
  static constexpr const char* ConsentReceived = "ConsentReceived";  // string, consent layer
  static constexpr const char* UserConsent = "UserConsent";
  static constexpr const char* IPPermission = "IPPermission";
  static constexpr const char* PermissionGranted = "PermissionGranted";
  static constexpr const char* RateUsClicked = "RateUsClicked";
  // int 0..3 per level: the best star rating won on level L, under "STARS_L" + L ("STARS_L3");
  // absent: never won. Written by the completion panel (LevelResult), read by the level tiles.
  static constexpr const char* StarsPrefix = "STARS_L";

  // Both switches read as on until a switch has been used.
  static constexpr const char* kSwitchDefault = "true";
};

// The type of every key above, for the store to check what it reads: a stored value of the wrong
// type is dropped with a warning instead of silently reading as the default.
const engine::SettingsKeyRules& StoredKeyRules();

// Reads a switch key (MUSIC_VOL, SOUND_VOL): the stored text compared without regard to case,
// "true" on and "false" off, absent reads as on. Any other text cannot come from the switches;
// it reads as on, with a warning naming the key and the text, so a damaged value never silences
// the game for good. Read at every call: nothing is cached.
bool ReadSwitch(const engine::SettingsStore& store, std::string_view key);

// The key of level `level`'s best star rating ("STARS_L3").
std::string StarsKey(int level);

// The text a switch stores for a value, as the menu's switches write it: "True" or "False".
constexpr const char* SwitchText(bool on) {
  return on ? "True" : "False";
}

}  // namespace game
