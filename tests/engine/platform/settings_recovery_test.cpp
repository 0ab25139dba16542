// The settings store when the file is half usable, when two processes share its folder, and when
// its folder cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

#include "engine/platform/log.h"
#include "engine/platform/settings_codec.h"
#include "engine/platform/settings_store.h"
#include "support/run_binary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entry = SettingsStore::Entry;
using Type = SettingsKeyRule::Type;
using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Only these two keys are restricted. A key with no rule, such as "score" or "other" below, keeps
// either type and, for a number, the whole int range.
const SettingsKeyRules kRules = {{"level", Type::Int, 0, 100}, {"name", Type::String}};

// Directory iteration has no fixed order, so comparing the result with a plain vector works only
// while at most one file is expected.
std::vector<std::string> SetAsideFiles(const fs::path& dir) {
  std::vector<std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("settings.json.damaged-")) {
      contents.push_back(test::ReadFile(entry.path()));
    }
  }
  return contents;
}

struct RecoveryCase {
  const char* name;
  std::string text;
  // Compared element by element with Entries(), so the keys must be listed in sorted order, not in
  // the order of the text: the Float row has score before name in the file but after it here.
  std::vector<Entry> kept;
  // Each named key gets a warning of its own.
  std::vector<std::string> warnedKeys;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the struct's contents.
void PrintTo(const RecoveryCase& row, std::ostream* out) {
  *out << row.name;
}

class SettingsRecoveryTest : public testing::TestWithParam<RecoveryCase> {
 protected:
  void SetUp() override { Log::ClearCapture(); }
  test::TempDir dir;
};

TEST_P(SettingsRecoveryTest, KeepsEveryUsableKeyAndTheFileAsItWas) {
  const RecoveryCase& row = GetParam();
  test::WriteFile(dir.Path() / "settings.json", row.text);
  {
    // The enclosing scope destroys this store before `again` opens the folder, so the second half
    // sees only what reached the disk.
    SettingsStore store;
    store.SetKeyRules(kRules);
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.Entries(), row.kept);
    EXPECT_TRUE(store.CanSave());
    const std::vector<std::string> warnings = Log::CapturedWarnings();
    for (const std::string& key : row.warnedKeys) {
      // The quotes are part of the match: without them a key such as "a" would be found in nearly
      // any warning text.
      EXPECT_THAT(warnings, Contains(HasSubstr("\"" + key + "\""))) << key;
    }
    // One warning comes on top of those for the keys, so the Float row with two bad keys expects 2
    // + 1 = 3. A usable key that drew a warning would break the count.
    EXPECT_THAT(warnings, SizeIs(row.warnedKeys.size() + 1));
    // The copy must be the original text byte for byte, because the mended file no longer holds
    // the values that were cut or left out.
    EXPECT_EQ(SetAsideFiles(dir.Path()), std::vector<std::string>{row.text});
  }
  // The mended file reads back as it was kept, with nothing more to mend.
  Log::ClearCapture();
  SettingsStore again;
  again.SetKeyRules(kRules);
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.Entries(), row.kept);
  EXPECT_THAT(Log::CapturedWarnings(), IsEmpty());
}

// Numbers are bent to fit, other misfits are left out. Fractions are cut toward zero (3.75 gives
// 3, -2.5 gives -2), 2147483648 becomes INT_MAX, and a rule's range then applies, so "level" at
// 2147483647 ends as 100. Booleans, nulls, arrays and objects are dropped. A string is not
// converted for an int key: "level": "99" goes, while "other", which has no rule, keeps the same
// text.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsRecoveryTest,
    testing::Values(
        RecoveryCase{"Float",
                     R"({"level": 3.75, "score": -2.5, "name": "Ada"})",
                     {{"level", 3}, {"name", "Ada"}, {"score", -2}},
                     {"level", "score"}},
        RecoveryCase{"BeyondInt",
                     R"({"high": 2147483648, "low": -2147483649, "huge": 1e300, "ok": 7})",
                     {{"high", INT_MAX}, {"huge", INT_MAX}, {"low", INT_MIN}, {"ok", 7}},
                     {"high", "low", "huge"}},
        RecoveryCase{"OutsideTheKeysRange",
                     R"({"level": 2147483647, "name": "Ada"})",
                     {{"level", 100}, {"name", "Ada"}},
                     {"level"}},
        RecoveryCase{"Unstorable",
                     R"({"a": true, "b": null, "c": [1, [2]], "d": {"e": 1}, "ok": "yes"})",
                     {{"ok", "yes"}},
                     {"a", "b", "c", "d"}},
        RecoveryCase{"WrongTypeForTheKey",
                     R"({"level": "99", "name": 5, "other": "99"})",
                     {{"other", "99"}},
                     {"level", "name"}}),
    [](const testing::TestParamInfo<RecoveryCase>& row) { return row.param.name; });

