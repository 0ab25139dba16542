#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "game/game_world.h"
#include "game/heroes/attack_manager.h"
#include "game/heroes/camera_shake_manager.h"
#include "game/heroes/hand_manager.h"

namespace gametest {
namespace {

using engine::Object;
using engine::Vec3;
using game::CameraShakeManager;

engine::ObjectRef RefTo(Object& object) {
  engine::ObjectRef ref;
  ref.path = object.Name();
  ref.object = &object;
  return ref;
}

// A camera rig: a turned, displaced parent and the camera below it at a local rest position, with
// the shake component disabled between shakes, as the scene keeps it.
class CameraShakeTest : public GameWorld {
 protected:
  CameraShakeTest() {
    Object& rig = world.CreateObject("Rig");
    rig.GetTransform().SetPosition({10.0f, 0.0f, 4.0f});
    rig.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Object& camera = world.CreateObject("Camera", &rig);
    camera.GetTransform().SetLocalPosition(kRest);
    camera.GetTransform().SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
    shake = &camera.AddComponent<CameraShakeManager>();
    shake->SetEnabled(false);
    Step();
  }

  Object& Camera() { return shake->GetObject(); }
  Vec3 Offset() { return Camera().GetTransform().LocalPosition() - kRest; }

  // Enables the component (taking the rest position) and starts a shake, as every caller does.
  void Start(float duration, float amount, float decrease) {
    shake->SetEnabled(true);
    shake->SetShakeDuration(duration, amount, decrease);
  }

  // Frames until the component disables itself (at most `limit`); the number run.
  int FramesUntilDisabled(int limit = 100) {
    int frames = 0;
    while (shake->Enabled() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  static constexpr Vec3 kRest{0.0f, 2.0f, -5.0f};
  CameraShakeManager* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakesItsOwnTransformFromTheRestPositionTakenAtEnable) {
  EXPECT_EQ(shake->camTransform, &Camera().GetTransform());
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.7f) << "default until the first shake";
  EXPECT_FLOAT_EQ(shake->decreaseFactor, 1.0f);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.0f);

  const Vec3 moved{1.0f, 3.0f, -4.0f};
  Camera().GetTransform().SetLocalPosition(moved);
  shake->SetEnabled(true);
  EXPECT_EQ(shake->orignalPos, moved) << "whatever the local position is at enable";
  Step();
  EXPECT_EQ(Camera().GetTransform().LocalPosition(), moved) << "at rest while the counter is 0";
}

TEST_F(CameraShakeTest, EveryFrameMovesOnlyTheLocalPositionWithinTheAmountAndRunsTheCounterDown) {
  const engine::Quat rotation = Camera().GetTransform().LocalRotation();
  const Vec3 rigPosition = Camera().Parent()->GetTransform().Position();
  Start(0.1f, 0.1f, 0.4f);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.1f);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.1f);
  EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.4f);
  Vec3 previous = Camera().GetTransform().LocalPosition();
  for (int frame = 1; frame <= 4; ++frame) {
    Step();
    SCOPED_TRACE(frame);
    EXPECT_GT(engine::Length(Offset()), 0.0f);
    EXPECT_LE(engine::Length(Offset()), 0.1f + 1e-6f);
    EXPECT_NE(Camera().GetTransform().LocalPosition(), previous) << "a new offset every frame";
    previous = Camera().GetTransform().LocalPosition();
    EXPECT_NEAR(shake->shakeDuration, 0.1f - 0.02f * 0.4f * static_cast<float>(frame), 1e-5f)
        << "drops by frame time x decrease factor";
    EXPECT_EQ(Camera().GetTransform().LocalRotation(), rotation);
    EXPECT_EQ(Camera().Parent()->GetTransform().Position(), rigPosition);
  }
}

TEST_F(CameraShakeTest, OffsetsAreSpreadUniformlyThroughTheBallOfTheAmount) {
  Start(10.0f, 2.0f, 1.0f);
  std::vector<Vec3> offsets;
  for (int i = 0; i < 300; ++i) {
    Step();
    offsets.push_back(Offset() / 2.0f);
  }
  float meanLength = 0.0f;
  Vec3 low{0.0f};
  Vec3 high{0.0f};
  for (const Vec3& o : offsets) {
    ASSERT_LE(engine::Length(o), 1.0f + 1e-5f) << "inside the ball, not the cube around it";
    meanLength += engine::Length(o) / static_cast<float>(offsets.size());
    low = glm::min(low, o);
    high = glm::max(high, o);
  }
  // A uniform ball has mean radius 3/4; a sphere's surface would give 1, a biased centre less.
  EXPECT_NEAR(meanLength, 0.75f, 0.06f);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LT(low[axis], -0.6f) << "axis " << axis;
    EXPECT_GT(high[axis], 0.6f) << "axis " << axis;
  }
}

// How each caller's shake ends: the Wait disables the component after the duration; the rest
// position comes back only if the counter ran out while the component was still enabled.
struct EndRow {
  const char* name;
  float duration, amount, decrease;
  int minFrames, maxFrames;  // frames until the component disables itself
  bool endsAtRest;
};

