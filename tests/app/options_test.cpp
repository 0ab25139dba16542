// The command line and the script format: what is accepted, and the messages for what is not.

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script.h"

namespace {

// Mixes plain flags with options that take a value, to show that neither swallows its neighbour.
// --seconds is absent because it cannot be combined with --frames. Most results are optionals,
// read with `*`, while `headless` and `autoplay` are plain bools.
TEST(OptionsTest, AcceptsEveryOption) {
  std::string error;
  auto o = app::ParseOptions(
      {"--headless", "--scene",        "Gameplay",   "--mission",     "2",       "--level",
       "7",          "--settings-dir", "/tmp/x",     "--seed",        "42",      "--frame-time",
       "0.02",       "--frames",       "10",         "--script",      "s.txt",   "--report",
       "r.json",     "--autoplay",     "--windowed", "--window-size", "720x1280"},
      error);
  // Asserted, not expected: the lines below dereference `o`.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->scene, "Gameplay");
  EXPECT_EQ(*o->mission, 2);
  EXPECT_EQ(*o->level, 7);
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_DOUBLE_EQ(*o->frameTime, 0.02);
  EXPECT_EQ(*o->frames, 10);
  EXPECT_EQ(*o->reportFile, "r.json");
  // --windowed is stored as fullscreen set to false, which differs from leaving the choice unset.
  EXPECT_FALSE(*o->fullscreen);
  EXPECT_EQ(*o->windowWidth, 720);
  EXPECT_EQ(*o->windowHeight, 1280);
  EXPECT_TRUE(o->autoplay);
}

// Each row must be refused, and its text must occur somewhere in the error, so wording around it
// can change freely. Some rows are well formed but out of range: 10x10 parses as a size yet is
// refused, and level 6 exists but belongs to mission 2, not 1.
TEST(OptionsTest, RefusesBadCommandLinesWithAMessageNamingTheProblem) {
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  const Row rows[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "abc"}, "--seconds needs seconds"},
      {{"--seconds", "-1"}, "--seconds needs seconds"},
      {{"--frames", "1.5"}, "--frames needs a whole number"},
      {{"--frame-time", "0"}, "--frame-time needs seconds above 0"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--mission", "1"}, "--mission and --level go together"},
      {{"--mission", "3", "--level", "1"}, "--mission is 1 or 2"},
      {{"--mission", "2", "--level", "2"}, "--level of mission 2 is 6 to 10"},
      {{"--mission", "1", "--level", "6"}, "--level of mission 1 is 1 to 5"},
      {{"--seconds", "1", "--frames", "2"}, "not both"},
      {{"--scene", ""}, "--scene needs"},
      {{"--window-size", "800"}, "--window-size needs WIDTHxHEIGHT"},
      {{"--window-size", "10x10"}, "--window-size needs WIDTHxHEIGHT"},
  };
  for (const Row& row : rows) {
    // A new string for each row, so a message left by an earlier row cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(app::ParseOptions(row.args, error)) << row.message;
    EXPECT_NE(error.find(row.message), std::string::npos) << "got: " << error;
  }
}

// Eight lines give six actions, because the comment line and the blank one produce none. The axis
// action is written first but due at 2, so it sorts behind the two due at 1.5.
TEST(ScriptTest, ParsesActionsInTimeOrder) {
  std::string error;
  auto script = app::ParseScript(
      "# warm-up\n"
      "at 2 axis PlayerControl 0 1\n"
      "\n"
      "at 1.5 press OnPunch_Clicked   # punch\n"
      "at 1.5 release OnPunch_Clicked\n"
      "at 3 key G\n"
      "at 4 tap 640 360\n"
      "at 5 report mid.json\n",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 6u);
  using K = engine::ScriptAction::Kind;
  const auto& s = *script;
  EXPECT_EQ(s[0].action.kind, K::Press);
  EXPECT_EQ(s[0].action.name, "OnPunch_Clicked");
  EXPECT_EQ(s[0].line, 4);
  // Press and release share the time 1.5, so the sort has to be stable; swapped, the button would
  // be released before it was pressed.
  EXPECT_EQ(s[1].action.kind, K::Release) << "equal times keep their order";
  EXPECT_EQ(s[2].action.kind, K::Axis);
  EXPECT_FLOAT_EQ(s[2].action.y, 1.0f);
  EXPECT_EQ(s[3].action.key, engine::Key::G);
  EXPECT_FLOAT_EQ(s[4].action.x, 640.0f);
  EXPECT_EQ(*s[5].reportFile, "mid.json");
}

TEST(ScriptTest, BadLinesAreNamedByNumber) {
  struct Row {
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {"at 1 press A\nthen 2 press B\n", "s.txt:2: expected \"at SECONDS ACTION"},
      {"at soon press A\n", "s.txt:1: \"soon\" is not a time"},
      {"at -1 press A\n", "s.txt:1: \"-1\" is not a time"},
      {"\n\nat 1\n", "s.txt:3: "},
      {"at 1 dance X\n", "s.txt:1: unknown action \"dance\""},
      {"at 1 press\n", "s.txt:1: press wants one button NAME"},
      {"at 1 press A B\n", "s.txt:1: press wants one button NAME"},
      {"at 1 axis PlayerControl 0\n", "s.txt:1: axis wants NAME X Y"},
      {"at 1 axis PlayerControl 0 up\n", "s.txt:1: axis wants NAME X Y"},
      {"at 1 key NoSuchKey\n", "s.txt:1: key wants one key name"},
      {"at 1 tap 10\n", "s.txt:1: tap wants X Y"},
      {"at 1 report\n", "s.txt:1: report wants one FILE"},
      {"at 1 screenshot a.png b.png\n", "s.txt:1: screenshot wants one FILE"},
      {"at 1 drag 1 2 3 4\n", "s.txt:1: drag wants X1 Y1 X2 Y2 SECONDS"},
      {"at 1 drag 1 2 3 4 -1\n", "s.txt:1: drag wants X1 Y1 X2 Y2 SECONDS"},
      {"at 1 focus away\n", "s.txt:1: focus wants \"lost\" or \"back\""},
  };
  for (const Row& row : rows) {
    std::string error;
    EXPECT_FALSE(app::ParseScript(row.text, "s.txt", error)) << row.text;
    EXPECT_NE(error.find(row.message), std::string::npos) << row.text << " got: " << error;
  }
}

}  // namespace
