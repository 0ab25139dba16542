/*
 * Pushes rising integers well past the list's limit and checks that what remains is an unbroken
 * run of the newest ones, bounded in size, with the dropped ones still counted until a clear.
 */
#include "engine/platform/event_list.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EventList, KeepsTheLatestAndCountsWhatItDrops) {
  EventList<int> list;
  constexpr int kPushed = 10 * static_cast<int>(EventList<int>::kKept) + 7;
  for (int i = 0; i < kPushed; ++i) {
    list.Push(i);
    ASSERT_LE(list.Items().size(), 2 * EventList<int>::kKept);
  }
  ASSERT_GE(list.Items().size(), EventList<int>::kKept);
  EXPECT_EQ(list.Total(), static_cast<std::size_t>(kPushed));
  EXPECT_EQ(list.Dropped() + list.Items().size(), static_cast<std::size_t>(kPushed));
  EXPECT_EQ(list.Items().back(), kPushed - 1);
  // Each value equals its own push index, so the oldest one left equals the number dropped before
  // it.
  EXPECT_EQ(list.Items().front(), static_cast<int>(list.Dropped()));
  list.Clear();
  EXPECT_TRUE(list.Items().empty());
  EXPECT_EQ(list.Total(), 0u);
}

}  // namespace
}  // namespace engine
