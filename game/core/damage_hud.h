// What the enemies need of the HUD: damage to the player. The HUD component (GameplayHud)
// implements it; the enemy's limb colliders and bats find it by a type search over the scene
// (World::FindComponent<DamageHud>()) and skip the call while the scene has none.
#pragma once

namespace engine {
class Object;
}

namespace game {

class DamageHud {
 public:
  virtual ~DamageHud() = default;

  // Lowers the player's health by `_damage` (a health at or below 0 stays 0) and shows it; at 0
  // while the player still lives, ends the player's life: clears UiManager::IsPlayerAlive, plays
  // the death on `player`'s animation controller and starts the mission-failed sequence.
  // `player` is the player object that was hit. Called during the physics step's contacts.
  virtual void OnPlayerDamage(float _damage, engine::Object& player) = 0;
};

}  // namespace game
