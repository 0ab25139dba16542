// A small hero form for a model with cloth: switches its two cloth colliders on one second after
// it starts and only logs its punch and kick requests. Its limb operations are PlayerBase's,
// which do nothing.
#pragma once

#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "game/heroes/player_base.h"

namespace game {

class BatmanManager : public PlayerBase {
 public:
  engine::ObjectRef leftClothCollider;  // objects carrying the two cloth capsule colliders
  engine::ObjectRef rightClothCollider;
  engine::ObjectRef anim;  // not used

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;

  // Waits 1 s, then enables (or disables) both cloth colliders.
  engine::Routine OnSetClothColliders(bool _active);
  void On_Kick(int index, bool isKick) override;
  void On_Punch(int index, bool isPunch) override;
};

}  // namespace game
