/*
 * Exercises SettingsStore on real files in a temporary directory that each test gets for itself.
 * Tests change one store and then call EntriesAfterReopen, which opens a second store on the same
 * folder and so shows what reached the disk, not what memory holds. Damaged input must end as a
 * set-aside copy and one warning, with the store still usable; a folder or write failure must
 * leave the values in memory. The log capture is shared by the process, so the fixture clears it
 * first and warning counts start from zero.
 */
#include "engine/platform/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entry = SettingsStore::Entry;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;
using testing::UnorderedElementsAre;

// A fresh directory under the system temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "formshift-settings-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, hence the non-const string that is read
    // back as the path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // A copy would remove the same directory a second time, possibly while the other object still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  fs::path path;
};

// Binary mode returns the bytes untouched. A missing file gives an empty string, just like an
// empty one.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the caller goes on.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of every set-aside settings file in dir (also checking their names).
std::vector<std::string> SetAsideContents(const fs::path& dir) {
  std::vector<std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The prefix is looser than the pattern below on purpose of the check: a badly formed name is
    // still picked up and then fails the match. The optional second number leaves room for two
    // files with the same first number.
    if (name.starts_with("settings.json.damaged")) {
      EXPECT_THAT(name, MatchesRegex(R"(settings\.json\.damaged-[0-9]+(-[0-9]+)?)"));
      contents.push_back(ReadBytes(entry.path()));
    }
  }
  return contents;
}

// Opening is not a pure read: a damaged file is set aside by this call, which the damage tests
// rely on. The caller's own store may still be open, so a value seen here was saved without
// closing that store.
std::vector<Entry> EntriesAfterReopen(const fs::path& dir) {
  SettingsStore store;
  EXPECT_TRUE(store.Open(dir));
  return store.Entries();
}

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override { Log::ClearCapture(); }

  TempDir dir;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopen) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    store.SetInt("zero", 0);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetString("empty", "");
    store.SetString("name", "Zoë ⚔ \"quoted\" back\\slash\nnew line");
    store.SetString("", "empty key");
    store.SetInt("max", INT_MAX - 1);  // overwrite
  }
  // Entries come sorted by key, with the empty key first, whatever the order of the calls. An
  // empty key and an empty value are both ordinary data.
  EXPECT_EQ(EntriesAfterReopen(dir.path),
            (std::vector<Entry>{{"", "empty key"},
                                {"empty", ""},
                                {"max", INT_MAX - 1},
                                {"min", INT_MIN},
                                {"name", "Zoë ⚔ \"quoted\" back\\slash\nnew line"},
                                {"zero", 0}}));
  EXPECT_THAT(Log::CapturedWarnings(), IsEmpty());
}

TEST_F(SettingsStoreTest, FileIsOneJsonObjectOfIntsAndStrings) {
  WriteBytes(dir.path / "settings.json", R"({ "key": 12, "name": "text" })");
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.path));
  EXPECT_EQ(store.FilePath(), dir.path / "settings.json");
  EXPECT_EQ(store.GetInt("key"), 12);
  EXPECT_EQ(store.GetString("name"), "text");

  store.SetInt("key", 13);
  // Compared as parsed JSON, so spacing and key order in the file are free to change, while 13
  // must be a number and not the string "13".
  EXPECT_EQ(nlohmann::json::parse(ReadBytes(store.FilePath())),
            nlohmann::json({{"key", 13}, {"name", "text"}}));
}

TEST_F(SettingsStoreTest, OpenCreatesTheDirectoryAndAMissingFileReadsEmpty) {
  const fs::path nested = dir.path / "a" / "b";
  SettingsStore store;
  store.SetInt("before open", 1);  // Open replaces what the store held
  ASSERT_TRUE(store.Open(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(store.FilePath(), nested / "settings.json");
  EXPECT_THAT(store.Entries(), IsEmpty());
  EXPECT_FALSE(fs::exists(store.FilePath()));  // reading alone writes nothing
  EXPECT_THAT(Log::CapturedWarnings(), IsEmpty());
}

TEST_F(SettingsStoreTest, GetReturnsDefaultForAbsentKeyOrOtherType) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.path));
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetInt("absent", 7), 7);
  EXPECT_EQ(store.GetString("absent"), "");
  EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
  EXPECT_FALSE(store.HasKey("absent"));

  store.SetInt("volume", 5);
  store.SetString("name", "Ada");
  // A value of the other type is treated like a missing key: the caller's default comes back and
  // nothing is converted.
  EXPECT_EQ(store.GetString("volume", "fallback"), "fallback");
  EXPECT_EQ(store.GetInt("name", 3), 3);
  EXPECT_TRUE(store.HasKey("volume"));
  EXPECT_TRUE(store.HasKey("name"));

  // Setting the other type replaces the value and its type.
  store.SetString("volume", "loud");
  EXPECT_EQ(store.GetInt("volume", 9), 9);
  EXPECT_EQ(store.GetString("volume"), "loud");
}

