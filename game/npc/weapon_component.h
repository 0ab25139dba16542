// The weapon records of armed enemies: a Weapon component on each gun object a guard carries,
// with its kind and firing properties. The records are data only: equipping, aiming, firing and
// reloading are not built, so no operation reads them beyond the start-up look-ups.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {
class Animator;
class Body;
class Collider;
}  // namespace engine

namespace game {

class Weapon : public engine::Component {
 public:
  enum class WeaponType : int { Pistol = 0, Rifle = 1 };

  // Distances in scene units, times in seconds, angles in degrees. Templates are named.
  class WeaponProperties {
   public:
    engine::ObjectRef bulletSpawn;  // the muzzle
    float damage = 5.0f;
    float bulletSpread = 5.0f;
    float fireRate = 0.2f;  // seconds between shots
    // Layers the bullets hit, named in data; the mask is filled at OnStart.
    engine::LayerMask bulletLayer = 0;
    std::vector<std::string> bulletLayerNames;
    float range = 200.0f;
    std::string muzzleFlash, decal, shell, clip;
    engine::Vec3 equipSpot{0.0f}, equipRot{0.0f}, unequipSpot{0.0f}, unequipRot{0.0f};
    bool useAnimation = false;
    int firstAnimLayer = 0;
    std::string firstAnimationName = "Fire";
    float fireDuration = 2.0f;

    void Fields(engine::FieldVisitor& fields);
  };

  engine::Handle<engine::Collider> coll;  // looked up on this object at OnStart
  engine::Handle<engine::Body> rBody;
  engine::Handle<engine::Animator> anim;
  WeaponType weaponType = WeaponType::Pistol;
  WeaponProperties weaponProperties;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;
};

}  // namespace game
