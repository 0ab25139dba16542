// What an armed enemy holds: the hand and holster spots, the weapon animation parameter names,
// the current weapon and the weapons carried. Data only, like Weapon: nothing equips, aims or
// reloads yet, so the flags below stay false.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/core/component_names.h"

namespace game {

class Weapon;

class WeaponHandler : public engine::Component {
 public:
  class UserSettings {
   public:
    engine::ObjectRef rightHand;
    engine::ObjectRef pistolUnequipSpot;
    engine::ObjectRef rifleUnequipSpot;

    void Fields(engine::FieldVisitor& fields);
  };

  // Animation parameter names.
  class Animations {
   public:
    std::string weaponType = ComponentNames::WeaponType;
    std::string IsAiming = ComponentNames::IsAiming;
    std::string IsReloading = ComponentNames::IsReloading;

    void Fields(engine::FieldVisitor& fields);
  };

  UserSettings userSettings;
  Animations animations;
  engine::ObjectRef weapon;                   // the object carrying the current Weapon
  std::vector<engine::ObjectRef> weaponList;  // objects carrying the Weapons held; empty at first

  void Fields(engine::FieldVisitor& fields) override;

  // The current weapon, or null when `weapon` names nothing that carries one.
  Weapon* CurrentWeapon() const;
  // The Weapons of `weaponList`, skipping entries that name none.
  std::vector<Weapon*> Weapons() const;

 private:
  bool aiming = false;
  bool reloading = false;
  bool settingWeapon = false;
  int weaponType = 0;
};

}  // namespace game
