/*
 * Keeps one hero form of the roster active and swaps forms while holding position, facing,
 * follower, HUD and camera together. OnCreate activates the first form through ChangePlayer; later
 * requests enter at SwitchPlayer, which sets IsSwitching and takes one of two paths. The Simple
 * path is a timed routine that swaps the model halfway through. The TakenTag path is walked frame
 * by frame in OnFrame, steered by IsPlayerOut and IsPlayerIn, until SetValues closes it.
 * IsSwitching must be cleared at the end of either path, or every later request is refused.
 */
#include "game/heroes/player_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/component_names.h"
#include "game/core/form_hud.h"
#include "game/core/object_refs.h"
#include "game/core/rope_manager.h"
#include "game/core/ui_manager.h"
#include "packages/character/third_person_camera.h"

namespace game {

namespace {

// One form's choices: the five flags go to the HUD in SwitchPlayerModel, and `cameraEntry` is an
// index into `cameraSettings`. The table is sized by kPlayerTypeCount, so a new form without a row
// compiles quietly with all flags false and camera entry 0.
struct FormRow {
  bool clown, rope, robot, monster, punchKick;
  int cameraEntry;
};
// Indexed by PlayerType number.
constexpr FormRow kFormRows[kPlayerTypeCount] = {
    {true, false, false, false, true, 0},
    {false, true, false, false, true, 0},
    {false, false, true, false, true, 0},
    {false, false, false, true, false, 1},
};

}  // namespace

void PlayerManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("cameraSettings", cameraSettings);
  fields.Field("playerSwitchType", playerSwitchType);
  fields.Field("TPCamera", TPCamera);
  fields.Field("players", players);
  fields.Field("playerFollower", playerFollower);
  fields.Field("uiManager", uiManager);
  fields.Field("playerInOutSpeed", playerInOutSpeed);
  fields.Field("isTesting", isTesting);
  fields.Field("playerNo", playerNo);
}

// Null covers both an index outside the roster and a reference that does not resolve, so callers
// need one test only.
engine::Object* PlayerManager::Player(int index) {
  if (index < 0 || index >= static_cast<int>(players.size())) return nullptr;
  return ResolveObjectRef(*this, players[static_cast<std::size_t>(index)]);
}

engine::Object* PlayerManager::Follower() {
  return ResolveObjectRef(*this, playerFollower);
}

packages::ThirdPersonCamera* PlayerManager::Camera() {
  if (engine::Object* object = ResolveObjectRef(*this, TPCamera)) {
    // The search of the world below also serves when the referenced object exists but carries no
    // camera.
    if (auto* camera = object->GetComponent<packages::ThirdPersonCamera>()) return camera;
  }
  return GetWorld().FindComponent<packages::ThirdPersonCamera>(true);
}

FormHud* PlayerManager::Hud() {
  if (engine::Object* object = ResolveObjectRef(*this, uiManager)) {
    if (auto* hud = object->GetComponent<FormHud>()) return hud;
  }
  return GetWorld().FindComponent<FormHud>(true);
}

void PlayerManager::OnCreate() {
  if (isTesting) {
    // One less than the wanted index, because ChangePlayer steps forward before it activates. With
    // playerNo 3, playerIndex becomes 1, ChangePlayer makes it 2, and playerNo is left at 2, the
    // zero-based number of the same form.
    playerIndex = playerNo - 2;
    playerNo = playerNo - 1;
  } else {
    playerIndex = -1;
  }
  ChangePlayer();
}

void PlayerManager::ChangePlayer() {
  const int count = static_cast<int>(players.size());
  // Steps to the next form and wraps at the end: with four players -1 gives 0, 2 gives 3 and 3
  // gives 0. An empty roster gives 0, which Player answers with null.
  playerIndex = playerIndex < count - 1 ? playerIndex + 1 : 0;
  DisablePlayer();
  engine::Object* hero = Player(playerIndex);
  if (hero == nullptr) return;
  hero->SetActive(true);
  currentPlayerType = static_cast<PlayerType>(playerIndex);
  if (engine::Object* follower = Follower()) follower->SetParent(hero, true);
  anim = hero->GetComponent<engine::Animator>();
  // The starting form sees the level through its own camera entry from the first frame, not the
  // follow camera's built-in view until the first switch.
  if (const CameraSettings* entry = CameraEntry(playerIndex)) {
    if (auto* camera = Camera()) {
      camera->defaultDistance = entry->distance;
      camera->height = entry->height;
      camera->currentDistance = entry->distance;
    }
  }
}

