// The human hero's weapons as the rig ships them: the hammer blow's effects and blast (radius 4),
// the bomb throw's two grenades, the pistol's bullets, driven through HumanManager's operations
// (the HUD's calls) and the human controller's clip events.

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "game/heroes/bullet_fire.h"
#include "game/heroes/clown_handler.h"
#include "game/heroes/human_manager.h"
#include "game/npc/car_fsm.h"
#include "game/npc/grenade_force_manager.h"
#include "weapons_scene.h"

namespace {

using engine::Object;
using engine::Vec3;
using game::EnemyFSM;
using game::EnemyType;
using game::State;

// The rig's NormalHero block under a bare root, so its references ("NormalHero/...") resolve as
// they do in the rig. Its controller and drawing are left out.
class HumanWeapons : public weapons::WeaponsScene {
 protected:
  // Takes the NormalHero node out of the rig's first template, parses it under a new root and
  // instantiates it above a floor. Later lookups go through the hero object, so it is found and
  // activated before its components are fetched.
  void SetUp() override {
    nlohmann::json rig = test::ReadJson("data/rig/rig.json");
    nlohmann::json hero;
    for (const auto& child : rig["templates"][0]["children"]) {
      if (child.value("name", "") == "NormalHero") hero = child;
    }
    const nlohmann::json root = {{"name", "Rig"}, {"children", nlohmann::json::array({hero})}};
    std::vector<std::string> errors;
    auto parsed = engine::ParseObjectTemplate(weapons::Stripped(root, {"HeroController"}),
                                              "data/rig/rig.json", "/templates/0", world.Types(),
                                              world.Layers(), errors);
    ASSERT_TRUE(parsed.has_value()) << (errors.empty() ? "" : errors.front());
    Floor();
    Object& rigObject = world.Instantiate(*parsed);
    human = rigObject.Find("NormalHero");
    ASSERT_NE(human, nullptr);
    human->SetActive(true);
    humanManager = human->GetComponent<game::HumanManager>();
    clown = human->GetComponent<game::ClownHandler>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use human and
    // clown without checking them again.
    ASSERT_NE(clown, nullptr);
  }

  Object* Part(const char* name) const { return human->Find(name); }
  // Steps until an object of that name exists (at most `seconds`); its creation time, or -1.
  double UntilCreated(const std::string& name, double seconds) {
    const double end = world.GetTime().GameTime() + seconds;
    while (world.GetTime().GameTime() < end) {
      // The search comes after a step, so an object made in this frame is reported with this
      // frame's time.
      Step();
      if (!weapons::Named(world, name).empty()) return world.GetTime().GameTime();
    }
    return -1.0;
  }
  // Stops at the first frame at or past t. The small margin keeps rounding in the summed frame
  // times from adding one frame too many.
  void RunUntil(double t) {
    while (world.GetTime().GameTime() < t - 1e-6)
      Step();
  }

