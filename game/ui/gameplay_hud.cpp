/*
 * Runs a level from the HUD: the countdown, the hero's health, winning, failing and pausing, and
 * the action buttons, which it hands to the hero forms. OnCreate clears the shared movement flags
 * and OnStart marks the hero alive; OnFrame then handles pausing and lets the timer run only once
 * IsStart is set. isMissionComplete means the level is over, won or lost, and stops the countdown.
 * Action handlers test IsPlayerAlive first, turn the hero for strikes, then call the form. Objects
 * are reached through references, and one that does not resolve is skipped.
 */
#include "game/ui/gameplay_hud.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/platform_services.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/ads_placement.h"
#include "game/core/anim_param_manager.h"
#include "game/core/hud_form_actions.h"
#include "game/core/level_lock_unlock_manager.h"
#include "game/core/object_refs.h"
#include "game/core/rope_manager.h"
#include "game/core/sound_name_manager.h"
#include "game/heroes/human_manager.h"
#include "game/heroes/player_manager.h"
#include "game/heroes/strike_aim.h"
#include "game/mission/game_controller.h"
#include "game/ui/audio_manager.h"
#include "game/ui/loading_level_manager.h"
#include "packages/character/third_person_camera.h"

namespace game::ui {

namespace {

// Metres the camera stands back and up from the fallen hero.
constexpr float kDeathPullBack = 3.0f;
constexpr float kDeathPullUp = 1.5f;
constexpr float kDeathLookDown = 20.0f;  // degrees more, to keep the fallen hero in view

// Pads 7 to "07" and leaves 12 as it is. Meant for values from 0 up: -1 would read "0-1".
std::string TwoDigits(int value) {
  return (value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace

// Fractions of a second are dropped: 125.7 gives 2 minutes and floor(5.7), so "02 : 05". The last
// second before the end therefore already reads "00 : 00".
std::string TimerText(float seconds) {
  const int m = static_cast<int>(std::floor(seconds / 60.0f));
  const int s = static_cast<int>(std::floor(seconds - 60.0f * static_cast<float>(m)));
  return TwoDigits(m) + " : " + TwoDigits(s);
}

// Stream formatting drops trailing zeros, so 100 shows as "100" and 87.5 as "87.5", where
// std::to_string would give "100.000000". It keeps six significant digits.
std::string ShortNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void GameplayHud::Fields(engine::FieldVisitor& fields) {
  fields.Field("uiManagerproperties", uiManagerproperties);
  fields.Field("audioManager", audioManager);
}

engine::Object* GameplayHud::Ref(engine::ObjectRef& ref) {
  return ResolveObjectRef(*this, ref);
}

void GameplayHud::SetActive(engine::ObjectRef& ref, bool active) {
  if (engine::Object* object = Ref(ref)) object->SetActive(active);
}

void GameplayHud::SetText(engine::ObjectRef& ref, const std::string& text) {
  engine::Object* object = Ref(ref);
  if (auto* label = object != nullptr ? object->GetComponent<engine::UiText>() : nullptr) {
    label->text = text;
  }
}

// As used here, menu 0 is the win panel, 1 the failure panel and 2 the pause panel, so the order
// of the list in the data matters. An index outside the list gives null, which callers check.
engine::Object* GameplayHud::Menu(int index) {
  auto& menus = uiManagerproperties.menus;
  if (index < 0 || index >= static_cast<int>(menus.size())) return nullptr;
  return Ref(menus[static_cast<std::size_t>(index)]);
}

// The type asked for may be the form's base or one of its action interfaces: monsterManager serves
// both as PlayerBase and as MonsterActions. Null when the reference or the component is missing.
template <class T>
T* GameplayHud::Form(engine::ObjectRef& ref) {
  engine::Object* object = Ref(ref);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

HumanManager* GameplayHud::Human() {
  if (auto* human = Form<HumanManager>(uiManagerproperties.humanManager)) return human;
  return GetWorld().FindComponent<HumanManager>(true);
}

// The choice follows the static currentPlayerType, so it must be asked at each press and not kept
// across a change of form.
PlayerBase* GameplayHud::ActiveForm() {
  auto& p = uiManagerproperties;
  switch (PlayerManager::currentPlayerType) {
    case PlayerType::Normal:
      return Human();
    case PlayerType::RopeHero:
      return Form<PlayerBase>(p.ropeHeroManager);
    case PlayerType::FlyingHero:
      return Form<PlayerBase>(p.robotManager);
    case PlayerType::Monster:
      return Form<PlayerBase>(p.monsterManager);
  }
  return nullptr;
}

AudioManager* GameplayHud::Audio() {
  if (engine::Object* object = Ref(audioManager)) {
    if (auto* manager = object->GetComponent<AudioManager>()) return manager;
  }
  return GetWorld().FindComponent<AudioManager>();
}

// Runs the call only when the world has an AdsPlacement, so callers need no check of their own.
template <class Call>
void GameplayHud::Placement(Call call) {
  if (auto* ads = GetWorld().FindComponent<AdsPlacement>(true)) call(*ads);
}

void GameplayHud::ShowHealth() {
  SetText(uiManagerproperties.playerHealthBar, ShortNumber(uiManagerproperties.playerHealth));
  // The display may carry a bar as well as the number: it shows the same health, 100 full.
  if (engine::Object* display = Ref(uiManagerproperties.playerHealthBar)) {
    if (auto* bar = display->GetComponent<engine::UiImage>()) {
      // 35 health fills 0.35 of the bar. The clamp matters because the killing blow can take
      // health below zero.
      bar->fillAmount = std::clamp(uiManagerproperties.playerHealth / 100.0f, 0.0f, 1.0f);
    }
  }
}

void GameplayHud::OnCreate() {
  IsStart = false;
  // A level that ended in mid-flight, on a rope or holding a car would otherwise start the next
  // one with strikes, switching and the ground check blocked for good: every hero starts on foot.
  IsRopeCreating = false;
  IsFly = false;
  IsFastMove = false;
  IsClimbing = false;
  IsPick = false;
  RopeManager::IsRopeCreated = false;
  // Pausing sets the scale to 0, and the replay and home handlers do not raise it again, so a
  // level has to begin by setting it.
  GetWorld().GetTime().SetTimeScale(1.0f);
  uiManagerproperties.playerHealth = 100.0f;
  ShowHealth();
  if (const auto* platform = GetWorld().GetSystem<engine::PlatformServices>()) {
    // Takes the count so far as the baseline; otherwise earlier trips to the background would
    // pause the new level on its first frame.
    backgroundSeen_ = platform->App().BackgroundCount();
  }
}

void GameplayHud::OnStart() {
  IsPlayerAlive = true;
  if (AudioManager* audio = Audio()) {
    audio->Stop(SoundNameManager::MainMenuSound);
    audio->PlayBG(SoundNameManager::GamePlaySound);
    audio->Play(SoundNameManager::Ambience);
  }
}

void GameplayHud::OnFrame() {
  if (const auto* platform = GetWorld().GetSystem<engine::PlatformServices>()) {
    // A changed count also reveals a trip that began and ended between two frames. The check
    // stands before the early returns below, so it works before the level starts too.
    if (platform->App().BackgroundCount() != backgroundSeen_) {
      backgroundSeen_ = platform->App().BackgroundCount();
      PauseForBackground();
    }
  }
  if (auto* in = GetWorld().GetSystem<engine::InputSystem>()) {
    // The rope key is the rope hero's button: in another form it would arm a rope for later.
    if (in->KeyDown(engine::Key::G) && PlayerManager::currentPlayerType == PlayerType::RopeHero) {
      CreateRope();
    }
    // The form switch is offered only while the stick is at rest. A missing stick counts as at
    // rest, so the switch stays available.
    const engine::VirtualControl* stick = in->FindControl(uiManagerproperties.joyStick);
    const bool still =
        stick == nullptr || (stick->Horizontal() == 0.0f && stick->Vertical() == 0.0f);
    SetActive(uiManagerproperties.switchUi, still);
    // Out of sight (a hidden browser tab, a minimised window) the level waits on the pause panel.
    if (in->WentHidden() && GetWorld().GetTime().TimeScale() >= 0.1f && IsStart &&
        !isMissionComplete && IsPlayerAlive) {
      // This call toggles, so the time scale test in the condition is essential: hiding an already
      // paused level would otherwise resume it.
      OnPauseAndResume();
    }
  } else {
    SetActive(uiManagerproperties.switchUi, true);
  }
  // Until the player starts the level, the timer shows all the time it will have.
  if (!IsStart && !isMissionComplete) ShowLevelTime();
  if (!IsStart || isMissionComplete) return;
  // Tested before the subtraction, so failure comes one frame after the time runs out. With 0.01
  // left and a frame of 0.016, this frame shows "00 : 00" and the next one fails. OnMissionFailed
  // sets isMissionComplete, so this branch is not reached again.
  if (timeLeft <= 0.0f) {
    SetText(uiManagerproperties.timer, "00:00");
    OnMissionFailed();
    return;
  }
  timeLeft -= GetWorld().GetTime().DeltaTime();
  // The frame that crosses zero shows "00 : 00", not minus one minute and 59 seconds.
  SetText(uiManagerproperties.timer, TimerText(std::max(timeLeft, 0.0f)));
}

void GameplayHud::ShowLevelTime() {
  if (!levelController_) levelController_ = GetWorld().FindComponent<GameController>();
  const GameController* controller = levelController_.Get();
  if (controller == nullptr) return;
  // Levels count from 1 and the settings from 0: level 3 reads entry 2. A level without an entry
  // leaves the timer text as it was.
  const int index = controller->_currentLevel - 1;
  if (index < 0 || index >= static_cast<int>(controller->levelsSetting.size())) return;
  SetText(uiManagerproperties.timer,
          TimerText(controller->levelsSetting[static_cast<std::size_t>(index)].levelTime));
}

void GameplayHud::OnPlayerDamage(float _damage, engine::Object& player) {
  float& health = uiManagerproperties.playerHealth;
  if (health > 0.0f) {
    health -= _damage;
  } else {
    health = 0.0f;
  }
  // Has to run before IsPlayerAlive is cleared below, or the killing blow would be silent. With 20
  // health, a blow of 25 plays PlayerDie and one of 5 plays PlayerHurt; blows to a fallen hero
  // make no sound.
  if (AudioManager* audio = Audio(); audio != nullptr && IsPlayerAlive) {
    audio->Play(health <= 0.0f ? SoundNameManager::PlayerDie : SoundNameManager::PlayerHurt);
  }
  if (health <= 0.0f && IsPlayerAlive) {
    // Cleared first so that the death sequence runs once. Later blows still arrive here, but they
    // must not trigger the animation again or start another wait.
    IsPlayerAlive = false;
    // The camera stands back from the fallen hero.
    if (auto* follow = GetWorld().FindComponent<packages::ThirdPersonCamera>()) {
      follow->PullBack(kDeathPullBack, kDeathPullUp, kDeathLookDown);
    }
    if (auto* animator = player.GetComponent<engine::Animator>()) {
      // Layer 1 would otherwise keep blending over the fall. The count protects animators that
      // have only the base layer.
      if (animator->LayerCount() > 1) animator->SetLayerWeight(1, 0.0f);
      animator->SetTrigger(AnimParamManager::Die);
    }
    StartRoutine(OnMissionFailedWait());
  }
  ShowHealth();
}

// Leaves five seconds to see the fall before the panel. The countdown keeps running meanwhile,
// because isMissionComplete is still false, so the level may already have failed by time when this
// resumes.
engine::Routine GameplayHud::OnMissionFailedWait() {
  co_await engine::Wait(5.0);
  OnMissionFailed();
}

void GameplayHud::OnMissionFailed() {
  // Reached from both the timer and the death wait; the test keeps the failure sound to the first
  // of them, and silences it for a level already marked complete.
  if (!isMissionComplete) {
    if (AudioManager* audio = Audio()) audio->Play(SoundNameManager::LevelFailed);
  }
  isMissionComplete = true;
  if (engine::Object* panel = Menu(1)) panel->SetActive(true);
  Placement([](AdsPlacement& ads) { ads.OnGameFail(); });
}

void GameplayHud::OnMissionCompleted() {
  // Set even for a fallen hero, which stops the countdown. The return below then withholds the win
  // and the unlock, and the pending death wait brings up the failure panel.
  isMissionComplete = true;
  if (!IsPlayerAlive) return;
  if (AudioManager* audio = Audio()) audio->Play(SoundNameManager::LevelComplete);
  LevelLockUnlockManager::SetLevelUnlock(GetWorld().Settings());
  if (engine::Object* panel = Menu(0)) panel->SetActive(true);
  Placement([](AdsPlacement& ads) { ads.OnGameComplete(); });
}

void GameplayHud::OnEnemyKill(int _killed) {
  SetText(uiManagerproperties.enemyInfo,
          std::to_string(_killed) + " / " + std::to_string(totalEnemies));
}

// Sets every group at once, so a caller passes the whole state and whatever is false gets hidden.
// Punch and kick share one flag.
void GameplayHud::SetPlayerUi(bool isClownUi, bool isRopeUi, bool isRobotUi, bool isMonsterUi,
                              bool _punchKick) {
  auto& p = uiManagerproperties;
  SetActive(p.clownUi, isClownUi);
  SetActive(p.ropeHeroUi, isRopeUi);
  SetActive(p.robotUi, isRobotUi);
  SetActive(p.monsterUi, isMonsterUi);
  SetActive(p.punchUi, _punchKick);
  SetActive(p.kickUi, _punchKick);
}

void GameplayHud::Pick_Throw_Ui(bool isPickUi, bool isThrowUi) {
  SetActive(uiManagerproperties.pickUi, isPickUi);
  SetActive(uiManagerproperties.throwUi, isThrowUi);
}

// The reach depends on the current form. Without a roster or a current hero the strike goes ahead
// unturned.
void GameplayHud::AimStrike() {
  auto* roster = GetWorld().FindComponent<PlayerManager>();
  engine::Transform* hero = roster != nullptr ? roster->GetCurrentPlayer() : nullptr;
  if (hero != nullptr) {
    StrikeAim::Turn(GetWorld(), *hero, StrikeAim::ReachOf(PlayerManager::currentPlayerType));
  }
}

void GameplayHud::OnPunch_Clicked(bool isPunch) {
  if (!IsPlayerAlive || IsFly || RopeManager::IsRopeCreated) return;
  // Only the press aims; the release passes false and must not turn the hero a second time.
  if (isPunch) AimStrike();
  if (PlayerBase* form = ActiveForm()) {
    form->On_Punch(static_cast<int>(PlayerManager::currentPlayerType), isPunch);
  }
}

void GameplayHud::OnKick_Clicked(bool isKick) {
  if (!IsPlayerAlive || IsFly || RopeManager::IsRopeCreated) return;
  if (isKick) AimStrike();
  if (PlayerBase* form = ActiveForm()) {
    form->On_Kick(static_cast<int>(PlayerManager::currentPlayerType), isKick);
  }
}

// Only the monster and the normal form have this attack. The other forms return before the wait is
// started, so there is nothing to end for them.
void GameplayHud::OnJumpAttack(bool isJumpAttack) {
  if (!IsPlayerAlive) return;
  if (isJumpAttack) AimStrike();
  switch (PlayerManager::currentPlayerType) {
    case PlayerType::Monster:
      if (auto* monster = Form<MonsterActions>(uiManagerproperties.monsterManager)) {
        monster->OnJumpAttack(isJumpAttack);
      }
      break;
    case PlayerType::Normal:
      if (HumanManager* human = Human()) human->OnJumpAttack(isJumpAttack);
      break;
    default:
      return;
  }
  StartRoutine(OnJumpAttack_Wait());
}

// Ends the attack after two seconds. The form is looked up again after the wait, so no pointer is
// held across it.
engine::Routine GameplayHud::OnJumpAttack_Wait() {
  co_await engine::Wait(2.0);
  if (PlayerManager::currentPlayerType == PlayerType::Monster) {
    if (auto* monster = Form<MonsterActions>(uiManagerproperties.monsterManager)) {
      monster->OnJumpAttack(false);
    }
  } else if (PlayerManager::currentPlayerType == PlayerType::Normal) {
    if (HumanManager* human = Human()) human->OnJumpAttack(false);
  }
}

// Goes to the human form whatever form is current. The routine started here sends the matching
// false after 1.8 seconds, so the shot ends without a release from the button.
void GameplayHud::OnPistolFire(bool isFire) {
  if (!IsPlayerAlive) return;
  if (HumanManager* human = Human()) human->OnPistolFire(isFire);
  StartRoutine(OnPistolFireWait());
}

engine::Routine GameplayHud::OnPistolFireWait() {
  co_await engine::Wait(1.8);
  if (HumanManager* human = Human()) human->OnPistolFire(false);
}

void GameplayHud::OnBombThrow(bool isThrow) {
  if (!IsPlayerAlive) return;
  if (HumanManager* human = Human()) human->OnBombThrow(isThrow);
  StartRoutine(OnBombThrowWait());
}

// Two seconds after the button, tells the human form that the throw is over, in the same way as
// the pistol's wait.
engine::Routine GameplayHud::OnBombThrowWait() {
  co_await engine::Wait(2.0);
  if (HumanManager* human = Human()) human->OnBombThrow(false);
}

void GameplayHud::OnSuperJump(bool _isSuperJump) {
  // IsSuperJump is only read here; while it is set, further calls are dropped, including those
  // that pass false.
  if (!IsPlayerAlive || IsSuperJump) return;
  if (auto* monster = Form<MonsterActions>(uiManagerproperties.monsterManager)) {
    monster->OnSuperJump(_isSuperJump);
  }
}

void GameplayHud::OnFastMove() {
  if (!IsPlayerAlive) return;
  if (auto* monster = Form<MonsterActions>(uiManagerproperties.monsterManager)) {
    monster->OnFastMove();
  }
}

void GameplayHud::OnPunchAttack(bool _isPunchAttack) {
  if (!IsPlayerAlive) return;
  // The chain opens with the right fist, which sits beside the monster's middle: turned squarely
  // to the enemy, its first blow lands as its later ones do.
  if (_isPunchAttack) AimStrike();
  if (auto* monster = Form<MonsterActions>(uiManagerproperties.monsterManager)) {
    monster->onPunchAttack(_isPunchAttack);
  }
}

void GameplayHud::OnPickItem(bool isPick) {
  if (!IsPlayerAlive) return;
  if (auto* monster = Form<MonsterActions>(uiManagerproperties.monsterManager)) {
    monster->OnPick_Object(isPick);
  }
}

void GameplayHud::OnThrowItem(bool isThrow) {
  if (!IsPlayerAlive) return;
  if (auto* monster = Form<MonsterActions>(uiManagerproperties.monsterManager)) {
    monster->OnThrow_Object(isThrow);
  }
}

// Calls the flying form through its reference without looking at currentPlayerType, as the
// monster's handlers above do with theirs.
void GameplayHud::On_Flying_Up() {
  if (!IsPlayerAlive) return;
  if (auto* robot = Form<RobotActions>(uiManagerproperties.robotManager)) robot->OnFlyingUP();
}

void GameplayHud::On_Flying_Down() {
  if (!IsPlayerAlive) return;
  if (auto* robot = Form<RobotActions>(uiManagerproperties.robotManager)) robot->OnFlyingDown();
}

// One rope at a time: a press while a rope exists is ignored. The form is not checked here, which
// is why OnFrame checks it before passing on the rope key. IsRopeCreating is raised before the
// form is called, so the form sees it set.
void GameplayHud::CreateRope() {
  if (RopeManager::IsRopeCreated) return;
  IsRopeCreating = true;
  if (auto* rope = Form<RopeHeroActions>(uiManagerproperties.ropeHeroManager)) rope->CreateRope();
}

void GameplayHud::Eyes() {
  uiManagerproperties.IsCamEffect = !uiManagerproperties.IsCamEffect;
  SetActive(uiManagerproperties.CameraEffect, uiManagerproperties.IsCamEffect);
}

// One button both pauses and resumes, and the time scale decides which: 0.1 or more counts as
// running. The world's scale is the only record of the pause, so anything that changes it also
// changes what the next press does.
void GameplayHud::OnPauseAndResume() {
  OnClick();
  engine::Time& time = GetWorld().GetTime();
  // The game's own scale: a full-screen ad holding the world still is no pause of the player's.
  if (time.GameTimeScale() >= 0.1f) {
    if (engine::Object* panel = Menu(2)) panel->SetActive(true);
    time.SetTimeScale(0.0f);
    Placement([](AdsPlacement& ads) { ads.OnGamePause(); });
  } else {
    if (engine::Object* panel = Menu(2)) panel->SetActive(false);
    time.SetTimeScale(1.0f);
    // An ordinary pause leaves the sound system running, but PauseForBackground holds it. Resuming
    // lifts that hold in either case; without this the level would go on in silence.
    if (auto* sound = GetWorld().GetSystem<engine::AudioSystem>()) sound->SetPaused(false);
  }
}

void GameplayHud::OnSettingsClick() {
  OnClick();
  // The settings are looked up inside the pause panel, which stays open around them.
  if (engine::Object* panel = Menu(2)) {
    if (engine::Object* settings = panel->Find("Settings")) settings->SetActive(true);
  }
}

// Does not go through OnPauseAndResume, which would resume a level already paused and would play a
// click and report a pause to the ads.
void GameplayHud::PauseForBackground() {
  if (isMissionComplete) return;
  // Sound holds too, until the player resumes: nobody hears a level they cannot see.
  if (auto* sound = GetWorld().GetSystem<engine::AudioSystem>()) sound->SetPaused(true);
  engine::Object* panel = Menu(2);
  // Already on the pause panel, so only the sound needed holding.
  if (panel != nullptr && panel->ActiveInHierarchy()) return;
  if (panel != nullptr) panel->SetActive(true);
  GetWorld().GetTime().SetTimeScale(0.0f);
}

// Creates the panel under the canvas and hands it the index: replay passes 1, next and home pass
// 0. A missing template is logged and the level simply stays as it is.
void GameplayHud::CreateLoadingPanel(int levelIndex) {
  const engine::ObjectTemplate* panel =
      GetWorld().Templates().Find(uiManagerproperties.loadingPanel);
  if (panel == nullptr) {
    engine::Log::Warning("UiManager: no loading panel template \"",
                         uiManagerproperties.loadingPanel, "\"");
    return;
  }
  engine::Object& created = GetWorld().Instantiate(*panel, Ref(uiManagerproperties.canvas));
  if (auto* loading = created.GetComponentInChildren<LoadingLevelManager>(true)) {
    loading->levelIndex = levelIndex;
  }
}

void GameplayHud::OnReplayClicked() {
  OnClick();
  CreateLoadingPanel(1);
  Placement([](AdsPlacement& ads) { ads.OnReplayButton(); });
}

void GameplayHud::OnNextClicked() {
  OnClick();
  Placement([](AdsPlacement& ads) { ads.OnNextButton(); });
  CreateLoadingPanel(0);
}

void GameplayHud::OnHomeClicked() {
  OnClick();
  Placement([](AdsPlacement& ads) { ads.OnHomeButton(); });
  CreateLoadingPanel(0);
}

void GameplayHud::OnClick() {
  if (AudioManager* audio = Audio()) audio->Play(SoundNameManager::ButtonClick);
}

// Takes the same indices as Menu and only shows the panel: opening the pause panel this way does
// not stop time.
void GameplayHud::OnLoadMenu(int _index) {
  if (engine::Object* panel = Menu(_index)) panel->SetActive(true);
}

// Only hides the panel. Closing the pause panel through here leaves the time scale at 0;
// OnPauseAndResume is what restores time and sound.
void GameplayHud::OnUnloadMenu(int _index) {
  if (engine::Object* panel = Menu(_index)) panel->SetActive(false);
}

}  // namespace game::ui