TEST(SettingsKeyRange, WritesAreKeptInTheKeysRange) {
  // Never opened, so this works purely in memory; the range applies on the way in, before any file
  // is involved.
  SettingsStore store;
  store.SetKeyRules(kRules);
  store.SetInt("level", INT_MAX);
  EXPECT_EQ(store.GetInt("level"), 100);
  store.SetInt("level", INT_MIN);
  EXPECT_EQ(store.GetInt("level"), 0);
  store.SetInt("free", INT_MIN);
  EXPECT_EQ(store.GetInt("free"), INT_MIN);
}

// Writes `counter` = 1, 2, ... for ever, reporting each one done on `acks`.
[[noreturn]] void WriteForEver(const fs::path& dir, int acks) {
  SettingsStore store;
  // Each check in the children has its own exit code, which the parent prints if a child ends by
  // itself. _exit also skips the exit handlers and test runner state copied from the parent by
  // fork.
  if (!store.Open(dir) || !store.CanSave()) _exit(3);
  for (int i = 1;; ++i) {
    // The counter is set before its number is sent, so each number found in the pipe is already
    // saved. The parent's last checks rest on this order.
    store.SetInt("counter", i);
    // The length changes on each pass (1 at i = 1, 3999 at i = 3999, 0 at i = 4000), so a
    // half-written file or a leftover tail of a longer one would fail to parse.
    store.SetString("filler", std::string(static_cast<std::size_t>(i % 4000), 'x'));
    if (!store.CanSave() || write(acks, &i, sizeof i) != sizeof i) _exit(4);
  }
}

// Opens a second store (which must be read-only and say so), then reads the file raw for ever;
// reports each read on `reads`, a zero for a read that did not parse.
[[noreturn]] void ReadForEver(const fs::path& dir, int reads) {
  {
    SettingsStore store;
    const bool opened = store.Open(dir);
    const bool toldReadOnly =
        !Log::CapturedWarnings().empty() &&
        Log::CapturedWarnings().back().find("another instance") != std::string::npos;
    // This change must stay out of the shared file; the parent looks for the key after both
    // processes are dead.
    store.SetInt("from the reader", 1);
    if (!opened || store.CanSave() || !toldReadOnly) _exit(5);
  }
  for (;;) {
    const std::string bytes = test::ReadFile(dir / "settings.json");
    const DecodedSettings decoded = DecodeSettings(bytes);
    // An empty read counts as a failure too, since a reader must never catch the file between
    // truncation and writing.
    const char ok = bytes.empty() || !decoded.unusable.empty() || !decoded.problems.empty() ? 0 : 1;
    if (write(reads, &ok, 1) != 1) _exit(6);
  }
}

