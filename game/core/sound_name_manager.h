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
  static constexpr const char* JumpAttack = "JumpAttack";    // no component plays it
  static constexpr const char* PunchAttack = "PunchAttack";  // no component plays it
  static constexpr const char* Flying = "Flying";            // no component plays it
};

}  // namespace game
