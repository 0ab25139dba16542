// Animation controller parameter names, exactly as the controllers in data spell them (note
// "isSwitchOut" in lower case first, and "IsHamerAttack" and "IsHited"). Parameter names that
// only settings records carry are in ComponentNames.
#pragma once

namespace game {

struct AnimParamManager {
  static constexpr const char* isSwitchOut = "isSwitchOut";      // no component sets it
  static constexpr const char* isSwitchIn = "isSwitchIn";        // no component sets it
  static constexpr const char* InputVertical = "InputVertical";  // float
  static constexpr const char* IsCombatMode = "IsCombatMode";    // no component sets it
  static constexpr const char* IsKick = "IsKick";                // bool
  static constexpr const char* IsPunch = "IsPunch";              // bool
  static constexpr const char* KickType = "KickType";    // float: the form's PlayerType number
  static constexpr const char* PunchType = "PunchType";  // float: the form's PlayerType number
  static constexpr const char* IsPicking = "IsPicking";
  static constexpr const char* IsThrowing = "IsThrowing";
  static constexpr const char* IsJumpAttack = "IsJumpAttack";
  static constexpr const char* IsFlying = "IsFlying";
  static constexpr const char* IsRopeFly = "IsRopeFly";
  static constexpr const char* IsClimbing = "IsClimbing";
  static constexpr const char* IsClimbed = "IsClimbed";        // no component sets it
  static constexpr const char* ClimbingType = "ClimbingType";  // float
  static constexpr const char* IsSuperJump = "IsSuperJump";
  static constexpr const char* IsMonsterPunch = "IsMonsterPunch";
  static constexpr const char* IsHamerAttack = "IsHamerAttack";
  static constexpr const char* IsBomb = "IsBomb";
  static constexpr const char* IsPistolFire = "IsPistolFire";
  static constexpr const char* Die = "Die";          // trigger
  static constexpr const char* IsHited = "IsHited";  // trigger
  static constexpr const char* IsDead = "IsDead";    // trigger
};

}  // namespace game
