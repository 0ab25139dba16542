// An enemy's limb hit collider: turns a contact of the limb with the player into damage through
// the HUD. Sits on the object of each limb collider the enemy's attack animations switch on and
// off. Whether the limb acts through collisions (a solid collider: damage only while the player
// lives, with the player's hit reaction and an effect) or through trigger contacts (damage only)
// follows from the collider's trigger flag on the template.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/timed_effects.h"

namespace engine {
class Animator;
}

namespace game {

class EnemyPunchManager : public engine::Component {
 public:
  std::string punchEffect;  // template shown at the contact point; may be empty
  // The scene's HUD (GameplayHud, as a DamageHud), looked up from start, once a frame until
  // found.
  engine::Handle<engine::Component> uiManager;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;
  void OnCollisionBegin(const engine::Collision& collision) override;
  void OnTriggerBegin(engine::Collider& other) override;

  // Damage the limb deals per contact.
  static constexpr float kDamage = 10.0f;

 private:
  engine::Routine FindUiManagerWait();
  // Waits `seconds`, then ends the player's hit reaction on `animator`; the reaction layer keeps
  // its weight while a strike plays on it.
  engine::Routine ResetHitReaction(engine::Handle<engine::Animator> animator, float seconds);

  TimedEffects effects_{"EnemyPunchManager"};
};

}  // namespace game
