// What the hero's hammer needs of the blast it sets off: its reach. The blast component
// (ExplosionManager) implements it; the creator sets the reach right after creating the blast's
// object, before the blast runs at its start.
#pragma once

namespace game {

class BlastArea {
 public:
  virtual ~BlastArea() = default;

  // The radius, in scene units, within which the blast strikes.
  virtual void SetAttackRange(float range) = 0;
  // The sound the blast plays as it goes off (a name of SoundNameManager); empty: none, for a
  // blow that plays its own.
  virtual void SetBlastSound(const char* name) = 0;
};

}  // namespace game