class CameraShakeEndTest : public CameraShakeTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(CameraShakeEndTest, TheWaitDisablesAfterTheDurationLeavingTheLastOffsetWhenCutOff) {
  const EndRow& row = GetParam();
  Start(row.duration, row.amount, row.decrease);
  const int frames = FramesUntilDisabled();
  EXPECT_FALSE(shake->Enabled());
  EXPECT_GE(frames, row.minFrames);
  EXPECT_LE(frames, row.maxFrames);
  if (row.endsAtRest) {
    EXPECT_EQ(Camera().GetTransform().LocalPosition(), kRest);
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.0f);
  } else {
    EXPECT_GT(engine::Length(Offset()), 0.0f) << "the last random offset stays in place";
    EXPECT_LE(engine::Length(Offset()), row.amount + 1e-6f);
    EXPECT_GT(shake->shakeDuration, 0.0f) << "cut off with counter left";
  }
  const Vec3 left = Camera().GetTransform().LocalPosition();
  Steps(5);
  EXPECT_EQ(Camera().GetTransform().LocalPosition(), left) << "a disabled component moves nothing";
  shake->SetEnabled(true);
  EXPECT_EQ(shake->orignalPos, left) << "the next enable rests where the last shake left it";
}

INSTANTIATE_TEST_SUITE_P(
    Callers, CameraShakeEndTest,
    ::testing::Values(
        // 0.1 s of 0.02 s frames: the counter still holds 0.06 when the Wait ends.
        EndRow{"HandHitsCar", 0.1f, 0.1f, 0.4f, 5, 6, false},
        EndRow{"FloorPunch", 0.2f, 0.2f, 0.6f, 10, 11, false},
        EndRow{"SuperJumpEnd", 0.15f, 0.45f, 0.5f, 7, 9, false},
        // The counter runs out halfway (0.1 s) and the second half restores the rest position.
        EndRow{"FastCounter", 0.2f, 0.3f, 2.0f, 10, 11, true}),
    RowName{});

TEST_F(CameraShakeTest, AShakeDuringAnotherTakesItsValuesButTheFirstWaitStillEndsIt) {
  Start(0.3f, 0.5f, 1.0f);
  Steps(5);  // 0.1 s in
  Start(1.0f, 0.05f, 1.0f);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.05f);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 1.0f);
  EXPECT_EQ(shake->orignalPos, kRest) << "enabling an enabled component takes no new rest position";
  int frames = 0;
  while (shake->Enabled() && frames < 100) {
    Step();
    ++frames;
    ASSERT_LE(engine::Distance(Camera().GetTransform().LocalPosition(), kRest), 0.05f + 1e-6f)
        << "the second shake's amount around the first rest position, frame " << frames;
  }
  EXPECT_GE(frames, 10) << "the first Wait ends 0.3 s after the first start";
  EXPECT_LE(frames, 11);
}

// The monster's hand hitting a car is one of the heavy hits: it enables the disabled shake and
// starts 0.1 s, 0.1, 0.4 on it. A human hand on a car, or any hand on an enemy, shakes nothing.
TEST_F(CameraShakeTest, AMonsterHandOnACarShakesTheCameraAndNothingElseDoes) {
  world.AddSystem<engine::PhysicsWorld>(world);
  Object& monster = world.CreateObject("Monster");
  monster.AddComponent<game::AttackManager>();
  Object& hand = world.CreateObject("Hand");
  auto& hands = hand.AddComponent<game::HandManager>();
  hands.cameraShakeManager = RefTo(Camera());
  hands.monsterManager = RefTo(monster);
  Object& car = world.CreateObject("Car");
  car.SetTag("Car");
  car.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
  car.AddComponent<engine::Body>().SetUseGravity(false);
  auto& carBox = car.AddComponent<engine::BoxCollider>();
  Object& enemy = world.CreateObject("Enemy");
  enemy.SetTag("Enemy");
  enemy.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
  auto& enemyBox = enemy.AddComponent<engine::BoxCollider>();
  Step();

  hands.isMonster = false;
  hands.OnTriggerBegin(carBox);
  hands.isMonster = true;
  hands.OnTriggerBegin(enemyBox);
  EXPECT_FALSE(shake->Enabled()) << "only a monster hand on a car shakes";

  Camera().GetTransform().SetLocalPosition({0.5f, 2.0f, -5.0f});
  hands.OnTriggerBegin(carBox);
  ASSERT_TRUE(shake->Enabled());
  EXPECT_EQ(shake->orignalPos, Vec3(0.5f, 2.0f, -5.0f));
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.1f);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.1f);
  EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.4f);
  const int frames = FramesUntilDisabled();
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 6);

  shake->SetEnabled(false);
  shake->shakeDuration = 0.0f;
  hands.OnCollisionBegin(engine::Collision{carBox, car, car.GetComponent<engine::Body>(), {}});
  EXPECT_TRUE(shake->Enabled()) << "the collision variant shakes the same way";
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.1f);
  EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.4f);
}

}  // namespace
}  // namespace gametest
