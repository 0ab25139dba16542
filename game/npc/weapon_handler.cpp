/*
 * Binds the holder's settings to data and turns its object references into Weapon pointers.
 * Nothing is cached: both queries resolve the references and search for the component again on
 * each call, so they follow later changes to `weapon` and `weaponList`.
 */
#include "game/npc/weapon_handler.h"

#include "game/npc/weapon_component.h"

namespace game {

void WeaponHandler::UserSettings::Fields(engine::FieldVisitor& f) {
  f.Field("rightHand", rightHand);
  f.Field("pistolUnequipSpot", pistolUnequipSpot);
  f.Field("rifleUnequipSpot", rifleUnequipSpot);
}

void WeaponHandler::Animations::Fields(engine::FieldVisitor& f) {
  f.Field("weaponType", weaponType);
  f.Field("IsAiming", IsAiming);
  f.Field("IsReloading", IsReloading);
}

void WeaponHandler::Fields(engine::FieldVisitor& f) {
  f.Field("userSettings", userSettings);
  f.Field("animations", animations);
  f.Field("weapon", weapon);
  f.Field("weaponList", weaponList);
}

Weapon* WeaponHandler::CurrentWeapon() const {
  engine::Object* holder = weapon.Get();
  return holder != nullptr ? holder->GetComponent<Weapon>() : nullptr;
}

std::vector<Weapon*> WeaponHandler::Weapons() const {
  std::vector<Weapon*> found;
  for (const engine::ObjectRef& ref : weaponList) {
    if (engine::Object* holder = ref.Get()) {
      // Skipped entries leave no gap, so positions may differ from `weaponList`: if the second of
      // three entries has no Weapon, result 1 is the third entry.
      if (Weapon* w = holder->GetComponent<Weapon>()) found.push_back(w);
    }
  }
  return found;
}

}  // namespace game