TEST(SettingsTwoProcesses, EveryReadParsesAndAJointKillLosesNothing) {
  test::TempDir dir;
  int acks[2], reads[2];
  ASSERT_EQ(pipe(acks), 0);
  ASSERT_EQ(pipe(reads), 0);
  const pid_t writer = fork();
  if (writer == 0) WriteForEver(dir.Path(), acks[1]);
  // The writer holds the folder before the reader looks.
  int first = 0;
  ASSERT_EQ(read(acks[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
  const pid_t reader = fork();
  if (reader == 0) ReadForEver(dir.Path(), reads[1]);
  // The parent must drop its own write ends, or the draining loops below would never see end of
  // file. The reader also inherited acks[1], so that pipe ends only when both children are dead.
  close(acks[1]);
  close(reads[1]);

  // The reader waits for the lock first, then reads while the writer writes.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  kill(writer, SIGKILL);
  kill(reader, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  // Ending by signal means the child was still working when killed; a normal exit means that one
  // of its checks failed.
  EXPECT_TRUE(WIFSIGNALED(status)) << "writer exit " << WEXITSTATUS(status);
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFSIGNALED(status)) << "reader exit " << WEXITSTATUS(status);

  // Each number is far smaller than PIPE_BUF, so the pipe takes it whole and the kill cannot leave
  // half an integer. The loop ends on the zero-length read and leaves the last number sent.
  int lastDone = first, done = 0;
  while (read(acks[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done))
    lastDone = done;
  long parsed = 0, failed = 0;
  char ok = 0;
  while (read(reads[0], &ok, 1) == 1)
    (ok ? parsed : failed) += 1;
  close(acks[0]);
  close(reads[0]);
  EXPECT_EQ(failed, 0);
  EXPECT_GT(parsed, 100);
  EXPECT_GT(lastDone, 100);

  Log::ClearCapture();
  SettingsStore after;
  ASSERT_TRUE(after.Open(dir.Path()));
  EXPECT_THAT(Log::CapturedWarnings(), IsEmpty());
  // The kill can land after a save but before its number is sent, so the file may be one ahead:
  // with 500 as the last number, both 500 and 501 are right.
  EXPECT_GE(after.GetInt("counter"), lastDone);
  EXPECT_LE(after.GetInt("counter"), lastDone + 1);
  EXPECT_FALSE(after.HasKey("from the reader"));
  EXPECT_THAT(SetAsideFiles(dir.Path()), IsEmpty());
  // Looked at after the reopen, so a temporary file cut off by the kill must be gone by now, if
  // there was one.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_THAT(entry.path().filename().string(),
                AllOf(testing::Not(HasSubstr("tmp")), testing::Not(HasSubstr("damaged"))));
  }
}

TEST(SettingsUnwritable, AFolderInPlaceOfTheFileKeepsEarlierProgressInMemory) {
  test::TempDir dir;
  Log::ClearCapture();
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.Path()));
  store.SetInt("UnLocked", 4);
  ASSERT_TRUE(store.CanSave());
  // Something replaces the file with a folder while the game runs: no write can succeed.
  fs::rename(dir.Path() / "settings.json", dir.Path() / "kept.json");
  fs::create_directory(dir.Path() / "settings.json");
  // Both changes fail to reach the disk but are readable at once, and the second adds no further
  // warning.
  store.SetInt("M1_LEVEL", 3);
  store.SetInt("MISSION", 1);
  EXPECT_FALSE(store.CanSave());
  EXPECT_EQ(store.GetInt("UnLocked"), 4);
  EXPECT_EQ(store.GetInt("M1_LEVEL"), 3);
  ASSERT_THAT(Log::CapturedWarnings(), SizeIs(1)) << "one warning, not one per change";
  EXPECT_THAT(Log::CapturedWarnings()[0], HasSubstr("kept in memory"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "settings.json")) << "the folder is not touched";
  // Once the file can be written again, the next change saves everything.
  fs::remove(dir.Path() / "settings.json");
  // Only MISSION changes here, yet M1_LEVEL must reach the disk too: a save writes the full
  // contents, which makes up for the earlier failures.
  store.SetInt("MISSION", 2);
  EXPECT_TRUE(store.CanSave());
  SettingsStore after;
  ASSERT_TRUE(after.Open(dir.Path()));
  EXPECT_EQ(after.Entries(),
            (std::vector<Entry>{{"M1_LEVEL", 3}, {"MISSION", 2}, {"UnLocked", 4}}));
}

}  // namespace
}  // namespace engine
