/*
 * Stores an unlock count, builds the menu and checks that both level lists open exactly the levels
 * up to that count. The levels share one numbering, 1 to 5 in the first list and 6 to 10 in the
 * second, so a single stored number decides both. Two further tests check the numbered buttons in
 * each list and the size and position of the menu's controls on three screen shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "game/core/settings_keys.h"
#include "menu_scene.h"

namespace gametest {
namespace {

using game::SettingsKeys;

// One stored count and the result it must give. expectedCount is both the value found in the store
// afterwards and the highest open level, so 14 opens all ten.
struct LockRow {
  std::string name;
  int unlocked;  // 0: absent
  int expectedCount;
};

class MenuLocks : public MenuScene, public ::testing::WithParamInterface<LockRow> {
 protected:
  // The lookup also has to find inactive overlays, since an unlocked level keeps its overlay
  // object switched off. A missing overlay fails the test and reads as unlocked.
  bool Locked(int level) {
    engine::Object* overlay = world.FindByName("Lock" + std::to_string(level), true);
    EXPECT_NE(overlay, nullptr) << "level " << level;
    return overlay != nullptr && overlay->ActiveSelf();
  }
};

TEST_P(MenuLocks, BothListsHideTheOverlaysOfTheUnlockedLevelsInTheSharedNumbering) {
  const LockRow& row = GetParam();
  if (row.unlocked > 0) store.SetInt(SettingsKeys::UnLocked, row.unlocked);
  Build();
  // A locked level's overlay lies over its button: a finger (or the pad's focus) cannot reach it.
  auto reachable = [&](const std::string& button) {
    return ui.FindReachableByName(button) != nullptr;
  };
  Click("OnPlayClick");
  Click("OnMission1_Clicked");
  for (int level = 1; level <= 5; ++level) {
    // With a count of 3, levels 1 to 3 are reachable and 4 and 5 are not; the second list is then
    // closed throughout.
    EXPECT_EQ(reachable("LoadLevelM1:" + std::to_string(level)), level <= row.expectedCount)
        << "level " << level;
  }
  Click("OnBackClick");
  Click("OnMission2_Clicked");
  for (int level = 6; level <= 10; ++level) {
    EXPECT_EQ(reachable("OnLoadLevelM2:" + std::to_string(level)), level <= row.expectedCount)
        << "level " << level;
  }
  // A fresh store must end up holding 1, while 14 is kept as it is and not cut down to 10.
  EXPECT_EQ(store.GetInt(SettingsKeys::UnLocked), row.expectedCount);
  EXPECT_EQ(world.FindByName("Lock1", true), nullptr) << "level 1 has no lock";
  for (int level = 2; level <= 10; ++level) {
    EXPECT_EQ(Locked(level), level > row.expectedCount) << "level " << level;
  }
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(UnlockCounts, MenuLocks,
                         ::testing::Values(LockRow{"FreshInstallCreatesOne", 0, 1},
                                           LockRow{"One", 1, 1}, LockRow{"Three", 3, 3},
                                           LockRow{"FirstOfMission2", 6, 6},
                                           LockRow{"AllTen", 10, 10},
                                           LockRow{"BeyondTheLists", 14, 14}),
                         RowName{});

TEST_F(MenuScene, TheLevelListsCarryFiveNumberedLevelsEach) {
  Build();
  for (int level = 1; level <= 5; ++level) {
    EXPECT_NE(menu->Menu(3)->Find("Levels/LoadLevelM1:" + std::to_string(level)), nullptr);
  }
  for (int level = 6; level <= 10; ++level) {
    EXPECT_NE(menu->Menu(4)->Find("Levels/OnLoadLevelM2:" + std::to_string(level)), nullptr);
  }
}

TEST_F(MenuScene, EveryButtonAndSwitchIsOnScreenAndTallEnoughToTouch) {
  Build();
  struct Screen {
    int width, height;
  };
  // 720p, a wide phone, and phones held upright: the 1280x720 layout is fitted to each.
  for (const Screen screen : {Screen{1280, 720}, Screen{2400, 1080}, Screen{720, 1280}}) {
    ui.SetScreenSize(screen.width, screen.height);
    // The smaller ratio wins: 720x1280 gives min(0.5625, 1.78), so the 48 unit minimum becomes 27
    // pixels; 2400x1080 gives 1.5 and 72 pixels.
    const float fit = std::min(static_cast<float>(screen.width) / 1280.0f,
                               static_cast<float>(screen.height) / 720.0f);
    for (auto* element : root->GetComponentsInChildren<engine::UiSelectable>(true)) {
      const engine::UiScreenRect r = ui.ScreenRectOf(element->GetObject());
      const std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                               " " + element->GetObject().Name();
      EXPECT_GE(r.height, 48.0f * fit - 0.01f) << name;
      EXPECT_GE(r.x, 0.0f) << name;
      EXPECT_GE(r.y, 0.0f) << name;
      EXPECT_LE(r.x + r.width, static_cast<float>(screen.width)) << name;
      EXPECT_LE(r.y + r.height, static_cast<float>(screen.height)) << name;
    }
  }
}

}  // namespace
}  // namespace gametest
