/*
 * Drives the roster that swaps the player between four forms, and checks which form is active,
 * where the follower hangs, what the camera and the HUD's button groups show, and at what time
 * each of these changes. SetUp makes the HUD and camera, and MakeRig has to come after it because
 * the roster refers to both. A call to SwitchPlayer either is refused or begins a sequence that
 * the tests follow by stepping frames of 0.02 s. The flags that block a switch are static, so they
 * are reset before each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "game/core/rope_manager.h"
#include "game/heroes/player_manager.h"
#include "game/ui/gameplay_hud.h"
#include "packages/character/third_person_camera.h"
#include "support/world_fixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using game::PlayerManager;
using game::PlayerType;

engine::ObjectRef RefTo(Object& object) {
  engine::ObjectRef ref;
  ref.path = object.Name();
  ref.object = &object;
  return ref;
}

// Leaves the current form's type alone, since creating a roster sets that.
void ResetFlags() {
  game::UiManager::IsFly = false;
  game::UiManager::IsSuperJump = false;
  game::UiManager::IsClimbing = false;
  game::UiManager::IsPlayerAlive = true;
  game::RopeManager::IsRopeCreated = false;
}

// The rig as the scene builds it: height marker, four forms, the switch effect, the follower
// with its exit point and effect; a HUD with the four button groups; the follow camera.
class SwitchTest : public test::WorldTest {
 protected:
  void SetUp() override {
    ResetFlags();
    hud = &world.CreateObject("Hud").AddComponent<game::ui::GameplayHud>();
    // This order fixes the indices used just below and the order of the expected values in the
    // switch test's rows.
    for (const char* name : {"Clown", "Rope", "Robot", "Monster", "Punch", "Kick"}) {
      groups.push_back(&world.CreateObject(name, &hud->GetObject()));
    }
    auto& p = hud->uiManagerproperties;
    p.clownUi = RefTo(*groups[0]);
    p.ropeHeroUi = RefTo(*groups[1]);
    p.robotUi = RefTo(*groups[2]);
    p.monsterUi = RefTo(*groups[3]);
    p.punchUi = RefTo(*groups[4]);
    p.kickUi = RefTo(*groups[5]);
    camera = &world.CreateObject("Camera").AddComponent<packages::ThirdPersonCamera>();
  }

  // Builds a complete rig and replaces the fixture's rig, follower and form pointers, so pointers
  // kept from an earlier call refer to the old rig.
  PlayerManager& MakeRig(PlayerManager::PlayerSwitchType type, bool testing = false, int no = 1) {
    rig = &world.CreateObject("PlayerRig");
    // Inactive while it is put together, so the roster does not begin before its references and
    // children are in place.
    rig->SetActive(false);
    Object& height = world.CreateObject("EffectHeight", rig);
    height.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    for (const char* name : {"Human", "RopeHero", "Robot", "SwitchEffect", "Monster"}) {
      world.CreateObject(name, rig).SetActive(false);
    }
    // The children are 0 the height marker, 1 to 3 the first three forms, 4 the switch effect and
    // 5 the monster, so the list skips 4. A form's place in this list equals its PlayerType value.
    forms = {rig->Child(1), rig->Child(2), rig->Child(3), rig->Child(5)};
    forms[0]->GetTransform().SetPosition({2.0f, 0.0f, 3.0f});
    follower = &world.CreateObject("Follower", rig);
    Object& exit = world.CreateObject("ExitPoint", follower);
    // Three units behind the follower, which is the distance the taken-tag walk has to cover.
    exit.GetTransform().SetLocalPosition({0.0f, 0.0f, -3.0f});
    world.CreateObject("LookPoint", follower);
    world.CreateObject("TakenEffect", follower).SetActive(false);
    follower->GetTransform().SetPosition({2.0f, 0.0f, 3.0f});

    auto made = std::make_unique<PlayerManager>();
    made->playerSwitchType = type;
    made->isTesting = testing;
    made->playerNo = no;
    made->playerInOutSpeed = 5;
    // Each entry is a name, a distance and a height. The tests expect the Normal entry for every
    // form but the monster.
    made->cameraSettings = {{"Normal", 3.0f, 1.5f}, {"Monster", 6.0f, 3.0f}};
    for (Object* form : forms)
      made->players.push_back(RefTo(*form));
    made->playerFollower = RefTo(*follower);
    made->TPCamera = RefTo(camera->GetObject());
    made->uiManager = RefTo(hud->GetObject());
    auto& roster = static_cast<PlayerManager&>(rig->AddComponent(std::move(made)));
    rig->SetActive(true);  // the level controller activates the rig: creation happens now
    return roster;
  }

  // Reads each group's own active flag, in creation order: clown, rope, robot, monster, punch,
  // kick.
  std::vector<bool> Groups() const {
    std::vector<bool> shown;
    for (Object* g : groups)
      shown.push_back(g->ActiveSelf());
    return shown;
  }

  game::ui::GameplayHud* hud = nullptr;
  std::vector<Object*> groups;
  packages::ThirdPersonCamera* camera = nullptr;
  Object* rig = nullptr;
  Object* follower = nullptr;
  std::vector<Object*> forms;
};

// The first row gives number 3 without testing and still gets the human, so the number counts only
// when testing. It is one-based: 4 means index 3, the monster. A number past the four forms, such
// as 5, falls back to the human.
TEST_F(SwitchTest, StartsWithTheHumanUnlessTesting) {
  struct Row {
    bool testing;
    int no;
    PlayerType form;
  };
  const Row rows[] = {{false, 3, PlayerType::Normal},
                      {true, 4, PlayerType::Monster},
                      {true, 2, PlayerType::RopeHero},
                      {true, 5, PlayerType::Normal}};
  for (const Row& row : rows) {
    PlayerManager& roster = MakeRig(PlayerManager::PlayerSwitchType::Simple, row.testing, row.no);
    const int index = static_cast<int>(row.form);
    EXPECT_EQ(PlayerManager::currentPlayerType, row.form) << "playerNo " << row.no;
    EXPECT_EQ(roster.playerIndex, index);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(forms[i]->ActiveSelf(), i == index) << "playerNo " << row.no << " form " << i;
    EXPECT_EQ(follower->Parent(), forms[index]);
    // The starting form's own camera entry, from the first frame on.
    const bool monster = row.form == PlayerType::Monster;
    EXPECT_FLOAT_EQ(camera->defaultDistance, monster ? 6.0f : 3.0f) << "playerNo " << row.no;
    EXPECT_FLOAT_EQ(camera->height, monster ? 3.0f : 1.5f);
    // Removes the whole rig at once, with the follower now under a form, so the next row's roster
    // starts without an old one beside it.
    world.DestroyNow(*rig);
  }
  // All six groups are still as they were created, after four rosters have started.
  EXPECT_EQ(Groups(), std::vector<bool>(6, true)) << "the roster tells the HUD nothing at start";
}

TEST_F(SwitchTest, RefusesInEveryBlockingState) {
  struct Row {
    const char* name;
    // Null for the row that needs no flag, where asking for the form already in use is itself the
    // reason to refuse.
    bool* flag;
    bool value;
    int index;
  };
  const Row rows[] = {
      {"same form", nullptr, false, 0},
      {"dead", &game::UiManager::IsPlayerAlive, false, 3},
      {"flying", &game::UiManager::IsFly, true, 3},
      {"on a rope", &game::RopeManager::IsRopeCreated, true, 3},
      {"super-jumping", &game::UiManager::IsSuperJump, true, 3},
      {"climbing", &game::UiManager::IsClimbing, true, 3},
  };
  PlayerManager& roster = MakeRig(PlayerManager::PlayerSwitchType::Simple);
  for (const Row& row : rows) {
    // Clears the previous row's flag, so each refusal comes from one state only.
    ResetFlags();
    if (row.flag != nullptr) *row.flag = row.value;
    roster.SwitchPlayer(row.index);
    EXPECT_FALSE(roster.IsSwitching) << row.name;
    // 40 frames are 0.8 s, longer than a whole switch of about 0.5 s, so a change that was merely
    // delayed would still show.
    Steps(40);
    EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::Normal) << row.name;
    EXPECT_EQ(follower->Parent(), forms[0]) << row.name;
  }
  ResetFlags();
  roster.SwitchPlayer(1);
  // Ending as the rope hero shows that this call was dropped; had it been queued or had it taken
  // over, the monster would be active.
  roster.SwitchPlayer(3);  // while the first one runs
  Steps(40);
  EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::RopeHero) << "a switch in progress";
}

// Times are bracketed by adding up frames: after 11, 14, 21, 24 and 27 of them the clock stands at
// 0.22, 0.28, 0.42, 0.48 and 0.54 s. The forms change between the first two, the camera between
// the next two, and the switch has ended by the last.
TEST_F(SwitchTest, SimpleSwitchCarriesPlacementAndTimesItsSteps) {
  struct Row {
    int index;
    std::vector<bool> groups;  // clown, rope, robot, monster, punch, kick
    float distance, height;
  };
  // The rows run as one chain, human to monster to robot to rope hero and back to human, so each
  // form is both left and entered once.
  const Row rows[] = {
      {3, {false, false, false, true, false, false}, 6.0f, 3.0f},
      {2, {false, false, true, false, true, true}, 3.0f, 1.5f},
      {1, {false, true, false, false, true, true}, 3.0f, 1.5f},
      {0, {true, false, false, false, true, true}, 3.0f, 1.5f},
  };
  PlayerManager& roster = MakeRig(PlayerManager::PlayerSwitchType::Simple);
  Object* effect = rig->Child(4);
  int from = 0;
  for (const Row& row : rows) {
    Object& old = *forms[from];
    // A different place and heading for each row, so a form that kept an older placement would be
    // caught. For index 3 this is x 8 and a yaw of 120 degrees.
    old.GetTransform().SetPosition({5.0f + static_cast<float>(row.index), 0.5f, -2.0f});
    old.GetTransform().SetEulerAngles({0.0f, 30.0f * static_cast<float>(row.index + 1), 0.0f});
    const Vec3 at = old.GetTransform().Position();
    const Vec3 euler = old.GetTransform().EulerAngles();
    // No camera entry has a distance of 1, so this shows exactly when the roster writes its own
    // value, even between forms that share an entry.
    camera->defaultDistance = 1.0f;
    roster.SwitchPlayer(row.index);
    EXPECT_TRUE(roster.IsSwitching);
    EXPECT_EQ(follower->Parent(), nullptr) << "detached for the switch";
    EXPECT_TRUE(effect->ActiveSelf());
    // The effect takes x and z from the old form but its height from the marker: 1.5, not the
    // form's 0.5.
    EXPECT_TRUE(engine::ApproximatelyEqual(effect->GetTransform().Position(), {at.x, 1.5f, at.z}));
    Steps(11);  // 0.22 s
    EXPECT_EQ(static_cast<int>(PlayerManager::currentPlayerType), from) << row.index;
    Steps(3);  // 0.28 s: the forms have changed
    EXPECT_EQ(static_cast<int>(PlayerManager::currentPlayerType), row.index);
    EXPECT_FALSE(old.ActiveSelf());
    Object& now = *forms[row.index];
    EXPECT_TRUE(now.ActiveSelf());
    EXPECT_LT(engine::Distance(now.GetTransform().Position(), at), 1e-4f) << row.index;
    EXPECT_LT(engine::Angle(now.GetTransform().Rotation(), engine::FromEuler(euler)), 0.01f);
    EXPECT_EQ(Groups(), row.groups) << "form " << row.index;
    Steps(7);  // 0.42 s: camera not yet
    EXPECT_FLOAT_EQ(camera->defaultDistance, 1.0f);
    Steps(3);  // 0.48 s
    EXPECT_FLOAT_EQ(camera->defaultDistance, row.distance) << row.index;
    EXPECT_FLOAT_EQ(camera->height, row.height);
    EXPECT_TRUE(roster.IsSwitching);
    Steps(3);  // 0.54 s: done
    EXPECT_FALSE(roster.IsSwitching);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(follower->Parent(), &now);
    EXPECT_EQ(roster.GetCurrentPlayer(), &now.GetTransform());
    // The form just entered is the one the next row leaves.
    from = row.index;
  }
}

// In this mode the requested form is never shown: the human walks to the exit point and back while
// the camera is off and the follower is detached.
TEST_F(SwitchTest, TakenTagWalksOutAndBackWithoutChangingTheForm) {
  PlayerManager& roster = MakeRig(PlayerManager::PlayerSwitchType::TakenTag);
  Object& hero = *forms[0];
  const Vec3 start = hero.GetTransform().Position();
  roster.SwitchPlayer(3);
  EXPECT_TRUE(roster.IsPlayerOut);
  EXPECT_FALSE(camera->Enabled());
  EXPECT_EQ(follower->Parent(), nullptr);
  float farthest = 0.0f;
  // Ends as soon as the walk is done; the limit of 200 frames, 4 s, keeps a walk that never
  // finishes from hanging the test.
  for (int i = 0; i < 200 && roster.IsSwitching; ++i) {
    Step();
    farthest = std::max(farthest, engine::Distance(hero.GetTransform().Position(), start));
    EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::Normal);
  }
  EXPECT_FALSE(roster.IsSwitching);
  // The exit point is 3 units away, so 2.6 lets the walk turn round a little short of it, just as
  // 0.11 allows a small gap on the return.
  EXPECT_GT(farthest, 2.6f) << "walked out to the exit point";
  EXPECT_LT(engine::Distance(hero.GetTransform().Position(), start), 0.11f) << "and back";
  EXPECT_TRUE(camera->Enabled());
  EXPECT_EQ(follower->Parent(), &hero);
  EXPECT_TRUE(forms[0]->ActiveSelf());
  EXPECT_FALSE(forms[3]->ActiveSelf());
}

}  // namespace
