// Names of the sound list entries that components play by name (AudioManager). The constant
// names do not always match their strings: MainMenuSound is "MainMenu", GamePlaySound is
// "GamePlay" (capital P, unlike the scene "Gameplay"). The hit sound "Punch" is not here; it is
// ComponentNames::PunchSound, not PunchAttack.
#pragma once

namespace game {

struct SoundNameManager {
  static constexpr const char* MainMenuSound = "MainMenu";  // main menu music
  static constexpr const char* GamePlaySound = "GamePlay";  // gameplay music
  static constexpr const char* ButtonClick = "Click";
  static constexpr const char* CarCrash = "CarCrash";
  static constexpr const char* PickItem = "PickItem";
  static constexpr const char* ThrowItem = "ThrowItem";
  static constexpr const char* SuperJump = "SuperJump";
  static constexpr const char* FloorHit = "FloorHit";
  static constexpr const char* JumpAttack = "JumpAttack";    // a jump attack's swing and landing
  static constexpr const char* PunchAttack = "PunchAttack";  // the monster's heavy punch
  static constexpr const char* Flying = "Flying";            // the robot's thrusters (a loop)
  // What the player hears of a fight and of the city.
  static constexpr const char* Kick = "Kick";              // a foot lands on an enemy
  static constexpr const char* Hammer = "Hammer";          // the hammer of the jump attack lands
  static constexpr const char* PistolShot = "PistolShot";  // a pistol round leaves the gun
  static constexpr const char* Blast = "Blast";            // a grenade or a car blows up
  static constexpr const char* EnemyHit = "EnemyHit";      // an enemy grunts when struck
  static constexpr const char* EnemyDie = "EnemyDie";      // an enemy's last groan and fall
  static constexpr const char* PlayerHurt = "PlayerHurt";  // the hero grunts when struck
  static constexpr const char* PlayerDie = "PlayerDie";    // the hero falls
  static constexpr const char* Rope = "Rope";              // the rope shoots out
  static constexpr const char* Ambience = "Ambience";      // the city around (a loop)
  static constexpr const char* LevelComplete = "LevelComplete";  // a short fanfare
  static constexpr const char* LevelFailed = "LevelFailed";      // a falling phrase
};

}  // namespace game