TEST_F(SettingsStoreTest, DeletionsAreDurable) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.path));
  store.SetInt("a", 1);
  store.SetString("b", "two");
  store.SetInt("c", 3);
  store.DeleteKey("b");
  // Deleting a key that was never set must do nothing, leaving "a" and "c" as they were.
  store.DeleteKey("never set");
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(EntriesAfterReopen(dir.path), (std::vector<Entry>{{"a", 1}, {"c", 3}}));

  store.DeleteAll();
  EXPECT_THAT(store.Entries(), IsEmpty());
  EXPECT_THAT(EntriesAfterReopen(dir.path), IsEmpty());
}

TEST_F(SettingsStoreTest, WriteSurvivesProcessKilledRightAfterIt) {
  {
    // The scope ends this store before the fork, so the child opens the folder afresh instead of
    // inheriting an open store.
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    store.SetInt("checkpoint", 1);
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SettingsStore store;
    store.Open(dir.path);
    store.SetInt("checkpoint", 2);
    store.SetString("hero", "Ada");
    // SIGKILL cannot be caught and no destructor runs, so the two values survive only if each Set
    // call wrote the file itself. The _exit after it would show up in the parent as a normal exit
    // and fail WIFSIGNALED.
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(EntriesAfterReopen(dir.path), (std::vector<Entry>{{"checkpoint", 2}, {"hero", "Ada"}}));
}

struct DamageCase {
  const char* name;
  std::string bytes;
  // What the warning must say was wrong.
  const char* problem;
};

// Shows the row's name in test output instead of its contents, which run to 100000 bytes and more
// in some rows.
void PrintTo(const DamageCase& damage, std::ostream* out) {
  *out << damage.name;
}

// Adds a parameter to the existing fixture, keeping its directory and log clearing.
// WithParamInterface is used because TestWithParam would bring in testing::Test a second time.
class DamagedSettingsFileTest : public SettingsStoreTest,
                                public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSettingsFileTest, IsSetAsideIntactAndReadsEmpty) {
  const DamageCase& damage = GetParam();
  const fs::path file = dir.path / "settings.json";
  WriteBytes(file, damage.bytes);

  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.path));
  EXPECT_THAT(store.Entries(), IsEmpty());
  const std::vector<std::string> warnings = Log::CapturedWarnings();
  ASSERT_THAT(warnings, SizeIs(1));
  EXPECT_THAT(warnings[0], HasSubstr(file.string()));
  EXPECT_THAT(warnings[0], HasSubstr(damage.problem));
  EXPECT_EQ(SetAsideContents(dir.path), std::vector<std::string>{damage.bytes});

  // Setting the file aside frees its name, so the same store can go on and save there.
  store.SetInt("kept", 1);
  EXPECT_EQ(EntriesAfterReopen(dir.path), (std::vector<Entry>{{"kept", 1}}));

  // A second damage, most likely within the same second, must not replace the first set-aside.
  WriteBytes(file, "second damage");
  // The reopen inside this call is what finds and sets aside the second damage. Directory order is
  // unspecified, so the next check ignores order.
  EXPECT_THAT(EntriesAfterReopen(dir.path), IsEmpty());
  EXPECT_THAT(SetAsideContents(dir.path), UnorderedElementsAre(damage.bytes, "second damage"));
}

// In these rows the file as a whole is unusable, so nothing is kept. BinaryBytes needs its
// explicit length of 4 because the text starts with a NUL. 1e400 is well-formed JSON but beyond a
// double, whose largest value is about 1.8e308. DeepNesting would exhaust the stack of a parser
// that recurses once per bracket. The last row is valid JSON that is 9 bytes over the limit (7
// before the filler, 2 after), so size alone is at fault.
INSTANTIATE_TEST_SUITE_P(
    BadContents, DamagedSettingsFileTest,
    testing::Values(DamageCase{"Garbage", "volume = 3", "not JSON"},
                    DamageCase{"BinaryBytes", std::string("\0\xff{\n", 4), "not JSON"},
                    DamageCase{"Empty", "", "not JSON"},
                    DamageCase{"Truncated", R"({"volume": 3, "name": "Ad)", "not JSON"},
                    DamageCase{"Array", "[1, 2]", "array"},
                    DamageCase{"NumberBeyondDouble", R"({"score": 1e400})", "number overflow"},
                    DamageCase{"DeepNesting", std::string(100000, '['), "not JSON"},
                    DamageCase{"LargerThanTheLimit",
                               "{\"a\": \"" + std::string(SettingsFile::kSizeLimit, 'x') + "\"}",
                               "larger than 1024 KB"}),
    [](const testing::TestParamInfo<DamageCase>& row) { return row.param.name; });

