// Object tags. Every scene object carries exactly one; components compare them by exact,
// case-sensitive equality (Object::CompareTag). Scene data and templates must use these strings.
#pragma once

namespace game {

struct TagManager {
  static constexpr const char* Player = "Player";  // the active hero form's objects
  static constexpr const char* Enemy = "Enemy";    // melee and armed enemies
  static constexpr const char* Car = "Car";        // vehicles
  static constexpr const char* Building = "Building";
  static constexpr const char* Roof = "Roof";
  static constexpr const char* Floor = "Floor";  // walkable open ground
  static constexpr const char* ConcreteBlock = "ConcreteBlock";
  static constexpr const char* RoadBlockA = "RoadBlockA";
  static constexpr const char* RoadBlockB = "RoadBlockB";
  static constexpr const char* Bin = "Bin";

  // Declared for scene data; no component tests them.
  static constexpr const char* PlayerExitPoint = "PlayerExitPoint";
  static constexpr const char* HumanP = "HumanP";
  static constexpr const char* RopeHeroP = "RopeHeroP";
  static constexpr const char* BatManP = "BatManP";
  static constexpr const char* MonsterP = "MonsterP";
  static constexpr const char* EMonsterP = "EMonsterP";
  static constexpr const char* EApeP = "EApeP";
};

}  // namespace game
