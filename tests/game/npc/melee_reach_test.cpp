// Enemy weapons that reach: each enemy kind chases a hero standing still, settles where it stops
// to attack, and over three attack cycles every limb its attack swings, and the bat of the bat
// kinds, touches the hero from there.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "npc_test_scene.h"

namespace {

using game::EnemyType;
using game::State;

// On the hero stand-in: the names of the enemy parts that began touching it.
class ContactLog : public engine::Component {
 public:
  void OnCollisionBegin(const engine::Collision& collision) override {
    touched.insert(collision.collider.GetObject().Name());
  }
  void OnTriggerBegin(engine::Collider& other) override {
    touched.insert(other.GetObject().Name());
  }
  std::set<std::string> touched;
};

struct ReachRow {
  const char* name;
  const char* templateName;
  EnemyType type;
  std::set<std::string> swung;  // the parts the attack must bring onto the hero
};

class MeleeReach : public test::NpcScene, public testing::WithParamInterface<ReachRow> {};

TEST_P(MeleeReach, EveryLimbTheAttackSwingsTouchesTheHeroWhereTheEnemySettles) {
  const ReachRow& row = GetParam();
  Hud();
  game::EnemyFSM& enemy = Spawn(row.templateName, row.type, State::IDLE, {{{0, 0, 0}}}, {});
  // The slimmest hero form (radius 0.35), close enough to be seen, standing still.
  engine::Object& hero = Player({0, 0, 5});
  hero.GetComponent<engine::CapsuleCollider>()->SetRadius(0.35f);
  auto& log = hero.AddComponent<ContactLog>();
  RunSeconds(3.0);
  ASSERT_EQ(enemy.state, State::ATTACK) << "it has closed in and settled";
  // The bat is held still: it meets the hero once, as the enemy settles within its reach.
  RunSeconds(4.5);  // three cycles of the slowest attack clip (1.4 s)
  for (const std::string& part : row.swung) {
    EXPECT_TRUE(log.touched.count(part)) << part << " never touched the hero";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MeleeReach,
    testing::Values(
        ReachRow{"SimpleApe", "SimpleApe", EnemyType::SimpleApe, {"Hand.R", "Hand.L"}},
        ReachRow{"BatApe", "BatApe", EnemyType::BatApe, {"Hand.R", "Foot.R", "Bat"}},
        ReachRow{"Monster", "Monster", EnemyType::Monster, {"Hand.R", "Hand.L"}},
        ReachRow{"BatMonster", "BatMonster", EnemyType::BatMonster, {"Hand.R", "Foot.R", "Bat"}},
        // The robot kind has no attack of its own: it swings nothing.
        ReachRow{"Robot", "Robot", EnemyType::Robot, {}}),
    test::RowName<ReachRow>);

}  // namespace
