// The monster's area attacks, super jump and fast move, on the form built from the rig's data.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "monster_scene.h"

namespace monstertest {
namespace {

using game::MonsterManager;

// Compares by straight-line distance, so the tolerance bounds the whole error and not each axis. A
// failure is reported at the line in here and does not stop the caller, which is why `what` has to
// tell the checks apart.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what) {
  EXPECT_LE(engine::Distance(actual, expected), tolerance)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Calling front() on the error and warning lists is fine although they should be empty: GoogleTest
// evaluates the streamed message only when the expectation fails.
TEST_F(MonsterScene, TheRigsMonsterBindsItsControllerWithEveryLimbOff) {
  EXPECT_TRUE(Anim().BindErrors().empty()) << Anim().BindErrors().front();
  EXPECT_EQ(Anim().LayerCount(), 3);
  for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
    SCOPED_TRACE(limb);
    EXPECT_FALSE(monsterObject->Find(limb)->GetComponent<engine::BoxCollider>()->Enabled());
  }
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

// One area attack: the event that fires it, its camera shake, the effects it shows (offsets in
// the monster's frame) and whether the farther body (6.5 away) is within its range.
struct AreaRow {
  std::string name;
  std::string event;
  MonsterManager::ShakeSetting shake;
  int floorHitSounds;
  struct Effect {
    std::string templateName;
    Vec3 offset;
    bool flat;  // turned -90 degrees about x
    float lifetime;
  };
  // Must be listed by rising lifetime, because the test waits for each effect in turn and the
  // clock only runs forward.
  std::vector<Effect> effects;
  bool bodiesAround;
  // Speed a thrown body has right after the event, along the line from the monster to the body.
  float power;
  bool reachesFar;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const AreaRow& row, std::ostream* out) {
  *out << row.name;
}

class AreaAttackTest : public MonsterScene, public ::testing::WithParamInterface<AreaRow> {};

// Runs in two phases. Everything up to the velocity checks is read straight after the event with
// no frame in between, so the attack has to take effect inside the SendEvent call. After that the
// clock advances to the end of the shake and then past the lifetime of each effect.
TEST_P(AreaAttackTest, ShakesShowsItsEffectsAndThrowsTheBodiesInRangeAway) {
  const AreaRow& row = GetParam();
  Object* near = nullptr;
  Object* far = nullptr;
  Object* beyond = nullptr;
  if (row.bodiesAround) {
    // Distances from the monster's origin are about 3.2 for Near, 6.5 for Far and 10 for Beyond,
    // so Near is always thrown, Far only by the wider attack and Beyond by none.
    near = &Prop("Near", "Untagged", InFront({0.0f, 1.0f, 3.0f}));
    far = &Prop("Far", "Untagged", InFront({-6.5f, 0.6f, 0.0f}));
    beyond = &Prop("Beyond", "Untagged", InFront({0.0f, 0.6f, -10.0f}));
    Step();
  }
  const Vec3 centre = monsterObject->GetTransform().Position();
  // Later waits are absolute times counted from here, so the margins of successive RunUntil calls
  // do not add up.
  const double t0 = world.GetTime().GameTime();

  monsterObject->SendEvent(row.event);

  EXPECT_TRUE(shake->Enabled());
  EXPECT_FLOAT_EQ(shake->shakeDuration, row.shake.duration);
  EXPECT_FLOAT_EQ(shake->shakeAmount, row.shake.amount);
  EXPECT_FLOAT_EQ(shake->decreaseFactor, row.shake.decreaseFactor);
  EXPECT_EQ(Started("FloorHit"), row.floorHitSounds);
  for (const AreaRow::Effect& effect : row.effects) {
    SCOPED_TRACE(effect.templateName);
    Object* shown = world.FindByName(effect.templateName);
    ASSERT_NE(shown, nullptr);
    ExpectNear(shown->GetTransform().Position(),
               monsterObject->GetTransform().TransformPoint(effect.offset), 1e-3f, "effect");
    // The position follows the monster's frame, but the rotation is compared in world space and
    // does not include the monster's heading.
    const engine::Quat expected =
        effect.flat ? engine::FromEuler({-90.0f, 0.0f, 0.0f}) : engine::kIdentity;
    EXPECT_LT(engine::Angle(shown->GetTransform().Rotation(), expected), 0.1f);
  }
  if (row.bodiesAround) {
    const int pushed = row.reachesFar ? 2 : 1;
    EXPECT_EQ(Started("CarCrash"), pushed) << "once per body thrown";
    for (Object* body : {near, far}) {
      if (body == far && !row.reachesFar) continue;
      SCOPED_TRACE(body->Name());
      // The bodies have not moved since the event, so their present positions still give the
      // direction of the throw.
      const Vec3 away = engine::Normalized(body->GetTransform().Position() - centre);
      ExpectNear(body->GetComponent<engine::Body>()->Velocity(), away * row.power, 1e-3f,
                 "thrown away from the monster");
      EXPECT_TRUE(body->GetComponent<engine::Body>()->UseGravity());
    }
    if (!row.reachesFar) {
      ExpectNear(far->GetComponent<engine::Body>()->Velocity(), Vec3(0.0f), 1e-6f, "far");
    }
    ExpectNear(beyond->GetComponent<engine::Body>()->Velocity(), Vec3(0.0f), 1e-6f, "beyond");
  }

  RunUntil(t0 + row.shake.duration + 0.03);
  EXPECT_FALSE(shake->Enabled()) << "the shake is switched off after its duration";
  for (const AreaRow::Effect& effect : row.effects) {
    SCOPED_TRACE(effect.templateName);
    // A handle is used because the object is destroyed during the wait: it then tests false, where
    // a raw pointer would dangle.
    const engine::Handle<Object> shown(world.FindByName(effect.templateName));
    RunUntil(t0 + effect.lifetime - 0.05);
    EXPECT_TRUE(shown) << "still shown just before its lifetime";
    RunUntil(t0 + effect.lifetime + 0.05);
    EXPECT_FALSE(shown) << "destroyed after its lifetime";
  }
}

const MonsterManager::ShakeSetting kJumpShake = MonsterManager::kJumpFloorHitShake;
// The jump effect is checked at 1.95 and 2.05 s, then the crack at 7.95 and 8.05 s. In the
// opposite order the jump effect would be gone before its turn.
const std::vector<AreaRow::Effect> kJumpEffects = {
    {"MonsterHeroJumpEffect", {0.0f, 0.04f, 0.0f}, true, 2.0f},
    {"MonsterHeroFloorCrack", {0.0f, 0.04f, 0.0f}, true, 8.0f}};

// The row with nothing in range proves that the shake, sound and effects do not depend on hitting
// a body; its power and reach go unread. Both punches share one effect template and differ in its
// offset and in their shake.
INSTANTIATE_TEST_SUITE_P(
    Attacks, AreaAttackTest,
    ::testing::Values(AreaRow{"JumpFloorHit", "OnJump_FloorHit_Attack", kJumpShake, 1, kJumpEffects,
                              true, 14.0f, true},
                      AreaRow{"JumpFloorHitWithNothingInRange", "OnJump_FloorHit_Attack",
                              kJumpShake, 1, kJumpEffects, false, 14.0f, true},
                      AreaRow{"FloorPunch",
                              "OnFloor_Punch",
                              MonsterManager::kFloorPunchShake,
                              0,
                              {{"MonsterHeroPunchEffect", {0.0f, 0.05f, 1.9f}, false, 2.0f}},
                              true,
                              9.0f,
                              false},
                      AreaRow{"FlexPunch",
                              "OnFlexPunch_Attack",
                              MonsterManager::kFlexPunchShake,
                              0,
                              {{"MonsterHeroPunchEffect", {0.0f, 1.9f, 1.7f}, false, 2.0f}},
                              true,
                              9.0f,
                              false}),
    gametest::RowName{});

// A super jump with or without an object held: which jump the controller makes and whether the
// carrying layer takes part.
struct SuperJumpRow {
  std::string name;
  bool holding;
  const char* jumpState;
  // Expected weight of animator layer 2 during the jump; it must be back at 0 after landing in
  // both rows.
  float carryWeight;
};
void PrintTo(const SuperJumpRow& row, std::ostream* out) {
  *out << row.name;
}

class SuperJumpTest : public MonsterScene, public ::testing::WithParamInterface<SuperJumpRow> {};

// Follows one jump along a timeline from the button press: the super-jump flag clears at about 4
// s, the landing shake has started by 4.52 s and ended by 4.7 s, and the camera returns at about
// 5.5 s. Checks just before and after a moment pin it down to a few hundredths of a second.
TEST_P(SuperJumpTest, JumpsHighShakesOnLandingAndPutsTheCameraBack) {
  const SuperJumpRow& row = GetParam();
  game::UiManager::IsPick = row.holding;
  followCamera->defaultDistance = 6.0f;  // the monster's own view, set by the roster
  followCamera->height = 2.8f;
  // Saved before the press, since the super jump overwrites both values and the landing has to
  // bring them back.
  const float ordinaryTimer = Controller().jumpTimer;
  const float ordinaryHeight = Controller().jumpHeight;
  const double t0 = world.GetTime().GameTime();

  hud->OnSuperJump(true);

  EXPECT_EQ(Started("SuperJump"), 1);
  EXPECT_FLOAT_EQ(Controller().jumpTimer, 3.0f);
  EXPECT_FLOAT_EQ(Controller().jumpHeight, 5.0f);
  EXPECT_TRUE(Controller().isJumping);
  EXPECT_EQ(Anim().GetCurrentStateName(0), row.jumpState);
  EXPECT_FLOAT_EQ(Anim().GetLayerWeight(2), row.carryWeight);
  // The monster's own view pulled back as a 3 / 1.4 view is pulled back to 5 / 2.
  EXPECT_FLOAT_EQ(followCamera->defaultDistance, 10.0f);
  // Each value scales by its own ratio: 6 x 5 / 3 = 10 for the distance and 2.8 x 2 / 1.4 = 4 for
  // the height.
  EXPECT_FLOAT_EQ(followCamera->height, 4.0f);
  EXPECT_TRUE(Anim().GetBool("IsSuperJump"));

  RunUntil(t0 + 1.0);
  EXPECT_GT(monsterObject->GetTransform().Position().y, 3.0f) << "lifted for 3 s at 5 m/s";
  RunUntil(t0 + 3.98);
  EXPECT_TRUE(Anim().GetBool("IsSuperJump"));
  RunUntil(t0 + 4.02);
  EXPECT_FALSE(Anim().GetBool("IsSuperJump"));
  EXPECT_FALSE(shake->Enabled());
  RunUntil(t0 + 4.52);
  EXPECT_TRUE(shake->Enabled()) << "the landing shakes the camera";
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.45f);
  EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.5f);
  EXPECT_FLOAT_EQ(Anim().GetLayerWeight(2), 0.0f);
  EXPECT_FLOAT_EQ(Controller().jumpTimer, ordinaryTimer) << "landed: the ordinary jump is back";
  EXPECT_FLOAT_EQ(Controller().jumpHeight, ordinaryHeight);
  RunUntil(t0 + 4.7);
  EXPECT_FALSE(shake->Enabled());
  RunUntil(t0 + 5.48);
  // The camera is still pulled back here, well after the jump values were restored at landing.
  EXPECT_FLOAT_EQ(followCamera->defaultDistance, 10.0f);
  RunUntil(t0 + 5.52);
  EXPECT_FLOAT_EQ(followCamera->defaultDistance, 6.0f) << "the monster's own view again";
  EXPECT_FLOAT_EQ(followCamera->height, 2.8f);
  EXPECT_FLOAT_EQ(Controller().jumpTimer, ordinaryTimer);
}