const PlayerManager::CameraSettings* PlayerManager::CameraEntry(int index) const {
  // The clamp keeps the table lookup in range: index 7 would use row 3. A row that asks for entry
  // 1 when the data holds a single entry yields null, and the callers then leave the camera as it
  // is.
  const FormRow& row = kFormRows[std::clamp(index, 0, kPlayerTypeCount - 1)];
  if (row.cameraEntry >= static_cast<int>(cameraSettings.size())) return nullptr;
  return &cameraSettings[static_cast<std::size_t>(row.cameraEntry)];
}

void PlayerManager::DisablePlayer() {
  for (int i = 0; i < static_cast<int>(players.size()); ++i) {
    engine::Object* hero = Player(i);
    if (hero == nullptr) continue;
    // Only a hero that is still active supplies the pose, so inactive ones cannot overwrite it
    // with a stale place. The pose must be read here because SwitchPlayerModel gives it to the
    // next form. If no hero is active, the previously stored pose stays.
    if (hero->ActiveInHierarchy()) {
      playerPos = hero->GetTransform().Position();
      playerRotation = hero->GetTransform().EulerAngles();
    }
    hero->SetActive(false);
  }
}

void PlayerManager::SwitchPlayer(int index) {
  if (index == playerIndex) return;
  if (!UiManager::IsPlayerAlive || IsSwitching || UiManager::IsFly || RopeManager::IsRopeCreated ||
      UiManager::IsSuperJump || UiManager::IsClimbing) {
    return;
  }
  // Set before any routine starts, so a second button press during the switch is refused above.
  // SimplePlayerSwitch or SetValues clears it.
  IsSwitching = true;
  engine::Object* hero = Player(playerIndex);
  engine::Object* follower = Follower();
  if (playerSwitchType == PlayerSwitchType::Simple) {
    // The follower is a child of the active hero. It is taken off before the swap so that
    // deactivating the old form does not take the follower along, and SimplePlayerSwitch hangs it
    // on the new form at the end.
    if (follower != nullptr) follower->SetParent(nullptr, true);
    engine::Object& rig = GetObject();
    if (hero != nullptr && rig.ChildCount() > 4) {
      // Places the effect under the departing hero but at the height of child 0. A hero at (5, 1,
      // 8) with child 0 at height 0.1 puts it at (5, 0.1, 8).
      const engine::Vec3 at = hero->GetTransform().Position();
      const float y = rig.Child(0)->GetTransform().Position().y;
      rig.Child(4)->GetTransform().SetPosition({at.x, y, at.z});
    }
    StartRoutine(SimplePlayerSwitch(index));
    return;
  }
  if (auto* camera = Camera()) camera->SetEnabled(false);
  SetSwitchParameter(true);
  if (follower != nullptr) follower->SetParent(nullptr, true);
  // Hands the switch over to OnFrame, which walks the hero while this flag is set. EffectWait only
  // times the effect and does not hold the walk back.
  IsPlayerOut = true;
  StartRoutine(EffectWait());
}

engine::Routine PlayerManager::SimplePlayerSwitch(int index) {
  engine::Object& rig = GetObject();
  engine::Object* effect = rig.ChildCount() > 4 ? rig.Child(4) : nullptr;
  if (effect != nullptr) effect->SetActive(true);
  // The model changes 0.25 s in, while the effect is showing, and the switch ends at 0.5 s. The
  // camera change started by the swap comes 0.2 s after it, at about 0.45 s, so it also falls
  // inside the effect.
  co_await engine::Wait(0.25);
  SwitchPlayerModel(index);
  co_await engine::Wait(0.25);
  if (effect != nullptr) effect->SetActive(false);
  IsSwitching = false;
  engine::Object* hero = Player(playerIndex);
  engine::Object* follower = Follower();
  if (hero != nullptr && follower != nullptr) follower->SetParent(hero, true);
}

