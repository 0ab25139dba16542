// Puts the player's preferences (game::PlayerSettings, in the settings store) into effect in every
// scene: the music and effect volumes on the sound buses, the graphics preset on the renderer,
// the text size and the language on the UI. It reads the store once a frame, so a change made on
// the settings screen, by a script or in the file before start-up takes effect at once. (The
// camera reads its sensitivity, inverted look and shake where it turns and shakes.)
#pragma once

#include <string>

#include "engine/core/system.h"

namespace engine {
class World;
}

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
};

}  // namespace game::ui