INSTANTIATE_TEST_SUITE_P(Holding, SuperJumpTest,
                         ::testing::Values(SuperJumpRow{"EmptyHanded", false, "Jump", 0.0f},
                                           SuperJumpRow{"HoldingAnObject", true, "SJump", 1.0f}),
                         gametest::RowName{});

TEST_F(MonsterScene, FastMoveMultipliesEveryControllerSpeedAndTogglingBackRestoresThem) {
  // The expected speeds below are worked out for a factor of 2, so another value stops the test
  // here.
  ASSERT_EQ(monster->multiplyFactor, 2);
  struct Expected {
    bool on;
    float walk, run, sprint, anim;
  };
  // Walk goes 2.5 x 2 = 5 and back to 2.5. The third toggle catches a factor that piles up:
  // without a true restore, walk would reach 10. Animation speed rises to 1.5, not by the factor.
  const Expected toggles[] = {{true, 5.0f, 11.0f, 15.0f, 1.5f},
                              {false, 2.5f, 5.5f, 7.5f, 1.0f},
                              {true, 5.0f, 11.0f, 15.0f, 1.5f}};
  for (const Expected& e : toggles) {
    SCOPED_TRACE(e.on ? "on" : "off");
    hud->OnFastMove();
    EXPECT_EQ(game::UiManager::IsFastMove, e.on);
    for (const packages::MovementSpeed* speeds :
         {&Controller().freeSpeed, &Controller().strafeSpeed}) {
      EXPECT_FLOAT_EQ(speeds->walkSpeed, e.walk);
      EXPECT_FLOAT_EQ(speeds->runningSpeed, e.run);
      EXPECT_FLOAT_EQ(speeds->sprintSpeed, e.sprint);
    }
    EXPECT_FLOAT_EQ(Anim().speed, e.anim);
  }
}

TEST_F(MonsterScene, TheJumpAttackButtonPlaysTheStompWhoseLandingHitsTheFloor) {
  hud->OnJumpAttack(true);
  Step();
  hud->OnJumpAttack(false);  // the button's release
  EXPECT_EQ(Anim().GetCurrentStateName(0), "JumpStomp");
  // With the one frame already stepped, this stops just short of 1 s into the clip, and the next
  // 0.15 s crosses it.
  Run(0.95);
  EXPECT_EQ(Started("FloorHit"), 0);
  Run(0.15);
  EXPECT_EQ(Started("FloorHit"), 1) << "the stomp's floor hit, 1 s into the clip";
  EXPECT_TRUE(shake->Enabled());
}

}  // namespace
}  // namespace monstertest
