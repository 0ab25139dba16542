// The binary when its inputs are odd: bytes that are not UTF-8, settings folders that cannot be
// written, and command lines that cannot be run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;
using test::RunFormshift;
using test::TempDir;

std::vector<std::string> Headless(const TempDir& dir, std::vector<std::string> more) {
  std::vector<std::string> args{"--headless", "--settings-dir", dir / "settings"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A report that parses and holds only valid UTF-8 (the parser refuses anything else).
nlohmann::json ParsedReport(const std::string& file) {
  return nlohmann::json::parse(test::ReadFile(file));
}

bool AnyWarningHas(const nlohmann::json& report, const std::string& text) {
  for (const auto& warning : report["events"]["warnings"]) {
    if (warning.get<std::string>().find(text) != std::string::npos) return true;
  }
  return false;
}

constexpr const char* kReplacement = "\xef\xbf\xbd";  // U+FFFD

TEST(BytesThatAreNotUtf8, EverySourceStillGivesAReportThatParses) {
  enum Source { ScriptButton, SettingsPath, DataPath };
  for (const Source source : {ScriptButton, SettingsPath, DataPath}) {
    SCOPED_TRACE(source);
    TempDir dir;
    std::vector<std::string> args = Headless(dir, {"--frames", "2", "--report", dir / "r.json"});
    switch (source) {
      case ScriptButton:
        test::WriteFile(dir / "s.txt", "at 0 press \xff\xfe\n");
        args.insert(args.end(), {"--script", dir / "s.txt"});
        break;
      case SettingsPath:
        // A file in the way of the folder: the warning names the path with its odd bytes.
        test::WriteFile(dir / "in\xffway", "");
        args[2] = (dir.Path() / "in\xffway" / "settings").string();
        break;
      case DataPath:
        // The data under a folder name that is not UTF-8.
        fs::copy(FORMSHIFT_SOURCE_DIR "/data", dir / "data\xff", fs::copy_options::recursive);
        setenv("FORMSHIFT_DATA_DIR", (dir / "data\xff").c_str(), 1);
        break;
    }
    const auto r = RunFormshift(args, dir);
    unsetenv("FORMSHIFT_DATA_DIR");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json report = ParsedReport(dir / "r.json");
    if (source != DataPath) {
      EXPECT_TRUE(AnyWarningHas(report, kReplacement)) << report.dump();
    }
  }
}

TEST(CommandLineEdges, AreRefusedWithAMessageAndExitTwo) {
  TempDir dir;
  test::WriteFile(dir / "big.txt", std::string((1 << 20) + 1, '#'));
  fs::create_directory(dir / "folder");
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  const Row rows[] = {
      {{"--seconds", "1e300"}, "more than 10000000 frames"},
      {{"--frame-time", "1e-12", "--seconds", "1"}, "more than 10000000 frames"},
      {{"--frames", "10000001"}, "--frames is at most 10000000"},
      {{"--frames", "99999999999999999999"}, "--frames needs a whole number"},
      {{"--screenshot", dir / "x.png"}, "cannot be used with --headless"},
      {{"--script", "/dev/zero"}, "not a regular file"},
      {{"--script", dir / "folder"}, "it is a directory"},
      {{"--script", dir / "big.txt"}, "larger than 1024 KB"},
  };
  for (const Row& row : rows) {
    const auto r = RunFormshift(Headless(dir, row.args), dir);
    EXPECT_EQ(r.exitCode, 2) << row.message;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << "stderr: " << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// Runs `commands` in a private mount namespace (as root there), so the tests can mount a small
// or read-only file system without privileges. False when the machine allows no such namespace.
bool RunInMountNamespace(const std::string& commands) {
  const std::string line = "unshare -rm sh -ec '" + commands + "' >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

TEST(SettingsFolderThatCannotBeWritten, KeepsEarlierProgressAndTellsThePlayerOnce) {
  if (!RunInMountNamespace("true")) GTEST_SKIP() << "no mount namespaces here";
  enum Case { ReadOnlyFolder, FullDisk };
  for (const Case which : {ReadOnlyFolder, FullDisk}) {
    SCOPED_TRACE(which);
    TempDir dir;
    fs::create_directory(dir / "mnt");
    const std::string settings = dir / "mnt/s";
    // Earlier progress: four levels unlocked, level 3 chosen last.
    test::WriteFile(dir / "earlier.json", R"({"MISSION": 1, "M1_LEVEL": 3, "UnLocked": 4})");
    const std::string prepare =
        "mount -t tmpfs -o size=256k tmpfs " + dir / "mnt" + "; mkdir " + settings + "; cp " +
        dir / "earlier.json" + " " + settings + "/settings.json; " +
        (which == ReadOnlyFolder ? "mount -o remount,ro " + dir / "mnt"
                                 : "dd if=/dev/zero of=" + dir / "mnt/fill" + " bs=4k || true");
    const std::string run = std::string(FORMSHIFT_BINARY) + " --headless --settings-dir " +
                            settings + " --mission 1 --level 2 --frames 60 --report " +
                            dir / "r.json" + " 2>" + dir / "err.txt";
    const std::string after = "cp " + settings + "/settings.json " + dir / "after.json";
    ASSERT_TRUE(RunInMountNamespace(prepare + "; " + run + "; " + after))
        << test::ReadFile(dir / "err.txt");
    const nlohmann::json report = ParsedReport(dir / "r.json");
    EXPECT_EQ(report["settings"]["UnLocked"], 4) << "earlier progress is read";
    EXPECT_EQ(report["settings"]["M1_LEVEL"], 2) << "this run's choice is kept in memory";
    EXPECT_EQ(report["mission"]["level"], 2);
    EXPECT_EQ(report["settings_saved"], false);
    EXPECT_EQ(report["save_notice_shown"], true) << "the player is told";
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(dir / "after.json")),
              nlohmann::json({{"MISSION", 1}, {"M1_LEVEL", 3}, {"UnLocked", 4}}))
        << "the stored file is never damaged";
  }
}

}  // namespace
