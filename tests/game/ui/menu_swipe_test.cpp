/*
 * Feeds a press, a move and a release to two swipe components and checks how far each moves its
 * level list. One list has a UiRect and must move by its anchored position, the other is a plain
 * object and must move by its transform. The step depends on the direction and the scaled frame
 * time, not on the length of the swipe.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/ui_rect.h"
#include "game/game_world.h"
#include "game/ui/swipe_manager.h"

namespace gametest {
namespace {

struct SwipeRow {
  std::string name;
  engine::Vec2 press;
  engine::Vec2 release;
  float timeScale;
  // The sign comes from comparing x alone: 600 to 200 gives +4, and so does 401 to 400 despite a
  // long vertical move. Equal x falls on the minus side. At time scale 0 the frame time is 0, and
  // so is the step.
  float expectedStep;  // along x, after one 0.02 s frame
};

class MenuSwipe : public GameWorld, public ::testing::WithParamInterface<SwipeRow> {
 protected:
  MenuSwipe() : input(world.AddSystem<engine::InputSystem>()) {}

  // A press at `press` and a release at `release`, each seen by its own frame.
  void Swipe(const SwipeRow& row) {
    world.GetTime().SetTimeScale(row.timeScale);
    input.FeedPointer(row.press.x, row.press.y, true);
    Step();
    // The pointer arrives while still held, so the release frame brings no movement of its own.
    input.FeedPointer(row.release.x, row.release.y, true);
    Step();
    input.FeedPointer(row.release.x, row.release.y, false);
    Step();
  }

  // The component sits on an object of its own and moves the list through this reference.
  game::ui::SwipeManager& AddSwipe(engine::Object& levelUi) {
    auto& swipe = world.CreateObject("Menu").AddComponent<game::ui::SwipeManager>();
    swipe.levelUi.path = levelUi.Name();
    swipe.levelUi.object = &levelUi;
    return swipe;
  }

  engine::InputSystem& input;
};

TEST_P(MenuSwipe, StepsTheLevelListOncePerReleaseByTheFrameTime) {
  const SwipeRow& row = GetParam();
  engine::Object& list = world.CreateObject("Levels");
  auto& rect = list.AddComponent<engine::UiRect>();
  rect.anchoredPosition = {30.0f, 5.0f};
  engine::Object& plain = world.CreateObject("Plain");
  plain.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  auto& onRect = AddSwipe(list);
  // Both components see the same pointer, so one swipe tests both kinds of target.
  AddSwipe(plain);

  Swipe(row);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 30.0f + row.expectedStep);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 5.0f) << "only x moves";
  const engine::Vec3 p = plain.GetTransform().Position();
  EXPECT_FLOAT_EQ(p.x, 1.0f + row.expectedStep);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
  // Holds for the paused row too: the positions are recorded even when nothing moves.
  EXPECT_FLOAT_EQ(onRect.firstPressPos.x, row.press.x);
  EXPECT_FLOAT_EQ(onRect.currentPressPos.x, row.release.x);

  Steps(5);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 30.0f + row.expectedStep)
      << "one step per release, no animation afterwards";
}

// 200 units times the 0.02 s frame.
INSTANTIATE_TEST_SUITE_P(
    Directions, MenuSwipe,
    ::testing::Values(SwipeRow{"MovedLeftStepsPlus", {600, 300}, {200, 300}, 1.0f, 4.0f},
                      SwipeRow{"MovedRightStepsMinus", {200, 300}, {600, 300}, 1.0f, -4.0f},
                      SwipeRow{"TapCountsAsRight", {400, 300}, {400, 300}, 1.0f, -4.0f},
                      SwipeRow{"VerticalIsIgnored", {401, 100}, {400, 600}, 1.0f, 4.0f},
                      SwipeRow{"PausedDoesNotMove", {600, 300}, {200, 300}, 0.0f, 0.0f}),
    RowName{});

}  // namespace
}  // namespace gametest
