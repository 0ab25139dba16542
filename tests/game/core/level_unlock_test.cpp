/*
 * Runs table rows of stored settings through level unlocking, the level screen's lock overlays and
 * the reading of an on/off setting. Each row writes the values it has into the fixture's fresh
 * store, makes the call or activates the screen, then compares the store, the overlays or the
 * result. An empty optional means the key is not written, so absent keys are tested apart from
 * stored zeros. RowName turns each row's name into the name of its test instance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "game/core/level_lock_unlock_manager.h"
#include "game/core/settings_keys.h"
#include "game/game_world.h"

namespace gametest {
namespace {

using game::LevelLockUnlockManager;
using game::SettingsKeys;

struct UnlockRow {
  const char* name;
  std::optional<int> mission;
  std::optional<int> m1Level;
  std::optional<int> m2Level;
  std::optional<int> unlockedBefore;
  std::optional<int> unlockedAfter;  // nullopt: the key is still absent
};

class SetLevelUnlockTest : public GameWorld, public ::testing::WithParamInterface<UnlockRow> {};

TEST_P(SetLevelUnlockTest, RaisesTheCountOnlyWhenTheWonLevelWasUnlocked) {
  const UnlockRow& row = GetParam();
  if (row.mission) store.SetInt(SettingsKeys::MISSION, *row.mission);
  if (row.m1Level) store.SetInt(SettingsKeys::M1_LEVEL, *row.m1Level);
  if (row.m2Level) store.SetInt(SettingsKeys::M2_LEVEL, *row.m2Level);
  if (row.unlockedBefore) store.SetInt(SettingsKeys::UnLocked, *row.unlockedBefore);

  LevelLockUnlockManager::SetLevelUnlock(store);

  // Presence is asserted first: reading an absent key gives only a default, which could not show
  // that nothing was written.
  ASSERT_EQ(store.HasKey(SettingsKeys::UnLocked), row.unlockedAfter.has_value());
  if (row.unlockedAfter) {
    EXPECT_EQ(store.GetInt(SettingsKeys::UnLocked), *row.unlockedAfter);
  }
}

// The count rises by one when the level is at most the count: level 3 with count 3 gives 4, level
// 5 with count 4 stays at 4. An absent level reads as 1 for mission 1 and as 6 for mission 2, so
// there count 6 becomes 7 and count 5 stays. An absent count compares as 0 but is raised from 1:
// level 1 writes nothing, while level 0 passes and stores 2. INT_MAX must stay, since adding one
// would overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, SetLevelUnlockTest,
    ::testing::Values(UnlockRow{"WinHighestUnlocked", 1, 3, {}, 3, 4},
                      UnlockRow{"WinEarlierLevelStillRaises", 1, 1, {}, 4, 5},
                      UnlockRow{"WinLockedLevelChangesNothing", 1, 5, {}, 4, 4},
                      UnlockRow{"MissionAbsent", {}, 1, 6, 3, 3},
                      UnlockRow{"MissionNeitherOneNorTwo", 3, 1, 6, 3, 3},
                      UnlockRow{"MissionZero", 0, 1, 6, 3, 3},
                      UnlockRow{"MissionTwoUsesItsOwnKey", 2, 1, 7, 7, 8},
                      UnlockRow{"MissionTwoLevelAbsentReadsSix", 2, {}, {}, 6, 7},
                      UnlockRow{"MissionTwoLevelAbsentAboveCount", 2, {}, {}, 5, 5},
                      UnlockRow{"MissionOneLevelAbsentReadsOne", 1, {}, {}, 1, 2},
                      UnlockRow{"CountAbsentComparesAsZero", 1, 1, {}, {}, {}},
                      UnlockRow{"StoredLevelZeroWithCountAbsentRaisesFromOne", 1, 0, {}, {}, 2},
                      UnlockRow{"CountAtTheLargestIntStaysThere", 1, 3, {}, INT_MAX, INT_MAX},
                      UnlockRow{"SmallestStoredLevelRaises", 1, INT_MIN, {}, 2, 3}),
    RowName{});

struct LockRow {
  const char* name;
  std::optional<int> unlocked;
  std::vector<bool> activeAfter;  // per overlay entry, 4 entries (levels 2..5)
  int storedAfter;
};

class LockDisplayTest : public GameWorld, public ::testing::WithParamInterface<LockRow> {};

TEST_P(LockDisplayTest, HidesTheOverlaysOfUnlockedLevelsAtCreation) {
  const LockRow& row = GetParam();
  if (row.unlocked) store.SetInt(SettingsKeys::UnLocked, *row.unlocked);

  engine::Object& screen = world.CreateObject("LevelScreen");
  // The screen stays inactive while its list is filled; activated earlier, the component would
  // start with no entries to hide.
  screen.SetActive(false);
  auto& locks = screen.AddComponent<LevelLockUnlockManager>();
  std::vector<engine::Object*> overlays;
  for (int k = 0; k < 4; ++k) {
    engine::Object& overlay = world.CreateObject("Lock" + std::to_string(k + 2), &screen);
    overlays.push_back(&overlay);
    // Entry k stands for level k + 2 and names its overlay by text only, so the component has to
    // find the object itself.
    locks._levelLockInfo.push_back(
        {"Level" + std::to_string(k + 2), {"Lock" + std::to_string(k + 2), {}}});
  }
  // No frame runs after this, so the overlays must already be hidden when activation returns.
  screen.SetActive(true);

  for (std::size_t k = 0; k < overlays.size(); ++k) {
    EXPECT_EQ(overlays[k]->ActiveSelf(), row.activeAfter[k]) << "overlay entry " << k;
  }
  // The default of -1 appears in no row, so a key that was never created fails the comparison.
  EXPECT_EQ(store.GetInt(SettingsKeys::UnLocked, -1), row.storedAfter);
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());
}

// An overlay is hidden when its level is at most the count: with 3, levels 2 and 3 are hidden and
// 4 and 5 stay. Counts of 9 and INT_MAX go past the four entries and must not run off the list.
INSTANTIATE_TEST_SUITE_P(
    Table, LockDisplayTest,
    ::testing::Values(LockRow{"FreshInstallCreatesOne", {}, {true, true, true, true}, 1},
                      LockRow{"ZeroHidesNothing", 0, {true, true, true, true}, 0},
                      LockRow{"ThreeHidesLevelsTwoAndThree", 3, {false, false, true, true}, 3},
                      LockRow{"BeyondTheListHidesAll", 9, {false, false, false, false}, 9},
                      LockRow{"LargestIntHidesAll", INT_MAX, {false, false, false, false}, INT_MAX},
                      LockRow{
                          "SmallestIntHidesNothing", INT_MIN, {true, true, true, true}, INT_MIN}),
    RowName{});

struct SwitchRow {
  const char* name;
  std::optional<const char*> stored;
  bool on;
  bool warns;
};

class SwitchTest : public GameWorld, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(SwitchTest, ReadsBooleanTextWithoutRegardToCase) {
  const SwitchRow& row = GetParam();
  if (row.stored) store.SetString(SettingsKeys::SOUND_VOL, *row.stored);
  EXPECT_EQ(game::ReadSwitch(store, SettingsKeys::SOUND_VOL), row.on);
  EXPECT_EQ(!Warnings().empty(), row.warns);
}

// Absent text and unreadable text both read as on, but only the unreadable one warns.
INSTANTIATE_TEST_SUITE_P(Table, SwitchTest,
                         ::testing::Values(SwitchRow{"AbsentReadsOn", {}, true, false},
                                           SwitchRow{"AsWrittenTrue", "True", true, false},
                                           SwitchRow{"AsWrittenFalse", "False", false, false},
                                           SwitchRow{"LowerFalse", "false", false, false},
                                           SwitchRow{"UpperTrue", "TRUE", true, false},
                                           SwitchRow{"NotABooleanReadsOn", "maybe", true, true}),
                         RowName{});

}  // namespace
}  // namespace gametest
