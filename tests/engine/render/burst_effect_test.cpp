// Burst effects are closed-form in game time: they play out, stand still while paused, and can
// remove their object when done.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/burst_effect.h"
#include "support/world_fixture.h"

namespace {

using engine::BurstEffect;
using engine::BurstSprite;
using engine::BurstStyle;

// Samples burst effects at chosen ages and also runs one in a stepped world. MakeBurst places an
// object at (5, 0, 0) with ten pieces and a life of 0.5 s, and At collects the sprites for an age
// without advancing time. The last test instead lets the world's clock drive the burst.
class BurstEffectTest : public test::WorldTest {
 protected:
  BurstEffect& MakeBurst(BurstStyle style) {
    engine::Object& object = world.CreateObject("Burst");
    object.GetTransform().SetPosition(engine::Vec3(5.0f, 0.0f, 0.0f));
    auto& burst = object.AddComponent<BurstEffect>();
    burst.style = style;
    burst.count = 10;
    burst.lifetime = 0.5f;
    return burst;
  }
  static std::vector<BurstSprite> At(const BurstEffect& burst, float age) {
    std::vector<BurstSprite> out;
    burst.Sample(age, out);
    return out;
  }
};

TEST_F(BurstEffectTest, SparksFlyOutFromTheObjectAndPlayOut) {
  BurstEffect& burst = MakeBurst(BurstStyle::Sparks);
  const auto start = At(burst, 0.0f);
  ASSERT_EQ(start.size(), 10u);
  for (const BurstSprite& s : start)
    EXPECT_NEAR(glm::distance(s.position, engine::Vec3(5, 0, 0)), 0.0f, 1e-5f);
  float spread = 0.0f;
  for (const BurstSprite& s : At(burst, 0.2f))
    spread += glm::distance(s.position, engine::Vec3(5, 0, 0));
  EXPECT_GT(spread / 10.0f, 0.3f) << "they move out at about their speed";
  // Just past the 0.5 s lifetime nothing is drawn any more.
  EXPECT_TRUE(At(burst, 0.51f).empty());
  EXPECT_EQ(At(burst, 0.2f)[3].position, At(burst, 0.2f)[3].position)
      << "the same age, the same place";
}

TEST_F(BurstEffectTest, ShockWaveAndCrackLieOnTheGround) {
  const auto ring = At(MakeBurst(BurstStyle::ShockWave), 0.25f);
  // A shock wave is a single ring whatever the count, while cracks give one sprite for each of the
  // ten.
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_TRUE(ring[0].ground);
  EXPECT_NEAR(ring[0].size, 2.0f * 4.0f * 0.25f, 1e-4f) << "diameter 2 * speed * age";
  const auto cracks = At(MakeBurst(BurstStyle::Crack), 0.25f);
  EXPECT_EQ(cracks.size(), 10u);
  for (const BurstSprite& crack : cracks)
    EXPECT_TRUE(crack.ground);
}

TEST_F(BurstEffectTest, PlaysInGameTimeAndCanDestroyItsObject) {
  BurstEffect& burst = MakeBurst(BurstStyle::Dust);
  burst.destroyWhenDone = true;
  // The handle turns empty when the object is destroyed. The burst reference dangles from then on,
  // so the last check may use only the handle.
  engine::Handle<engine::Object> object(&burst.GetObject());
  world.GetTime().SetTimeScale(0.0f);
  Steps(50);
  EXPECT_TRUE(burst.IsPlaying()) << "paused: no game time passes";
  world.GetTime().SetTimeScale(1.0f);
  // A step is 0.02 s, so 20 steps make 0.4 s and the 10 after them reach 0.6 s, past the lifetime.
  Steps(20);
  EXPECT_TRUE(object) << "0.4 s of 0.5";
  Steps(10);
  EXPECT_FALSE(object) << "played out and destroyed";
}

}  // namespace
