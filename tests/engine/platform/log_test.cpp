/*
 * Checks the log's in-process capture: lines stay in order with their level, warnings can be read
 * on their own, and the oldest lines go first once the limit is reached. The capture and the quiet
 * flag belong to the whole process, so the fixture resets both around each test.
 */
#include "engine/platform/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::ClearCapture();
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    Log::ClearCapture();
  }
};

TEST_F(LogTest, CaptureKeepsLinesInOrderWithTheirLevel) {
  Log::Info("loaded ", 3, " levels");
  // Arguments are joined with nothing between them; the space before 2.5 is the ' ' argument.
  Log::Warning("missing ", "sound", ' ', 2.5);
  Log::Info("done");

  const std::vector<LogLine> lines = Log::Captured();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "loaded 3 levels");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "missing sound 2.5");
  EXPECT_EQ(lines[2].level, LogLevel::Info);
  EXPECT_THAT(Log::CapturedWarnings(), ElementsAre("missing sound 2.5"));

  Log::ClearCapture();
  EXPECT_THAT(Log::Captured(), IsEmpty());
  EXPECT_THAT(Log::CapturedWarnings(), IsEmpty());
}

TEST_F(LogTest, CaptureDropsTheOldestLinesBeyondItsLimit) {
  Log::Warning("first");
  // Together with the warning this makes kCaptureLimit + 1 lines, so exactly one, the warning, is
  // pushed out.
  for (std::size_t i = 1; i <= Log::kCaptureLimit; ++i)
    Log::Info("line ", i);

  const std::vector<LogLine> lines = Log::Captured();
  ASSERT_EQ(lines.size(), Log::kCaptureLimit);
  EXPECT_EQ(lines.front().text, "line 1");
  EXPECT_EQ(lines.back().text, "line " + std::to_string(Log::kCaptureLimit));
  EXPECT_THAT(Log::CapturedWarnings(), IsEmpty());
}

}  // namespace
}  // namespace engine
