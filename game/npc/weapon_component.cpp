/*
 * Connects a gun's record to data and completes it at start. The Fields methods bind data keys to
 * members, the nested properties being visited through the Weapon. OnStart then looks up the
 * components on the same object and derives the bullet mask from the layer names, so the names
 * must be filled in before it runs.
 */
#include "game/npc/weapon_component.h"

#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "game/npc/weapon_layers.h"

namespace game {

void Weapon::WeaponProperties::Fields(engine::FieldVisitor& f) {
  f.Field("bulletSpawn", bulletSpawn);
  f.Field("damage", damage);
  f.Field("bulletSpread", bulletSpread);
  f.Field("fireRate", fireRate);
  // The key "bulletLayer" fills the list of names, not the mask of the same name, which is no data
  // field.
  f.Field("bulletLayer", bulletLayerNames);
  f.Field("range", range);
  f.Field("muzzleFlash", muzzleFlash);
  f.Field("decal", decal);
  f.Field("shell", shell);
  f.Field("clip", clip);
  f.Field("equipSpot", equipSpot);
  f.Field("equipRot", equipRot);
  f.Field("unequipSpot", unequipSpot);
  f.Field("unequipRot", unequipRot);
  f.Field("useAnimation", useAnimation);
  f.Field("firstAnimLayer", firstAnimLayer);
  f.Field("firstAnimationName", firstAnimationName);
  f.Field("fireDuration", fireDuration);
}

void Weapon::Fields(engine::FieldVisitor& f) {
  f.Field("weaponType", weaponType);
  f.Field("weaponProperties", weaponProperties);
}

void Weapon::OnStart() {
  coll = GetComponent<engine::Collider>();
  rBody = GetComponent<engine::Body>();
  anim = GetComponent<engine::Animator>();
  // Worked out once: names changed after this do not reach the mask.
  weaponProperties.bulletLayer =
      LayerMaskFromNames(*this, weaponProperties.bulletLayerNames, "bulletLayer");
}

}  // namespace game