  // The world owns these objects. The pointers are borrowed, and SetUp fills them before each
  // test.
  Object* human = nullptr;
  game::HumanManager* humanManager = nullptr;
  game::ClownHandler* clown = nullptr;
};

TEST_F(HumanWeapons, TheHammerBlowBlastsWithRadiusFourAndClearsItsEffects) {
  const Vec3 point = Part("HammerPoint")->GetTransform().Position();
  // 4.2 from the point: the capsule reaches within 4 but not within the template's 3.5.
  EnemyFSM& enemy =
      Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{point}}, point + Vec3(0, 0, 4.2f));
  enemy.fsmSettings.totalHealth = 100.0f;
  Object& car = world.CreateObject("TrafficCar");
  car.SetTag("Car");
  // The car is 1.8 wide, so its near side is 3 - 0.9 = 2.1 from the point, well within the blast
  // radius of 4.
  car.GetTransform().SetPosition(point + Vec3(3, 0, 0));
  car.AddComponent<engine::Body>().SetKinematic(true);
  car.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.4f, 4});
  car.AddComponent<engine::NavAgent>();
  auto& carFsm = car.AddComponent<game::CarFSM>();
  // With the car's own logic disabled, a change of IsDrivable below has to come from the blast.
  carFsm.SetEnabled(false);
  carFsm.carSettings.IsDrivable = true;
  Step();
  Object* hammer = Part("Hammer");
  EXPECT_FALSE(hammer->ActiveSelf()) << "hidden from the start";

  humanManager->OnJumpAttack(true);
  bool shown = false;
  // This loop does the work of UntilCreated but also samples the hammer in each frame, since the
  // test must know whether it was visible at any time up to the blow.
  const double hit = [&] {
    const double end = world.GetTime().GameTime() + 1.5;
    while (world.GetTime().GameTime() < end) {
      Step();
      shown = shown || hammer->ActiveSelf();
      if (!weapons::Named(world, "Blast").empty()) return world.GetTime().GameTime();
    }
    return -1.0;
  }();
  ASSERT_GT(hit, 0.0) << "the clip's OnFloorHit";
  EXPECT_TRUE(shown) << "shown before the blow";
  auto* blast = weapons::Named(world, "Blast").front()->GetComponent<game::ExplosionManager>();
  EXPECT_FLOAT_EQ(blast->attackRange, 4.0f) << "whatever the template says";
  // Handles are needed because both effects are destroyed while the test is still watching them.
  engine::Handle<Object> impact = weapons::Named(world, "HammerImpact").front();
  engine::Handle<Object> wave = weapons::Named(world, "HammerShockWave").front();
  EXPECT_LT(engine::Distance(impact->GetTransform().Position(), point), 1e-3f);
  // The wave is pitched 90 degrees about x.
  EXPECT_NEAR(wave->GetTransform().EulerAngles().x, 90.0f, 0.1f);

  // The blast exists already, but its damage is checked one frame later. It takes 50 of the ape's
  // 100 health.
  Step();
  EXPECT_FLOAT_EQ(enemy.fsmSettings.totalHealth, 50.0f);
  EXPECT_FALSE(carFsm.carSettings.IsDrivable) << "knocked out of traffic";
  EXPECT_FALSE(car.GetComponent<engine::NavAgent>()->Enabled());

  RunUntil(hit + 1.0);
  EXPECT_FALSE(hammer->ActiveSelf()) << "hidden again by the clip";
  // The checks at 1.96 s and 2.04 s bracket the 2 s life of the impact effect. The wave must
  // outlast both and be gone by 3.04 s.
  RunUntil(hit + 1.96);
  EXPECT_TRUE(impact);
  RunUntil(hit + 2.04);
  EXPECT_FALSE(impact) << "the impact effect lives 2 s";
  EXPECT_TRUE(wave);
  RunUntil(hit + 3.04);
  EXPECT_FALSE(wave) << "the wave 3 s";
  humanManager->OnJumpAttack(false);
}

TEST_F(HumanWeapons, ASecondBlowWithinThreeSecondsHasTheFirstRoutineRemoveItsEffects) {
  Step();
  // Calling the clip's event directly, without playing the clip, sets the gap between the two
  // blows to exactly the time run between them.
  clown->OnFloorHit();
  engine::Handle<Object> firstImpact = weapons::Named(world, "HammerImpact").front();
  engine::Handle<Object> firstWave = weapons::Named(world, "HammerShockWave").front();
  RunSeconds(1.0);
  clown->OnFloorHit();
  // Two impacts exist now and a search by name could return the first, so the latest is taken from
  // the handler's own field.
  engine::Handle<Object> secondImpact = clown->temp;
  // It is now 2.06 s after the first blow, so the first routine's 2 s removal has run. It took the
  // second impact, only 1.06 s old, and left the first standing.
  RunSeconds(1.06);
  EXPECT_FALSE(secondImpact) << "only the latest effects are remembered";
  EXPECT_TRUE(firstImpact);
  Steps(82, 0.1);  // 10.3 s after the first blow
  EXPECT_FALSE(firstImpact) << "gone at its 10-second destruction";
  EXPECT_TRUE(firstWave) << "the first wave is never removed";
}

TEST_F(HumanWeapons, TheBombThrowCreatesOneGrenadePerSettingAtItsSpawnPoint) {
  Step();
  humanManager->OnBombThrow(true);
  ASSERT_GT(UntilCreated("Grenade", 1.5), 0.0) << "the clip's OnThrowBombTemplate";
  const auto grenades = weapons::Named(world, "Grenade");
  ASSERT_EQ(grenades.size(), 2u);
  ASSERT_EQ(clown->bombThrowSetup.size(), 2u);
  // Grenades and settings are paired by index, which relies on the grenades being created in the
  // order of the settings.
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::Transform& spawn = clown->bombThrowSetup[i].BombSP.Get()->GetTransform();
    EXPECT_LT(engine::Distance(grenades[i]->GetTransform().Position(), spawn.Position()), 1e-3f)
        << clown->bombThrowSetup[i].Name;
    const Vec3 v = grenades[i]->GetComponent<game::GrenadeForceManager>()->rBody->Velocity();
    // A dot product above 0.99 allows about 8 degrees between the velocity and the spawn point's
    // forward.
    EXPECT_GT(glm::dot(engine::Normalized(v), spawn.Forward()), 0.99f)
        << "launched along its spawn point's forward";
  }
  engine::Handle<Object> first = grenades[0];
  // The fuse is bracketed at 2.9 s and 3.1 s after the throw. The further 0.5 s reaches 3.6 s,
  // past the removal due at about 3.5 s.
  RunSeconds(2.9);
  EXPECT_TRUE(weapons::Named(world, "Blast").empty());
  RunSeconds(0.2);
  EXPECT_EQ(weapons::Named(world, "Blast").size(), 2u) << "each goes off on its own";
  RunSeconds(0.5);
  EXPECT_FALSE(first);
  humanManager->OnBombThrow(false);
}

