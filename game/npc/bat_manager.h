// The bat of the bat-carrying enemies: a collision of the bat with the player damages the player
// through the HUD and shows an effect at the contact point. The enemy switches the bat's collider
// off for good when it is first hit (EnemyFSM::GetHit), so a hit enemy's bat no longer hurts.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/timed_effects.h"

namespace game {

class BatManager : public engine::Component {
 public:
  std::string batEffect;  // template shown at the contact point
  // The scene's HUD (GameplayHud, as a DamageHud), looked up from start, once a frame until
  // found.
  engine::Handle<engine::Component> uiManager;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;
  void OnCollisionBegin(const engine::Collision& collision) override;

  static constexpr float kDamage = 10.0f;

 private:
  engine::Routine FindUiManagerWait();

  TimedEffects effects_{"BatManager"};
};

}  // namespace game
