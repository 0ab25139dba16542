// The rest of the game's fixed vocabulary: names that components use but that the three holder
// classes (TagManager, AnimParamManager, SoundNameManager) do not declare. They are kept apart so
// the holder classes carry exactly their published sets; every string is still defined once.
#pragma once

namespace game {

struct ComponentNames {
  // Tag of road surfaces (tested by the robot's ground check).
  static constexpr const char* RoadTag = "Road";
  // The sound a hero's hand or limb makes on an enemy.
  static constexpr const char* PunchSound = "Punch";

  // Animation parameters that settings records carry as field defaults.
  static constexpr const char* IsSwitchPlayer = "IsSwitchPlayer";  // bool, hero switching
  static constexpr const char* BehaviorType = "BehaviorType";      // float, enemies
  static constexpr const char* IsMelee = "IsMelee";                // bool, bat and armed enemies
  static constexpr const char* IsHit = "IsHit";                    // trigger, enemies hit
  static constexpr const char* IsMonsterFlexPunch = "IsMonsterFlexPunch";  // unused default
  static constexpr const char* AttackType = "AttackType";                  // armed enemies
  static constexpr const char* IsPistol = "IsPistol";
  static constexpr const char* IsRifile = "IsRifile";
  static constexpr const char* IsAiming = "IsAiming";  // weapon holders
  static constexpr const char* IsReloading = "IsReloading";
  static constexpr const char* WeaponType = "WeaponType";
  static constexpr const char* BehaveType = "BehaveType";  // float, civilians
};

}  // namespace game
