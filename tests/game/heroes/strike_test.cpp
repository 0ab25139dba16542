/*
 * Presses the human form's punch and kick buttons on the HUD and checks, frame by frame, when a
 * limb's collider is live and how much health an enemy loses. A press travels from the HUD to the
 * human manager and its animator, and events of the strike then enable and disable the limb's
 * trigger box. SetUp places the enemy where only the right hand touches it, so any damage comes
 * from that hand. The player flags are static and shared by the whole process, so they are set
 * before anything is created.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/heroes/hand_manager.h"
#include "game/heroes/human_manager.h"
#include "game/heroes/player_manager.h"
#include "game/npc/enemy_fsm.h"
#include "game/ui/gameplay_hud.h"
#include "support/world_fixture.h"

namespace {

using engine::Object;

// Fills in the target itself as well as its path, so the reference is usable without a lookup by
// name.
engine::ObjectRef RefTo(Object& object) {
  engine::ObjectRef ref;
  ref.path = object.Name();
  ref.object = &object;
  return ref;
}

// The human form with its four limb triggers and an enemy standing in the right hand's reach.
class StrikeTest : public test::WorldTest {
 protected:
  void SetUp() override {
    game::UiManager::IsPlayerAlive = true;
    game::UiManager::IsFly = false;
    game::PlayerManager::currentPlayerType = game::PlayerType::Normal;
    world.AddSystem<engine::PhysicsWorld>(world);
    auto& animation = world.AddSystem<engine::AnimationSystem>();
    // A fatal failure here keeps the test body from running, so no test goes on without the
    // controller.
    ASSERT_TRUE(
        animation.Library().LoadFile(FORMSHIFT_SOURCE_DIR "/data/animation/human.json").empty());

    Object& human = world.CreateObject("Human");
    human.AddComponent<engine::Animator>().controllerName = "Human";
    // Built apart from the object so that its limb references are filled before the component is
    // added.
    auto made = std::make_unique<game::HumanManager>();
    // The enemy's box spans x from 0.3 to 0.9 and z from 0.5 to 1.1. The right hand, 0.3 wide at x
    // 0.6 and z 0.5, overlaps it; limbs at x -3 are far away.
    const float x[] = {-3.0f, 0.6f, -3.0f, -3.0f};  // only the right hand reaches the enemy
    const char* names[] = {"Hand.L", "Hand.R", "Foot.L", "Foot.R"};
    engine::ObjectRef* refs[] = {&made->playerUtility.leftHand, &made->playerUtility.rightHand,
                                 &made->playerUtility.leftFoot, &made->playerUtility.rightFoot};
    for (int i = 0; i < 4; ++i) {
      Object& limb = world.CreateObject(names[i], &human);
      limb.GetTransform().SetLocalPosition({x[i], 1.0f, 0.5f});
      auto& box = limb.AddComponent<engine::BoxCollider>();
      box.SetTrigger(true);
      box.SetSize({0.3f, 0.3f, 0.3f});
      limb.AddComponent<game::HandManager>();
      *refs[i] = RefTo(limb);
    }
    // Child 1 is the right hand only because the limbs are created in the order of the names
    // above, so reordering that list would change which limb the tests watch.
    rightHand = human.Child(1)->GetComponent<engine::BoxCollider>();
    humanManager = &static_cast<game::HumanManager&>(human.AddComponent(std::move(made)));

    Object& enemy = world.CreateObject("Enemy");
    enemy.SetTag("Enemy");
    enemy.GetTransform().SetPosition({0.6f, 1.0f, 0.8f});
    // Kinematic, so no force from a blow can move it out of the hand's reach between strikes.
    enemy.AddComponent<engine::Body>().SetKinematic(true);
    enemy.AddComponent<engine::BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
    fsm = &enemy.AddComponent<game::EnemyFSM>();
    fsm->SetEnabled(false);  // its state machine is not under test
    fsm->fsmSettings.totalHealth = 500.0f;

    Object& hudObject = world.CreateObject("Hud");
    // Held inactive until it knows the human manager, then started by the activation below.
    hudObject.SetActive(false);
    hud = &hudObject.AddComponent<game::ui::GameplayHud>();
    hud->uiManagerproperties.humanManager = RefTo(human);
    hudObject.SetActive(true);
    Step();
  }

  engine::BoxCollider* rightHand = nullptr;
  game::HumanManager* humanManager = nullptr;
  game::EnemyFSM* fsm = nullptr;
  game::ui::GameplayHud* hud = nullptr;
};

TEST_F(StrikeTest, APunchFromTheButtonHitsOncePerStrikeWhileTheHandIsLive) {
  EXPECT_FALSE(rightHand->Enabled()) << "all limbs start disabled";
  hud->OnPunch_Clicked(true);
  int liveFrames = 0;
  bool liveAtStart = false;
  for (int i = 0; i < 50; ++i) {  // one second: one whole punch clip and a little more
    Step();
    if (i == 0) liveAtStart = rightHand->Enabled();
    if (rightHand->Enabled()) ++liveFrames;
    // Index 10 is the eleventh frame, 0.22 s after the press. The strike must still finish, and no
    // second one may begin within the second.
    if (i == 10) hud->OnPunch_Clicked(false);  // released during the first strike
  }
  EXPECT_FALSE(liveAtStart);
  // 0.15 s is 7.5 frames of 0.02 s, so 6 to 9 leaves about a frame of slack at either end.
  EXPECT_GE(liveFrames, 6) << "live from the enable to the disable event (0.15 s)";
  EXPECT_LE(liveFrames, 9);
  EXPECT_FALSE(rightHand->Enabled());
  // The hand overlaps the enemy for several live frames, yet only 50 is taken, so contact alone
  // does not repeat the hit.
  EXPECT_FLOAT_EQ(fsm->fsmSettings.totalHealth, 450.0f) << "one hit for one strike";

  hud->OnPunch_Clicked(true);
  Steps(30);
  hud->OnPunch_Clicked(false);
  Steps(30);
  EXPECT_FLOAT_EQ(fsm->fsmSettings.totalHealth, 400.0f) << "a new strike hits again";
}

// A strike cut short before its disable event: by the punch layer dropping to weight 0 (as an
// enemy blow's reaction ends it), or by the kick giving way to death. Either way the limb is off
// by the end of the frame, so nothing it brushes later is struck.
TEST_F(StrikeTest, ALimbGoesOffWhenItsStrikeIsCutShort) {
  hud->OnPunch_Clicked(true);
  // Stops on the first live frame, so the cut that follows falls inside the strike and before its
  // disable event.
  for (int i = 0; i < 30 && !rightHand->Enabled(); ++i)
    Step();
  ASSERT_TRUE(rightHand->Enabled());
  humanManager->GetAnimator()->SetLayerWeight(1, 0.0f);
  Step();
  EXPECT_FALSE(rightHand->Enabled()) << "the punch's layer no longer plays";

  hud->OnPunch_Clicked(false);
  // Fetched through the manager, since the fixture keeps only the right hand's collider.
  engine::BoxCollider* rightFoot = humanManager->Limb(humanManager->playerUtility.rightFoot);
  hud->OnKick_Clicked(true);
  for (int i = 0; i < 30 && !rightFoot->Enabled(); ++i)
    Step();
  ASSERT_TRUE(rightFoot->Enabled());
  humanManager->GetAnimator()->SetTrigger("Die");
  Steps(2);
  EXPECT_FALSE(rightFoot->Enabled()) << "the kick gave way to death";
}

TEST_F(StrikeTest, TheLimbEventsSwitchTheirCollidersAndNothingWhileDead) {
  // Sends the event directly, without a clip playing or a frame passing, so the collider has to
  // switch within the call.
  humanManager->GetObject().SendEvent("OnRight_Punch_Enable");
  EXPECT_TRUE(rightHand->Enabled());
  humanManager->GetObject().SendEvent("OnRight_Punch_Disable");
  EXPECT_FALSE(rightHand->Enabled());
  game::UiManager::IsPlayerAlive = false;
  humanManager->On_Punch(0, true);
  EXPECT_FALSE(humanManager->GetAnimator()->GetBool("IsPunch"));
  // Restored because the flag is static and outlives this fixture.
  game::UiManager::IsPlayerAlive = true;
}

}  // namespace