TEST_F(SettingsStoreTest, UnreadableFileIsSetAside) {
  // A directory where the file should be: it opens but cannot be read.
  const fs::path file = dir.path / "settings.json";
  fs::create_directory(file);
  WriteBytes(file / "inside", "keep me");

  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.path));
  EXPECT_THAT(store.Entries(), IsEmpty());
  ASSERT_THAT(Log::CapturedWarnings(), SizeIs(1));
  EXPECT_THAT(Log::CapturedWarnings()[0], HasSubstr(file.string()));

  store.SetInt("volume", 4);
  // The new file takes the name the directory had, so the directory must have been moved away
  // first; the loop below checks that it moved with its contents.
  EXPECT_EQ(EntriesAfterReopen(dir.path), (std::vector<Entry>{{"volume", 4}}));
  int setAside = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path)) {
    if (entry.path().filename().string().starts_with("settings.json.damaged-")) {
      ++setAside;
      EXPECT_EQ(ReadBytes(entry.path() / "inside"), "keep me");
    }
  }
  EXPECT_EQ(setAside, 1);
}

TEST_F(SettingsStoreTest, UnusableDirectoryLeavesTheStoreInMemory) {
  const fs::path good = dir.path / "good";
  const fs::path blocker = dir.path / "blocker";
  WriteBytes(blocker, "a file, not a directory");

  // Two ways to fail: the path itself is a plain file, or its parent is one, so the directory
  // cannot be created.
  for (const fs::path& unusable : {blocker, blocker / "settings"}) {
    SCOPED_TRACE(unusable.string());
    SettingsStore store;
    // Bound to a good folder first, so the failing Open below is a change of folder and could
    // wrongly keep writing to the old one.
    ASSERT_TRUE(store.Open(good));
    store.SetInt("volume", 3);
    Log::ClearCapture();

    EXPECT_FALSE(store.Open(unusable));
    ASSERT_THAT(Log::CapturedWarnings(), SizeIs(1));
    EXPECT_THAT(Log::CapturedWarnings()[0], HasSubstr(unusable.string()));
    // An empty path marks a store with no file behind it; from here changes stay in memory and
    // raise no further warnings.
    EXPECT_TRUE(store.FilePath().empty());

    // Contents stay, changes work in memory, and nothing reaches the file it was bound to before.
    EXPECT_EQ(store.GetInt("volume"), 3);
    store.SetInt("volume", 4);
    store.SetString("name", "Ada");
    EXPECT_EQ(store.GetInt("volume"), 4);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_THAT(Log::CapturedWarnings(), SizeIs(1));
    // Still 3 on disk although memory holds 4, which shows that the failed Open cut the tie to the
    // old file.
    EXPECT_EQ(EntriesAfterReopen(good), (std::vector<Entry>{{"volume", 3}}));
  }
  EXPECT_EQ(ReadBytes(blocker), "a file, not a directory");
}

TEST_F(SettingsStoreTest, FailedWriteWarnsKeepsTheValueAndIsRetriedByTheNextWrite) {
  const fs::path settingsDir = dir.path / "settings";
  const fs::path parked = dir.path / "parked";
  SettingsStore store;
  ASSERT_TRUE(store.Open(settingsDir));
  store.SetInt("a", 1);

  // With a plain file where the directory was, nothing can be written.
  fs::rename(settingsDir, parked);
  WriteBytes(settingsDir, "");
  store.SetInt("b", 2);
  ASSERT_THAT(Log::CapturedWarnings(), SizeIs(1));
  // Unlike after a failed Open, the store keeps its path here, which is what lets a later change
  // try again.
  EXPECT_THAT(Log::CapturedWarnings()[0], HasSubstr(store.FilePath().string()));
  EXPECT_EQ(store.GetInt("b"), 2);

  // Once the directory is back, even setting the same value again writes it.
  fs::remove(settingsDir);
  fs::rename(parked, settingsDir);
  // Memory already holds 2, so a shortcut that skips unchanged values must not apply while an
  // earlier save is outstanding.
  store.SetInt("b", 2);
  EXPECT_EQ(EntriesAfterReopen(settingsDir), (std::vector<Entry>{{"a", 1}, {"b", 2}}));
}

TEST_F(SettingsStoreTest, RefusesTextThatIsNotUtf8) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.path));
  // The byte 0xff never occurs in UTF-8, and 0xc3 must be followed by a continuation byte, which
  // "(" is not. One call has the bad text in the value, the other in the key, and each is refused
  // with its own warning.
  store.SetString("name", "\xff\xfe");
  store.SetInt("\xc3(", 1);
  EXPECT_THAT(Log::CapturedWarnings(), SizeIs(2));
  EXPECT_FALSE(store.HasKey("name"));
  EXPECT_FALSE(store.HasKey("\xc3("));

  store.SetString("name", "Zoë");
  // The refused calls leave no trace: the next valid one saves normally and is the only entry.
  EXPECT_EQ(EntriesAfterReopen(dir.path), (std::vector<Entry>{{"name", "Zoë"}}));
}

}  // namespace
}  // namespace engine
