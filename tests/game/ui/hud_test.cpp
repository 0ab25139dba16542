/*
 * Drives the gameplay HUD through a level: creation, the countdown, damage and death, completion,
 * pausing, and the attack buttons passed on to the active hero form. `SetUp` builds a human with a
 * real animator, a monster that records its calls, and a HUD wired to panels and labels, then
 * steps once to start the scene. Much of the level's state sits in static members shared by the
 * HUD, the managers and the tests, so it outlives a world and has to be set before a test relies
 * on it. Results are read from label texts, panel visibility, animator flags, the settings store
 * and the recorded ad calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/input/input_system.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_text.h"
#include "game/core/ads_placement.h"
#include "game/core/hud_form_actions.h"
#include "game/core/rope_manager.h"
#include "game/heroes/human_manager.h"
#include "game/heroes/player_manager.h"
#include "game/placement_recorder.h"
#include "game/ui/gameplay_hud.h"
#include "support/world_fixture.h"

namespace {

using engine::Object;
using game::PlayerManager;
using game::PlayerType;
using game::ui::GameplayHud;

// Fills in the object directly as well as the path, so the reference has its target without a
// lookup by name.
engine::ObjectRef RefTo(Object& object) {
  engine::ObjectRef ref;
  ref.path = object.Name();
  ref.object = &object;
  return ref;
}

using gametest::PlacementRecorder;

// A monster stand-in that records its jump-attack calls.
class MonsterRecorder : public engine::Component, public game::MonsterActions {
 public:
  // One entry for each call, in order, holding the argument: a reset shows up as `false`.
  std::vector<bool> jumpAttacks;
  void OnJumpAttack(bool isAttack) override { jumpAttacks.push_back(isAttack); }
  void OnSuperJump(bool) override {}
  void OnFastMove() override {}
  void onPunchAttack(bool) override {}
  void OnPick_Object(bool) override {}
  void OnThrow_Object(bool) override {}
};

class HudTest : public test::WorldTest {
 protected:
  void SetUp() override {
    // These statics keep whatever the previous test left. `IsStart` is set to true on purpose, so
    // that the creation test can see the HUD clear it.
    game::UiManager::IsFly = false;
    game::RopeManager::IsRopeCreated = false;
    game::UiManager::IsStart = true;
    PlayerManager::currentPlayerType = PlayerType::Normal;
    world.SetSettings(&settings);
    auto& animation = world.AddSystem<engine::AnimationSystem>();
    // The animator below names its controller "Human", so the library that holds it is loaded
    // first. A failed ASSERT here also keeps the test body from running.
    const auto errors =
        animation.Library().LoadFile(FORMSHIFT_SOURCE_DIR "/data/animation/human.json");
    ASSERT_TRUE(errors.empty()) << errors.front();

    ads = &world.CreateObject("Ads").AddComponent<PlacementRecorder>();
    human = &world.CreateObject("Human");
    human->AddComponent<engine::Animator>().controllerName = "Human";
    humanManager = &human->AddComponent<game::HumanManager>();
    monster = &world.CreateObject("Monster");
    monsterRecorder = &monster->AddComponent<MonsterRecorder>();

    Object& root = world.CreateObject("Hud");
    root.SetActive(false);  // as a template build: the fields are set before creation
    hud = &root.AddComponent<GameplayHud>();
    auto& p = hud->uiManagerproperties;
    // The order fixes the indices the tests pass to `Panel`: 0 for completion, 1 for failure, 2
    // for pause.
    for (const char* name : {"Complete", "Failed", "Pause"}) {
      Object& panel = world.CreateObject(name, &root);
      panel.SetActive(false);
      p.menus.push_back(RefTo(panel));
    }
    // Only the first pair spells out its type; the list takes it from there. The text "scene text"
    // lets a test tell a label the HUD has written from one it has left alone.
    for (auto [ref, name] :
         {std::pair{&p.playerHealthBar, "Health"}, {&p.timer, "Timer"}, {&p.enemyInfo, "Kills"}}) {
      Object& label = world.CreateObject(name, &root);
      label.AddComponent<engine::UiText>().text = "scene text";
      *ref = RefTo(label);
    }
    p.humanManager = RefTo(*human);
    p.monsterManager = RefTo(*monster);
    // Activation creates the HUD with its references already filled in; the step after it runs the
    // start.
    root.SetActive(true);
    Step();  // the scene starts
  }

  std::string Text(engine::ObjectRef& ref) {
    return ref.Get()->GetComponent<engine::UiText>()->text;
  }
  Object& Panel(int i) {
    return *hud->uiManagerproperties.menus[static_cast<std::size_t>(i)].Get();
  }
  engine::Animator& HumanAnimator() { return *human->GetComponent<engine::Animator>(); }

  // Hides the base fixture's member of the same name. `SetUp` points the world at this store, so
  // the tests read what the HUD wrote.
  engine::SettingsStore settings;
  PlacementRecorder* ads = nullptr;
  Object* human = nullptr;
  game::HumanManager* humanManager = nullptr;
  Object* monster = nullptr;
  MonsterRecorder* monsterRecorder = nullptr;
  GameplayHud* hud = nullptr;
};

// Fractions are cut off, not rounded: 75.5 s is one minute and 15 s, and 599.98 s stays at "09 :
// 59" instead of becoming ten minutes.
TEST(HudTimerText, FormatsMinutesAndSeconds) {
  struct Row {
    float seconds;
    const char* text;
  };
  const Row rows[] = {{75.5f, "01 : 15"}, {599.98f, "09 : 59"}, {5.2f, "00 : 05"},
                      {0.0f, "00 : 00"},  {59.99f, "00 : 59"},  {600.0f, "10 : 00"}};
  for (const Row& row : rows)
    EXPECT_EQ(game::ui::TimerText(row.seconds), row.text) << row.seconds;
}

TEST_F(HudTest, CreationAndStartSetTheLevelUp) {
  EXPECT_FALSE(game::UiManager::IsStart) << "cleared at creation";
  EXPECT_TRUE(game::UiManager::IsPlayerAlive) << "set when the scene starts";
  EXPECT_EQ(Text(hud->uiManagerproperties.playerHealthBar), "100");
  EXPECT_EQ(Text(hud->uiManagerproperties.timer), "scene text") << "no time passes before start";
}

TEST_F(HudTest, ALevelEndedInMidFlightLeavesTheNextOneOnFoot) {
  // The level ended with the robot flying, the rope hero on a rope and the monster holding a car.
  for (bool* flag : {&game::UiManager::IsFly, &game::UiManager::IsClimbing,
                     &game::UiManager::IsPick, &game::UiManager::IsFastMove,
                     &game::UiManager::IsRopeCreating, &game::RopeManager::IsRopeCreated}) {
    *flag = true;
  }
  // Adding the component to an active object creates it at once, so the flags must be clear
  // without a step in between.
  world.CreateObject("NextLevelsHud").AddComponent<GameplayHud>();
  EXPECT_FALSE(game::UiManager::IsFly) << "else no strike or switch would ever work again";
  EXPECT_FALSE(game::UiManager::IsClimbing);
  EXPECT_FALSE(game::UiManager::IsPick);
  EXPECT_FALSE(game::UiManager::IsFastMove);
  EXPECT_FALSE(game::UiManager::IsRopeCreating);
  EXPECT_FALSE(game::RopeManager::IsRopeCreated);
}

// Creation cleared `IsStart`, so the test starts the clock itself. One step of 0.02 s takes 600 to
// 599.98 before the label is written, hence "09 : 59". At zero the label reads "00:00" without
// spaces, unlike `TimerText(0)`, which gives "00 : 00".
TEST_F(HudTest, TheTimerCountsAfterTheSubtractionAndFailsAtZero) {
  game::UiManager::IsStart = true;
  game::UiManager::timeLeft = 600.0f;
  Step();
  EXPECT_EQ(Text(hud->uiManagerproperties.timer), "09 : 59");
  game::UiManager::timeLeft = 0.0f;
  Step();
  EXPECT_EQ(Text(hud->uiManagerproperties.timer), "00:00");
  // The flag marks the level as over, whether won or lost; the panel and the ad call tell which.
  EXPECT_TRUE(hud->isMissionComplete);
  EXPECT_TRUE(Panel(1).ActiveSelf());
  EXPECT_EQ(ads->calls, std::vector<std::string>{"OnGameFail"});
  // Giving time back must not revive a failed level.
  game::UiManager::timeLeft = 30.0f;
  Steps(5);
  EXPECT_EQ(Text(hud->uiManagerproperties.timer), "00:00") << "never counts again";
}

TEST_F(HudTest, TenHitsKillAndTheFailurePanelFollowsFiveSecondsLater) {
  // The layer is raised to 1 first, so that the 0 expected after death is a change the HUD made.
  HumanAnimator().SetLayerWeight(1, 1.0f);
  // Nine hits of 10 take 100 down to 10, which leaves the tenth as the killing one.
  for (int i = 0; i < 9; ++i)
    hud->OnPlayerDamage(10.0f, *human);
  EXPECT_EQ(Text(hud->uiManagerproperties.playerHealthBar), "10");
  EXPECT_TRUE(game::UiManager::IsPlayerAlive);
  hud->OnPlayerDamage(10.0f, *human);
  EXPECT_EQ(hud->uiManagerproperties.playerHealth, 0.0f);
  EXPECT_EQ(Text(hud->uiManagerproperties.playerHealthBar), "0");
  EXPECT_FALSE(game::UiManager::IsPlayerAlive);
  EXPECT_FLOAT_EQ(HumanAnimator().GetLayerWeight(1), 0.0f);
  EXPECT_TRUE(HumanAnimator().GetBool("Die"));
  // A hit on a dead player must neither push the label below 0 nor lead to a second failure, which
  // the single ad call further down confirms.
  hud->OnPlayerDamage(10.0f, *human);
  EXPECT_EQ(Text(hud->uiManagerproperties.playerHealthBar), "0") << "an eleventh hit shows 0";
  // Steps last 0.02 s, so 245 of them end at 4.9 s, before the panel, and ten more reach 5.1 s,
  // after it.
  Steps(245);  // 4.9 s
  EXPECT_FALSE(Panel(1).ActiveSelf());
  Steps(10);
  EXPECT_TRUE(Panel(1).ActiveSelf());
  EXPECT_EQ(ads->calls, std::vector<std::string>{"OnGameFail"}) << "one failure only";

  hud->OnMissionCompleted();
  EXPECT_TRUE(hud->isMissionComplete);
  EXPECT_FALSE(Panel(0).ActiveSelf()) << "no completion after death";
  EXPECT_FALSE(settings.HasKey("UnLocked"));
  EXPECT_EQ(ads->calls.size(), 1u);
}

// Level 1 of mission 1 is the furthest one unlocked, so completing it raises "UnLocked" from 1 to
// 2. A repeated call is not swallowed: the ad is asked for again.
TEST_F(HudTest, CompletionWhileAliveUnlocksAndShowsThePanelEachTime) {
  settings.SetInt("MISSION", 1);
  settings.SetInt("M1_LEVEL", 1);
  settings.SetInt("UnLocked", 1);
  hud->OnMissionCompleted();
  EXPECT_TRUE(Panel(0).ActiveSelf());
  EXPECT_EQ(settings.GetInt("UnLocked"), 2);
  hud->OnMissionCompleted();
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"OnGameComplete", "OnGameComplete"}));
}

TEST_F(HudTest, PausingTwiceResumes) {
  hud->OnPauseAndResume();
  EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(Panel(2).ActiveSelf());
  hud->OnPauseAndResume();
  EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(Panel(2).ActiveSelf());
  EXPECT_EQ(ads->calls, std::vector<std::string>{"OnGamePause"}) << "only when pausing";
}

// A window hidden before the level starts is not remembered, so the later start does not pause.
// Hiding must also not go through the toggle the pause button uses, since a second hide would then
// resume the game.
TEST_F(HudTest, AHiddenWindowPausesAPlayingLevelAndNeverResumesIt) {
  auto& input = world.AddSystem<engine::InputSystem>();
  input.FeedHidden();
  Step();
  EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "the mission message is still up";
  game::UiManager::IsStart = true;  // the message was read, the clock runs
  game::UiManager::timeLeft = 100.0f;
  Step();
  EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "no pause while in sight";
  input.FeedHidden();
  Step();
  EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(Panel(2).ActiveSelf());
  input.FeedHidden();  // hidden again while paused: it stays paused
  Steps(2);
  EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(Panel(2).ActiveSelf());
}

TEST_F(HudTest, PunchAndKickGoToTheActiveFormUnlessFlyingOrOnARope) {
  struct Row {
    const char* name;
    bool fly, rope, alive;
    bool punched;
  };
  const Row rows[] = {{"free", false, false, true, true},
                      {"flying", true, false, true, false},
                      {"on a rope", false, true, true, false},
                      {"dead", false, false, false, false}};
  for (const Row& row : rows) {
    // The flags are cleared for each row, because the "free" row leaves both set and the blocked
    // rows would otherwise seem to strike.
    HumanAnimator().SetBool("IsPunch", false);
    HumanAnimator().SetBool("IsKick", false);
    game::UiManager::IsFly = row.fly;
    game::RopeManager::IsRopeCreated = row.rope;
    game::UiManager::IsPlayerAlive = row.alive;
    hud->OnPunch_Clicked(true);
    hud->OnKick_Clicked(true);
    EXPECT_EQ(HumanAnimator().GetBool("IsPunch"), row.punched) << row.name;
    EXPECT_EQ(HumanAnimator().GetBool("IsKick"), row.punched) << row.name;
  }
  // Puts the statics back, since they would carry over into later tests.
  game::UiManager::IsFly = false;
  game::RopeManager::IsRopeCreated = false;
  game::UiManager::IsPlayerAlive = true;
}

// The form changes during the wait, and the reset goes to the form current when it ends. After 95
// steps, 1.9 s, nothing has arrived; by 105 steps, 2.1 s, the monster has its `false`, while the
// human who began the attack keeps the flag.
TEST_F(HudTest, AJumpAttackResetGoesToTheFormActiveAtTheEndOfTheWait) {
  hud->OnJumpAttack(true);
  EXPECT_TRUE(HumanAnimator().GetBool("IsHamerAttack"));
  PlayerManager::currentPlayerType = PlayerType::Monster;
  Steps(95);
  EXPECT_TRUE(monsterRecorder->jumpAttacks.empty());
  Steps(10);
  EXPECT_EQ(monsterRecorder->jumpAttacks, std::vector<bool>{false});
  EXPECT_TRUE(HumanAnimator().GetBool("IsHamerAttack")) << "the human is not reset";

  // These two forms start no wait at all. Switching to the monster and running 110 steps, 2.2 s,
  // would reveal a stray reset as a second entry.
  for (PlayerType other : {PlayerType::RopeHero, PlayerType::FlyingHero}) {
    PlayerManager::currentPlayerType = other;
    hud->OnJumpAttack(true);
    PlayerManager::currentPlayerType = PlayerType::Monster;
    Steps(110);
    EXPECT_EQ(monsterRecorder->jumpAttacks.size(), 1u)
        << "no reset routine for form " << static_cast<int>(other);
  }
  PlayerManager::currentPlayerType = PlayerType::Normal;
}

// The argument is the number of kills so far and the target comes from the static `totalEnemies`.
TEST_F(HudTest, TheKillCounterShowsKillsAgainstTheTarget) {
  game::UiManager::totalEnemies = 5;
  hud->OnEnemyKill(2);
  EXPECT_EQ(Text(hud->uiManagerproperties.enemyInfo), "2 / 5");
}

}  // namespace