TEST_F(HumanWeapons, ThePistolShowsInHandFiresAndFourBulletsKill) {
  const Vec3 muzzle = Part("Muzzle")->GetTransform().Position();
  // Beyond the ape's awareness radius, so it stays where it stands.
  const Vec3 at{muzzle.x, 0, 15};
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{at}}, at);
  // At 25 per bullet, 100 health makes the fourth bullet the fatal one: 75, 50, 25, 0.
  enemy.fsmSettings.totalHealth = 100.0f;
  Step();
  Object* hand = Part("HandPistol");
  Object* leg = Part("LegPistol");
  EXPECT_FALSE(hand->ActiveSelf());
  EXPECT_TRUE(leg->ActiveSelf());

  humanManager->OnPistolFire(true);
  RunSeconds(0.3);
  EXPECT_TRUE(hand->ActiveSelf()) << "OnGunPickAction";
  EXPECT_FALSE(leg->ActiveSelf());
  RunSeconds(1.5);
  humanManager->OnPistolFire(false);  // the HUD's call 1.8 s after the press
  // There is no step between the call and these checks, so the pistol must change places within
  // OnPistolFire(false) itself.
  EXPECT_FALSE(hand->ActiveSelf()) << "OnGunPutBack";
  EXPECT_TRUE(leg->ActiveSelf());
  EXPECT_FLOAT_EQ(enemy.fsmSettings.totalHealth, 25.0f) << "three bullets of 25";
  EXPECT_EQ(weapons::CountLogged("Collide with : Enemy"), 3);
  EXPECT_NE(enemy.state, State::Die);

  RunSeconds(0.3);
  // The second press starts from the 25 health left by the first, so a single further hit is
  // enough to kill.
  humanManager->OnPistolFire(true);
  RunSeconds(1.0);
  EXPECT_EQ(enemy.state, State::Die) << "the fourth bullet kills";
  humanManager->OnPistolFire(false);
}

// The damage is compared only in the enemy row, as the box targets have no health to read.
struct BulletRow {
  const char* name;
  const char* tag;
  bool enemy;  // an ape from its template; else a box
  float damage;
};

class BulletHits : public weapons::WeaponsScene, public testing::WithParamInterface<BulletRow> {};

TEST_P(BulletHits, OnlyEnemiesTakeDamage) {
  const BulletRow& row = GetParam();
  EnemyFSM* enemy = nullptr;
  if (row.enemy) {
    enemy = &Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 5}}}, {0, 0, 5});
    enemy->fsmSettings.totalHealth = 100.0f;
  } else {
    Object& box = world.CreateObject("Target");
    box.SetTag(row.tag);
    // The box spans y = 0 to 2 with its near face at z = 4.5, so a bullet flying level from a
    // height of 1.2 hits it.
    box.GetTransform().SetPosition({0, 1, 5});
    box.AddComponent<engine::BoxCollider>().SetSize({2, 2, 1});
  }
  Step();
  // The bullet is created directly, without the pistol or its clip. With no rotation it flies
  // along +z towards the target.
  engine::Handle<Object> bullet =
      &world.Instantiate(*world.Templates().Find("PistolBullet"), {0, 1.2f, 0}, engine::kIdentity);
  RunSeconds(0.4);
  EXPECT_EQ(weapons::CountLogged(std::string("Collide with : ") + row.tag), 1);
  // Every target logs its tag once, but only those that are not enemies add this second line.
  EXPECT_EQ(weapons::CountLogged("collide with else"), row.enemy ? 0 : 1);
  if (enemy != nullptr) {
    EXPECT_FLOAT_EQ(enemy->fsmSettings.totalHealth, 100.0f - row.damage);
  }
  EXPECT_FALSE(bullet) << "a spent bullet removes itself";
}

INSTANTIATE_TEST_SUITE_P(Targets, BulletHits,
                         testing::Values(BulletRow{"Enemy", "Enemy", true, 25},
                                         BulletRow{"Car", "Car", false, 0},
                                         BulletRow{"Wall", "Building", false, 0}),
                         test::RowName<BulletRow>);

}  // namespace
