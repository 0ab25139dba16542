// The player's preferences, kept in the settings store beside the progress keys and read with
// their defaults: volumes, camera, graphics, frame rate, text size and language. Values out of
// range (a hand-edited file) read clamped to their range, and unknown choices read as the
// default, so a damaged value never breaks the game.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

struct PlayerSettingsKeys {
  static constexpr const char* MusicVolume = "MusicVolume";              // int 0..100
  static constexpr const char* SoundVolume = "SoundVolume";              // int 0..100
  static constexpr const char* CameraSensitivity = "CameraSensitivity";  // int percent 25..200
  static constexpr const char* InvertY = "InvertY";                      // int 0/1
  static constexpr const char* CameraShake = "CameraShake";              // int 0/1
  static constexpr const char* GraphicsQuality = "GraphicsQuality";      // "fast"/"balanced"/"high"
  static constexpr const char* FrameRateCap = "FrameRateCap";            // int fps, 0 none
  static constexpr const char* TextSize = "TextSize";                    // int percent 80..140
  static constexpr const char* Language = "Language";                    // "auto" or a code
};

// The graphics presets: "fast" for weak phones (no shadows, the scene at half resolution),
// "balanced" (figure shadows, full resolution), "high" (sun shadow map, full resolution).
struct GraphicsPreset {
  const char* name;
  int shadowMode;  // engine::ShadowMode
  float renderScale;
};
inline constexpr std::array<GraphicsPreset, 3> kGraphicsPresets{{
    {"fast", 0, 0.5f},
    {"balanced", 1, 1.0f},
    {"high", 2, 1.0f},
}};
// The frame-rate caps offered, 0 meaning none.
inline constexpr std::array<int, 4> kFrameRateCaps{30, 60, 120, 0};

struct PlayerSettings {
  int musicVolume = 100;
  int soundVolume = 100;
  int cameraSensitivity = 100;
  bool invertY = false;
  bool cameraShake = true;
  std::string graphicsQuality = "balanced";
  int frameRateCap = 60;
  int textSize = 100;
  std::string language = "auto";

  static PlayerSettings Read(const engine::SettingsStore& store);
  // The world's store, or the defaults for a world with none bound (a test's).
  static PlayerSettings Of(const engine::World& world);
  void Write(engine::SettingsStore& store) const;

  const GraphicsPreset& Graphics() const;
};

// The language of a locale as the system writes it (engine::AppInfo::Locale, which a browser
// build fills from the browser's language): its first two letters ("de" for "de_DE.UTF-8" or
// "de-AT"), "en" when it is empty, "C" or "POSIX".
std::string LanguageOfLocale(std::string_view locale);

}  // namespace game
