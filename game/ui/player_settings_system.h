// Puts the player's preferences (game::PlayerSettings, in the settings store) into effect in every
// scene: the music and effect volumes on the sound buses, the graphics preset on the renderer,
// the text size and the language on the UI. It applies them when a scene starts and in the frame
// after the store changes (SettingsStore::Revision), so a change made on the settings screen or by
// a script takes effect at once. (The camera reads its sensitivity, inverted look and shake where
// it turns and shakes.)
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/system.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game::ui {

class PlayerSettingsSystem : public engine::System {
 public:
  explicit PlayerSettingsSystem(engine::World& world) : world_(world) {}

  void OnFrameUpdate(float deltaTime) override;
  void OnSceneActivated() override { Apply(); }
  // Applies the stored preferences now.
  void Apply();

  // The language shown for a stored choice: a known code as it is, "auto" (or an unknown code)
  // the system's language when the game has it, else English.
  std::string LanguageFor(const std::string& choice) const;

 private:
  engine::World& world_;
  const engine::SettingsStore* appliedStore_ = nullptr;  // what Apply last read, and when
  std::uint64_t appliedRevision_ = 0;
};

}  // namespace game::ui
