/*
 * Loads the player's preferences, writes them back, finds the graphics preset and cuts a locale
 * down to a language code. Read starts from a default-built record, whose initialisers serve as
 * fallbacks for absent keys. Write stores fields unchecked; an out-of-range number is clamped by
 * the next Read.
 */
#include "game/core/player_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"
#include "engine/platform/settings_store.h"

namespace game {
namespace {

using K = PlayerSettingsKeys;

int ReadInt(const engine::SettingsStore& store, const char* key, int fallback, int low, int high) {
  return std::clamp(store.GetInt(key, fallback), low, high);
}

}  // namespace

PlayerSettings PlayerSettings::Read(const engine::SettingsStore& store) {
  PlayerSettings s;
  s.musicVolume = ReadInt(store, K::MusicVolume, s.musicVolume, 0, 100);
  s.soundVolume = ReadInt(store, K::SoundVolume, s.soundVolume, 0, 100);
  s.cameraSensitivity = ReadInt(store, K::CameraSensitivity, s.cameraSensitivity, 25, 200);
  s.invertY = store.GetInt(K::InvertY, 0) != 0;
  s.cameraShake = store.GetInt(K::CameraShake, 1) != 0;
  const std::string quality = store.GetString(K::GraphicsQuality, s.graphicsQuality);
  // Copied only when it matches a preset's name, so an unknown string leaves the default in place.
  for (const GraphicsPreset& p : kGraphicsPresets) {
    if (quality == p.name) s.graphicsQuality = quality;
  }
  const int cap = store.GetInt(K::FrameRateCap, s.frameRateCap);
  // The cap must equal a listed value: 45 is not rounded but leaves 60.
  if (std::find(kFrameRateCaps.begin(), kFrameRateCaps.end(), cap) != kFrameRateCaps.end()) {
    s.frameRateCap = cap;
  }
  s.textSize = ReadInt(store, K::TextSize, s.textSize, 80, 140);
  s.language = store.GetString(K::Language, s.language);
  return s;
}

PlayerSettings PlayerSettings::Of(const engine::World& world) {
  return world.HasSettings() ? Read(world.Settings()) : PlayerSettings{};
}

void PlayerSettings::Write(engine::SettingsStore& store) const {
  store.SetInt(K::MusicVolume, musicVolume);
  store.SetInt(K::SoundVolume, soundVolume);
  store.SetInt(K::CameraSensitivity, cameraSensitivity);
  store.SetInt(K::InvertY, invertY ? 1 : 0);
  store.SetInt(K::CameraShake, cameraShake ? 1 : 0);
  store.SetString(K::GraphicsQuality, graphicsQuality);
  store.SetInt(K::FrameRateCap, frameRateCap);
  store.SetInt(K::TextSize, textSize);
  store.SetString(K::Language, language);
}

const GraphicsPreset& PlayerSettings::Graphics() const {
  for (const GraphicsPreset& p : kGraphicsPresets) {
    if (graphicsQuality == p.name) return p;
  }
  // Reached when the field holds an unknown name; index 1 is "balanced", the field's default, so
  // the table's order matters.
  return kGraphicsPresets[1];
}

std::string LanguageOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
    return "en";
  }
  std::string code;
  for (char c : locale) {
    // Stops at a non-letter or after two letters: "de_DE" gives "de", "eng" gives "en", and "d-X"
    // keeps one letter and falls back to "en".
    if (!std::isalpha(static_cast<unsigned char>(c)) || code.size() == 2) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return code.size() == 2 ? code : "en";
}

}  // namespace game
