// Car detectors: which ray stops the car for which tag and how far each looks, and the resume
// timer that lets the car drive on five seconds after the first frame of a sighting.

#include <gtest/gtest.h>

#include "game/npc/city_life/city_life_scene.h"

namespace {

using engine::Vec3;
using game::CarFSM;
using game::CarState;

// The template's eyes stand 2.35 units ahead of the pivot, the outer side ones 1.0 off the middle
// (the car's edges); the rays are 4 units long (the centre one doubled to 8).
constexpr float kEyeZ = 2.35f;
constexpr float kLeftX = -1.0f;
constexpr float kRightX = 1.0f;

struct SightRow {
  const char* name;
  const char* tag;
  float x;      // which ray the (narrow) obstacle stands in front of
  float ahead;  // from the eyes to the obstacle's near face
  bool stops;
};

class DetectorSighting : public test::CityLifeScene,
                         public testing::WithParamInterface<SightRow> {};
using DetectorSightingAcross = test::CityLifeScene;

TEST_P(DetectorSighting, StopsTheCarOnlyForItsTags) {
  const SightRow& row = GetParam();
  engine::Object& route = Route({{0, 0, 0}, {0, 0, 30}});
  // A long starting wait: the car stands while its detectors already look.
  CarFSM& car = Car({0, 0, 0}, &route, 1, CarState::PATROL, 100.0f);
  Obstacle(row.tag, {row.x, 0, kEyeZ + row.ahead + 0.25f}, 0.3f);
  Steps(2);
  EXPECT_EQ(car.carSettings.currentState, row.stops ? CarState::STOP : CarState::PATROL);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DetectorSighting,
    testing::Values(SightRow{"CentreStopsForPlayer", "Player", 0, 3, true},
                    SightRow{"CentreStopsForEnemy", "Enemy", 0, 3, true},
                    SightRow{"CentreStopsForCar", "Car", 0, 3, true},
                    SightRow{"CentreStopsForRoadBlockA", "RoadBlockA", 0, 3, true},
                    SightRow{"CentreStopsForRoadBlockB", "RoadBlockB", 0, 3, true},
                    SightRow{"CentreStopsForConcreteBlock", "ConcreteBlock", 0, 3, true},
                    SightRow{"CentreIgnoresBuilding", "Building", 0, 3, false},
                    SightRow{"CentreIgnoresUntagged", "Untagged", 0, 3, false},
                    SightRow{"CentreSeesTwiceAsFar", "Car", 0, 7.5f, true},
                    SightRow{"CentreSeesNoFurther", "Player", 0, 8.5f, false},
                    SightRow{"LeftStopsForPlayer", "Player", kLeftX, 3, true},
                    SightRow{"RightStopsForEnemy", "Enemy", kRightX, 3, true},
                    SightRow{"LeftIgnoresCar", "Car", kLeftX, 3, false},
                    SightRow{"RightIgnoresRoadBlockA", "RoadBlockA", kRightX, 3, false},
                    SightRow{"LeftIgnoresRoadBlockB", "RoadBlockB", kLeftX, 3, false},
                    SightRow{"RightIgnoresConcreteBlock", "ConcreteBlock", kRightX, 3, false},
                    SightRow{"SideRayIsNotDoubled", "Player", kLeftX, 7.5f, false}),
    test::RowName<SightRow>);

struct ResumeRow {
  const char* name;
  double stays;        // seconds the player stands in front after the first sighting
  double standsUntil;  // the car stands until this long after the first sighting
};

class DetectorResume : public test::CityLifeScene, public testing::WithParamInterface<ResumeRow> {};

TEST_P(DetectorResume, DrivesOnFiveSecondsAfterTheFirstSightingOnceTheWayIsClear) {
  const ResumeRow& row = GetParam();
  engine::Object& route = Route({{0, 0, -30}, {0, 0, 35}});
  CarFSM& car = Car({0, 0, -30}, &route, 1, CarState::PATROL);
  RunSeconds(1);
  ASSERT_EQ(SpinningWheels(car), 4);

  const engine::Transform& t = car.GetTransform();
  engine::Object& player = Player(t.Position() + t.Forward() * (kEyeZ + 6.0f));
  int frames = 0;
  while (car.carSettings.currentState != CarState::STOP && frames++ < 100)
    Step();
  ASSERT_EQ(car.carSettings.currentState, CarState::STOP) << "the player was seen";
  const double seen = world.GetTime().GameTime();

  auto runUntil = [&](double since, bool expectStanding) {
    while (world.GetTime().GameTime() < seen + since - 1e-9) {
      Step();
      if (world.GetTime().GameTime() >= seen + row.stays - 1e-9) {
        player.GetTransform().SetPosition({30, 0, 30});  // out of the way
      }
      if (expectStanding) {
        ASSERT_EQ(SpinningWheels(car), 0) << "at " << world.GetTime().GameTime() - seen << " s";
      }
    }
  };
  runUntil(row.standsUntil - 0.1, true);
  runUntil(row.standsUntil + 0.1, false);
  EXPECT_EQ(SpinningWheels(car), 4) << "driving again";
  EXPECT_EQ(car.carSettings.currentState, CarState::PATROL);
  const float z = t.Position().z;
  RunSeconds(1);
  EXPECT_GT(t.Position().z, z + 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, DetectorResume,
                         testing::Values(
                             // Gone within the five seconds: the first timer lets it go.
                             ResumeRow{"LeavesWithinFiveSeconds", 1.0, 5.0},
                             // Still there when the first timers fire: every frame stops it again,
                             // and the next timer due lets it go once the way is clear.
                             ResumeRow{"StaysLonger", 6.5, 6.5}),
                         test::RowName<ResumeRow>);

}  // namespace

namespace {

// The rays cover the car's width: a hero-sized person (0.7 wide) standing anywhere in front of
// it, up to overlapping its side by a few centimetres (1.3 off the middle), stops it.
TEST_F(DetectorSightingAcross, APersonAnywhereAcrossTheCarsWidthStopsIt) {
  for (const float x : {-1.3f, -1.0f, -0.75f, -0.45f, -0.2f, 0.0f, 0.25f, 0.6f, 0.9f, 1.3f}) {
    SCOPED_TRACE(x);
    engine::Object& route = Route({{0, 0, 0}, {0, 0, 30}});
    CarFSM& car = Car({0, 0, 0}, &route, 1, CarState::PATROL, 100.0f);
    engine::Object& person = Player({x, 0, kEyeZ + 2.0f});
    person.GetComponent<engine::CapsuleCollider>()->SetRadius(0.35f);
    Steps(2);
    EXPECT_EQ(car.carSettings.currentState, CarState::STOP);
    world.Destroy(person);
    world.Destroy(car.GetObject());
    world.Destroy(route);
    Step();
  }
}

}  // namespace