void PlayerManager::SwitchPlayerModel(int currentIndex) {
  playerIndex = currentIndex;
  // Must run before the new hero is placed, since it fills playerPos and playerRotation from the
  // form that is still active.
  DisablePlayer();
  engine::Object* hero = Player(playerIndex);
  if (hero == nullptr) return;
  // The pose is set while the hero is inactive, so it never appears at its old place.
  hero->GetTransform().SetPosition(playerPos);
  hero->GetTransform().SetEulerAngles(playerRotation);
  hero->SetActive(true);
  currentPlayerType = static_cast<PlayerType>(playerIndex);
  // A rope asked for in the old form is not the new form's to answer (nor the rope hero's later).
  UiManager::IsRopeCreating = false;
  const FormRow& row = kFormRows[std::clamp(playerIndex, 0, kPlayerTypeCount - 1)];
  if (FormHud* hud = Hud()) {
    hud->SetPlayerUi(row.clown, row.rope, row.robot, row.monster, row.punchKick);
  }
  if (const CameraSettings* entry = CameraEntry(playerIndex)) {
    StartRoutine(SetUpCamera(entry->distance, entry->height));
  }
  anim = hero->GetComponent<engine::Animator>();
}

engine::Routine PlayerManager::SetUpCamera(float _distance, float _height) {
  co_await engine::Wait(0.2);
  if (auto* camera = Camera()) {
    // Changes the default distance and height but not currentDistance, which ChangePlayer sets as
    // well for the starting form.
    camera->defaultDistance = _distance;
    camera->height = _height;
  }
}

engine::Routine PlayerManager::EffectWait() {
  // The effect shows from 0.2 s to 1.8 s after the switch begins. The pointer is kept across the
  // second wait, so the follower's child 2 has to outlive the switch.
  co_await engine::Wait(0.2);
  engine::Object* follower = Follower();
  engine::Object* effect =
      follower != nullptr && follower->ChildCount() > 2 ? follower->Child(2) : nullptr;
  if (effect != nullptr) effect->SetActive(true);
  co_await engine::Wait(1.6);
  if (effect != nullptr) effect->SetActive(false);
}

void PlayerManager::SetSwitchParameter(bool value) {
  if (engine::Animator* animator = anim.Get()) {
    animator->SetBool(ComponentNames::IsSwitchPlayer, value);
  }
}

float PlayerManager::WalkTowards(engine::Object& hero, const engine::Vec3& to) {
  engine::Transform& t = hero.GetTransform();
  const float d = engine::Distance(t.Position(), to);
  // Standing exactly on the target leaves no distance to divide by and no direction to look in.
  if (d <= 0.0f) return d;
  // The share of the remaining way covered this frame, which keeps the speed constant. At distance
  // 4, speed 2 and a frame of 0.02 s the factor is 0.01, a step of 0.04 units.
  const float factor = GetWorld().GetTime().DeltaTime() * static_cast<float>(playerInOutSpeed) / d;
  t.SetPosition(engine::Lerp(t.Position(), to, factor));
  t.LookAt(to);
  return d;
}

void PlayerManager::OnFrame() {
  if (playerSwitchType != PlayerSwitchType::TakenTag) return;
  engine::Object* hero = Player(playerIndex);
  engine::Object* follower = Follower();
  if (hero == nullptr || follower == nullptr) return;
  if (IsPlayerOut) {
    engine::Object* exit = follower->ChildCount() > 0 ? follower->Child(0) : nullptr;
    const engine::Vec3 to =
        exit != nullptr ? exit->GetTransform().Position() : follower->GetTransform().Position();
    // The exit counts as reached within 0.3 units. Clearing one flag and setting the other turns
    // the walk round, and since the next test is separate, the way back starts in the same frame.
    if (engine::Distance(hero->GetTransform().Position(), to) > 0.3f) {
      WalkTowards(*hero, to);
    } else {
      IsPlayerIn = true;
      IsPlayerOut = false;
      SetSwitchParameter(true);
    }
  }
  if (IsPlayerIn) {
    const engine::Vec3 to = follower->GetTransform().Position();
    if (engine::Distance(hero->GetTransform().Position(), to) > 0.1f) {
      WalkTowards(*hero, to);
    } else {
      SetValues();
    }
  }
}

void PlayerManager::SetValues() {
  // Undoes what SwitchPlayer set up for the walk: the animator flag, the detached follower, the
  // switching lock and the disabled camera.
  SetSwitchParameter(false);
  IsPlayerIn = false;
  if (engine::Object* hero = Player(playerIndex)) {
    if (engine::Object* follower = Follower()) follower->SetParent(hero, true);
  }
  IsSwitching = false;
  if (auto* camera = Camera()) camera->SetEnabled(true);
}

engine::Transform* PlayerManager::GetCurrentPlayer() {
  // Goes by the static form number, which is updated only once a hero has been found and
  // activated, and not by playerIndex.
  engine::Object* hero = Player(static_cast<int>(currentPlayerType));
  return hero != nullptr ? &hero->GetTransform() : nullptr;
}

}  // namespace game
