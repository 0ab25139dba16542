// A figure's blob shadow marks the spot below it while it flies or swings at the heights heroes
// reach, shrinking and fading as it rises, and is gone beyond the reach.

#include <gtest/gtest.h>

#include "engine/render/blob_shadow.h"

namespace {

using engine::BlobShadowFor;

TEST(BlobShadow, ShrinksAndFadesWithHeightButStaysReadable) {
  struct Case {
    float height;
    float minAlpha, maxAlpha;
  };
  // On the ground, a robot at 7 m, a rope hero at 9 m, a high swing, the reach and beyond.
  const Case cases[] = {{0.0f, 0.5f, 0.5f},   {7.0f, 0.4f, 0.5f},  {9.0f, 0.35f, 0.45f},
                        {20.0f, 0.2f, 0.35f}, {30.0f, 0.0f, 0.0f}, {45.0f, 0.0f, 0.0f}};
  float lastAlpha = 1.0f;
  float lastSize = 10.0f;
  for (const Case& c : cases) {
    const auto look = BlobShadowFor(c.height, 1.8f, 1.0f);
    EXPECT_GE(look.alpha, c.minAlpha) << c.height << " m";
    EXPECT_LE(look.alpha, c.maxAlpha) << c.height << " m";
    EXPECT_LE(look.alpha, lastAlpha) << c.height << " m";
    EXPECT_LE(look.halfSize, lastSize) << c.height << " m";
    if (look.alpha > 0.0f) {
      EXPECT_GE(look.halfSize, 0.5f * 0.32f * 1.8f) << c.height << " m";
    }
    lastAlpha = look.alpha;
    lastSize = look.halfSize;
  }
}

TEST(BlobShadow, ScalesWithTheFigureAndTakesNoNegativeHeight) {
  const auto human = BlobShadowFor(0.0f, 1.8f, 1.0f);
  const auto monster = BlobShadowFor(0.0f, 3.6f, 1.6f);
  EXPECT_GT(monster.halfSize, 3.0f * human.halfSize);
  // Feet a little below the ground it stands on (a step, the contact): as on the ground.
  const auto sunk = BlobShadowFor(-0.2f, 1.8f, 1.0f);
  EXPECT_FLOAT_EQ(sunk.alpha, human.alpha);
  EXPECT_FLOAT_EQ(sunk.halfSize, human.halfSize);
}

}  // namespace
