// The gameplay HUD: health, level timer and kill counter; routes the action buttons to the active
// hero form; shows the forms' button groups; pauses and resumes; loses the level on time out or
// death, wins it on completion; and leaves through replay, next and home behind a loading panel.
//
// The shared status flags (IsFly, IsPlayerAlive, timeLeft, ...) are the statics of the flags
// struct game::UiManager this component derives from, so UiManager::IsFly reads the same value
// from anywhere. The level controller reaches the HUD as a MissionHud, the enemies as a DamageHud,
// the hero forms as a FormHud (faces in game/core). Data names this component "UiManager".
//
// Phases: the button operations are for button listeners (any phase); OnPlayerDamage is called
// from contact callbacks. Waiting routines (failure after death, the attack resets) run in game
// time and so stand still while the game is paused.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "game/core/damage_hud.h"
#include "game/core/form_hud.h"
#include "game/core/mission_hud.h"
#include "game/core/ui_manager.h"
#include "game/ui/ui_manager_properties.h"

namespace game {

class AudioManager;
class GameController;
class HumanManager;
class PlayerBase;

namespace ui {

// "mm : ss" of a non-negative time in seconds, each part with a leading 0 below 10 (75.5 gives
// "01 : 15").
std::string TimerText(float seconds);
// A number in its shortest form: 100, 90, 45.5, -5.
std::string ShortNumber(double value);

class GameplayHud : public engine::Component,
                    public game::UiManager,
                    public MissionHud,
                    public DamageHud,
                    public FormHud {
 public:
  UiManagerProperties uiManagerproperties;
  engine::ObjectRef audioManager;  // the scene's sound list; empty: the first in the scene
  bool isMissionComplete = false;

  void Fields(engine::FieldVisitor& fields) override;
  // Clears IsStart and the heroes' state flags (flight, rope, climb, pick-up, fast move), sets
  // the time scale to 1 and the health to 100.
  void OnCreate() override;
  // Marks the player alive and starts the gameplay music.
  void OnStart() override;
  // A pause when the application went to the background, the rope key, the switch buttons by the
  // joystick, the level timer.
  void OnFrame() override;

  // Called by other parts of the game.
  void OnPlayerDamage(float _damage, engine::Object& player) override;
  void OnEnemyKill(int _killed) override;
  void OnMissionCompleted() override;
  void OnMissionFailed();
  engine::Routine OnMissionFailedWait();
  void SetPlayerUi(bool isClownUi, bool isRopeUi, bool isRobotUi, bool isMonsterUi,
                   bool _punchKick) override;
  void Pick_Throw_Ui(bool isPickUi, bool isThrowUi) override;

  // Button targets.
  void OnPunch_Clicked(bool isPunch);
  void OnKick_Clicked(bool isKick);
  void OnJumpAttack(bool isJumpAttack);
  engine::Routine OnJumpAttack_Wait();
  void OnPistolFire(bool isFire);
  engine::Routine OnPistolFireWait();
  void OnBombThrow(bool isThrow);
  engine::Routine OnBombThrowWait();
  void OnSuperJump(bool _isSuperJump);
  void OnFastMove();
  void OnPunchAttack(bool _isPunchAttack);
  void OnPickItem(bool isPick);
  void OnThrowItem(bool isThrow);
  void On_Flying_Up();
  void On_Flying_Down();
  void CreateRope();
  void Eyes();
  void OnPauseAndResume();
  // The application went to the background (engine::AppInfo::SetForeground): opens the pause
  // panel and stops time and sound, which stay so until the player resumes. Nothing once the
  // level is over.
  void PauseForBackground();
  // The pause panel's settings button: shows the settings screen over it (its child "Settings").
  void OnSettingsClick();
  void OnReplayClicked();
  void OnNextClicked();
  void OnHomeClicked();
  void OnClick();
  void OnLoadMenu(int _index);
  void OnUnloadMenu(int _index);

  // The objects and components the properties name (null when absent).
  engine::Object* Menu(int index);
  HumanManager* Human();
  // The form component of the active form, by PlayerManager::currentPlayerType.
  PlayerBase* ActiveForm();
  AudioManager* Audio();

 private:
  engine::Object* Ref(engine::ObjectRef& ref);
  // Turns the hero toward the enemy its strike is meant for (StrikeAim).
  void AimStrike();
  // The timer shows the level's whole time (before the player starts it).
  void ShowLevelTime();
  void SetActive(engine::ObjectRef& ref, bool active);
  void SetText(engine::ObjectRef& ref, const std::string& text);
  void ShowHealth();
  // Creates a loading panel under the canvas that loads build index `levelIndex`.
  void CreateLoadingPanel(int levelIndex);
  template <class T>
  T* Form(engine::ObjectRef& ref);
  template <class Call>
  void Placement(Call call);

  int backgroundSeen_ = 0;  // AppInfo::BackgroundCount() when last looked at
  engine::Handle<GameController> levelController_;
};

}  // namespace ui
}  // namespace game
