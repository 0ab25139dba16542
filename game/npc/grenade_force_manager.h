// A thrown grenade: the component of the grenade template, next to its Body and solid collider.
// When it starts it flies off along its forward direction (the thrower creates it with the
// rotation of its throw point) and lights a 3-second fuse; it goes off when the fuse burns down or
// as soon as a collision begins with an object tagged "Enemy" or "Car". Going off shows one of the
// explosion effects, creates the blast template where the grenade is and removes the grenade half
// a second later. A collision with an enemy or a car within that half second sets it off again.
//
// Templates are named in data and looked up in World::Templates() when used; a missing one
// writes a warning and is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Body;
struct Collision;
}  // namespace engine

namespace game {

class GrenadeForceManager : public engine::Component {
 public:
  static constexpr float kFuseSeconds = 3.0f;
  // A grenade that has gone off stays this long (it may go off again meanwhile).
  static constexpr float kRemainSeconds = 0.5f;
  // The explosion effect shows this far above the grenade.
  static constexpr float kEffectLift = 0.5f;

  float thrust = 0.0f;                        // launch speed along forward, units per second
  engine::Handle<engine::Body> rBody;         // the grenade's own body, looked up at OnStart
  std::vector<std::string> explosionEffects;  // one is picked at random when it goes off
  std::string explosionManager;               // the blast template

  void Fields(engine::FieldVisitor& fields) override;
  // Looks up the body, launches and lights the fuse.
  void OnStart() override;
  void OnCollisionBegin(const engine::Collision& collision) override;

  // A velocity change of `thrust` along the grenade's forward direction.
  void ApplyForece();
  // The fuse: waits kFuseSeconds, then goes off.
  engine::Routine Explosion();
  // The grenade goes off: effect, blast, removal in kRemainSeconds, fuse cancelled.
  void OnExplosion();

  // How many times this grenade has gone off.
  int Detonations() const { return detonations_; }

 private:
  engine::RoutineId fuse_ = 0;  // the pending fuse, 0 once burnt down or cancelled
  int detonations_ = 0;
};

}  // namespace game
