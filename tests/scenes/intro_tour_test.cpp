// A level's intro tour is what the screen shows while it runs; afterwards the player's camera.

#include <utility>

#include "engine/render/camera.h"
#include "scene_world.h"

namespace {

using IntroTour = scenetest::SceneWorld;

TEST_F(IntroTour, IsDrawnOverThePlayersCameraUntilItEnds) {
  Load(1, 1);  // a tour of 2.5 + 2 + 1.5 seconds
  const engine::Camera* drawn = engine::Camera::Drawn(world);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->GetObject().Name(), "IntroCamera");
  EXPECT_EQ(engine::Camera::Main(world)->GetObject().Name(), "Main Camera")
      << "the player's camera still takes the rays";
  Seconds(6.5);
  drawn = engine::Camera::Drawn(world);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->GetObject().Name(), "Main Camera");
}

TEST_F(IntroTour, ALevelWithoutATourShowsThePlayersCameraAtOnce) {
  for (const auto& [mission, level] : {std::pair{1, 2}, std::pair{1, 4}, std::pair{2, 7}}) {
    Load(mission, level);
    const engine::Camera* drawn = engine::Camera::Drawn(world);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetObject().Name(), "Main Camera") << "level " << level;
  }
}

}  // namespace
