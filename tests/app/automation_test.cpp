// The automation interface's promises, end to end through the binary: scripted focus changes,
// drags and pointer-like presses, the menu's report section, and windowed runs that keep to game
// time and save screenshots on cue.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace {

using test::RunFormshift;
using test::TempDir;

// The test framework builds a new fixture for each test, so no test sees another's settings or
// reports. Runs within one test share the folder, which is what the restart tests depend on.
class AutomationTest : public ::testing::Test {
 protected:
  // The caller's arguments follow the fixed ones. A second call overwrites s.txt but keeps the
  // same settings folder, so it acts as a restart of the same install.
  test::RunResult Run(const std::string& script, std::vector<std::string> more) {
    test::WriteFile(dir / "s.txt", script);
    std::vector<std::string> args{"--settings-dir", dir / "settings", "--script", dir / "s.txt"};
    args.insert(args.end(), more.begin(), more.end());
    return RunFormshift(args, dir);
  }
  // Text that is not valid JSON throws, which fails the test. The tests therefore assert the exit
  // code first, so a crashed run shows its error output instead of a parse error.
  nlohmann::json Report(const std::string& name) {
    return nlohmann::json::parse(test::ReadFile(dir / name));
  }
  TempDir dir;
};

// Three reports follow one pause: at 2.5 s without focus, at 3.5 s with focus back, and at 5 s
// after the resume button. The later lines must be reached while time_scale is 0, so the script's
// clock has to run on through the pause.
TEST_F(AutomationTest, FocusLossPausesALevelUntilThePlayerResumes) {
  const auto r = Run(std::string("at 2 focus lost\n") + "at 2.5 report " + (dir / "lost.json") +
                         "\n"
                         "at 3 focus back\n"
                         "at 3.5 report " +
                         (dir / "back.json") +
                         "\n"
                         "at 4 press OnPauseAndResume\n"
                         "at 4.1 release OnPauseAndResume\n",
                     {"--headless", "--mission", "1", "--level", "1", "--seconds", "5", "--report",
                      dir / "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Both reports must show the same pause; of the values checked, only foreground may differ
  // between them.
  for (const char* name : {"lost.json", "back.json"}) {
    const auto report = Report(name);
    EXPECT_TRUE(report["panels"]["pause"]) << name;
    EXPECT_EQ(report["time_scale"], 0.0) << name;
    EXPECT_TRUE(report["sound_paused"]) << name;
  }
  EXPECT_FALSE(Report("lost.json")["foreground"]);
  EXPECT_TRUE(Report("back.json")["foreground"]) << "coming back does not resume by itself";
  const auto end = Report("end.json");
  EXPECT_FALSE(end["panels"]["pause"]);
  EXPECT_EQ(end["time_scale"], 1.0);
  EXPECT_FALSE(end["sound_paused"]);
}

TEST_F(AutomationTest, LevelListsSwipeByDragsAndQuickTaps) {
  // A drag to the left steps the list one way; a press and release in one frame (a drag of no
  // time) is the tap that steps it back.
  const auto r =
      Run(std::string("at 0.5 press OnPlayClick\nat 0.6 release OnPlayClick\n"
                      "at 1 press OnMission1_Clicked\nat 1.1 release OnMission1_Clicked\n") +
              "at 1.5 report " + (dir / "before.json") +
              "\n"
              "at 2 drag 900 400 300 400 0.5\n"
              "at 3 report " +
              (dir / "left.json") +
              "\n"
              "at 3.5 drag 600 400 600 400 0\n",
          {"--headless", "--scene", "MainMenu", "--seconds", "4", "--report", dir / "tap.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Gives the x of the first list marked as shown; hidden lists are in the report too and are
  // passed over.
  auto listX = [&](const char* name) {
    const auto report = Report(name);
    // Checked for each of the three reports: neither the drag nor the tap may leave the level
    // list, for instance by opening a level.
    EXPECT_EQ(report["menu"]["panel"], "M1Level") << name;
    for (const auto& list : report["menu"]["level_lists"]) {
      if (list["shown"]) return list["x"].get<double>();
    }
    // ASSERT macros need a function returning void, so the failure is recorded by hand and the 0.0
    // only lets the lambda return.
    ADD_FAILURE() << "no level list shown in " << name;
    return 0.0;
  };
  const double before = listX("before.json");
  // Measured from the starting x, so the list's resting place does not matter. One step is 200 /
  // 60, about 3.333, and is positive although the drag runs left from 900 to 300.
  EXPECT_NEAR(listX("left.json") - before, 200.0 / 60.0, 1e-3);
  // The tap at 3.5 s must undo exactly that step; tap.json is the report written at the end of the
  // run.
  EXPECT_NEAR(listX("tap.json") - before, 0.0, 1e-3);
}

TEST_F(AutomationTest, PressActsAsAPointerWould) {
  // Level 3 is locked on a fresh install: its lock covers the button, so a press reaches nothing.
  const auto r =
      Run(std::string("at 0.5 press OnPlayClick\nat 0.6 release OnPlayClick\n"
                      "at 1 press OnMission1_Clicked\nat 1.1 release OnMission1_Clicked\n"
                      "at 1.5 press LoadLevelM1:3\nat 1.6 release LoadLevelM1:3\n") +
              "at 2 report " + (dir / "locked.json") +
              "\n"
              "at 2.5 press LoadLevelM1:1\nat 2.6 release LoadLevelM1:1\n",
          {"--headless", "--scene", "MainMenu", "--seconds", "8", "--report", dir / "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto locked = Report("locked.json");
  // Taken at 2 s, between the press on level 3 and the one on level 1, so it shows the effect of
  // the locked press alone.
  EXPECT_EQ(locked["menu"]["panel"], "M1Level");
  // The key must be absent, not just hold another value: the locked press may not store a choice.
  EXPECT_FALSE(locked["settings"].contains("M1_LEVEL"));
  // Looks for the button's name in the dumped list, so the wording of the warning can change
  // without breaking the test.
  EXPECT_NE(locked["events"]["warnings"].dump().find("LoadLevelM1:3"), std::string::npos);
  const auto end = Report("end.json");
  // The run lasts 8 s and the button is released at 2.6 s, which leaves over 5 s for the scene
  // change.
  EXPECT_EQ(end["scene"], "Gameplay");
  EXPECT_EQ(end["settings"]["M1_LEVEL"], 1);
}

TEST_F(AutomationTest, WindowedRunsKeepToGameTimeAndSaveScreenshotsOnCue) {
  // A window needs a display, so on a machine without one the test is skipped rather than failed.
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  const auto r = Run(
      "at 0.5 screenshot " + (dir / "a.png") + "\nat 1 screenshot " + (dir / "b.png") +
          "\nat 1.5 report " + (dir / "mid.json") + "\n",
      {"--windowed", "--window-size", "320x180", "--seconds", "2", "--report", dir / "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* png : {"a.png", "b.png"}) {
    // A missing file makes file_size throw, and the size limit catches an empty or cut-off one.
    // What the picture shows is not checked.
    EXPECT_GT(std::filesystem::file_size(dir.Path() / png), 1000u) << png;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "mid.json")) << "a line after many frames ran";
  const double time = Report("end.json")["time"].get<double>();
  // The run ends on a whole frame, so it may pass 2 s by up to one step of 0.25 s: a frame that
  // starts at 1.9 may end at 2.15. The small margins absorb rounding.
  EXPECT_GE(time, 2.0 - 1e-6);
  EXPECT_LT(time, 2.0 + 0.25 + 1e-6) << "the run stopped after the frame that reached two seconds";
}

TEST_F(AutomationTest, SettingsTakeEffectAtOnceAndSurviveARestart) {
  // From the menu's settings screen: music down two steps, the fast graphics preset, larger text,
  // German, no camera shake.
  std::string script = "at 0.5 press OnSettingClick\nat 0.6 release OnSettingClick\n";
  // Presses are 0.1 s apart and held for 0.05 s, so each is released before the next begins. The
  // seventh comes at 1.6 s, well before the run ends at 2.5 s.
  double at = 1.0;
  // Each press steps from the value left by the one before, so the repeated entries count: two for
  // the volume and two for the language.
  for (const char* button : {"Setting:MusicVolume:-", "Setting:MusicVolume:-",
                             "Setting:GraphicsQuality:-", "Setting:TextSize:+",
                             "Setting:Language:+", "Setting:Language:+", "Setting:CameraShake:+"}) {
    script += "at " + std::to_string(at) + " press " + button + "\nat " +
              std::to_string(at + 0.05) + " release " + button + "\n";
    at += 0.1;
  }
  const auto r = Run(script, {"--headless", "--scene", "MainMenu", "--seconds", "2.5", "--report",
                              dir / "changed.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto changed = Report("changed.json");
  EXPECT_EQ(changed["menu"]["panel"], "Setting");
  // A press that reaches nothing leaves a warning, as the locked level does, so an empty list
  // shows that all seven found their buttons.
  EXPECT_TRUE(changed["events"]["warnings"].empty()) << changed["events"]["warnings"];
  // These are the stored values, in the units of the settings file; the preferences section below
  // holds what the running game made of them, such as 80 becoming 0.8 and 110 becoming 1.1.
  const nlohmann::json expected = {{"MusicVolume", 80},
                                   {"GraphicsQuality", "fast"},
                                   {"TextSize", 110},
                                   {"Language", "de"},
                                   {"CameraShake", 0}};
  for (const auto& [key, value] : expected.items()) {
    EXPECT_EQ(changed["settings"][key], value) << key;
  }
  const auto& applied = changed["preferences"];
  EXPECT_NEAR(applied["music_volume"].get<double>(), 0.8, 1e-6);
  EXPECT_EQ(applied["shadows"], 0) << "the fast preset draws no shadows";
  EXPECT_NEAR(applied["render_scale"].get<double>(), 0.5, 1e-6);
  EXPECT_NEAR(applied["text_scale"].get<double>(), 1.1, 1e-6);
  EXPECT_EQ(applied["language"], "de");

  // The next start, straight into a level, keeps them.
  const auto again =
      RunFormshift({"--headless", "--settings-dir", dir / "settings", "--mission", "1", "--level",
                    "1", "--frames", "2", "--report", dir / "again.json"},
                   dir);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const auto restarted = Report("again.json");
  // Compares the whole section, so preferences not checked one by one above must survive the
  // restart too, and be in force within two frames.
  EXPECT_EQ(restarted["preferences"], applied);
}

TEST_F(AutomationTest, AKeyReboundOnTheControlsPageActsInALevelAfterARestart) {
  // The robot form's key: first the human form's (refused), then G.
  std::string script;
  // Shared by both lambdas, which append to the script and move the time on by 0.2 s, so the order
  // of the calls below is the order of the script. The calls start at 0.5 s and leave it at 1.9 s,
  // and the run ends at 2.1 s.
  double at = 0.5;
  auto click = [&](const char* button) {
    script += "at " + std::to_string(at) + " press " + button + "\nat " +
              std::to_string(at + 0.05) + " release " + button + "\n";
    at += 0.2;
  };
  auto key = [&](const char* name) {
    script += "at " + std::to_string(at) + " key " + name + "\n";
    at += 0.2;
  };
  click("OnSettingClick");
  click("SettingsControls");
  click("Rebind:SwitchPlayer:2:key");
  key("1");
  // Written between the refused key and the second attempt; any later and the accepted G would
  // hide whether 1 had been stored.
  script += "at " + std::to_string(at) + " report " + (dir / "refused.json") + "\n";
  at += 0.2;
  // The rebind is started again from its button, so the test does not depend on whether a refusal
  // keeps waiting for a key.
  click("Rebind:SwitchPlayer:2:key");
  key("G");
  const auto r = Run(script, {"--headless", "--scene", "MainMenu", "--seconds",
                              std::to_string(at + 0.2), "--report", dir / "bound.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(Report("refused.json")["settings"].contains("KeyBind:SwitchPlayer:2"))
      << "1 is the human form's";
  const auto bound = Report("bound.json");
  EXPECT_TRUE(bound["events"]["warnings"].empty()) << bound["events"]["warnings"];
  EXPECT_EQ(bound["settings"]["KeyBind:SwitchPlayer:2"], "G");

  // The next start, in a level: 3 no longer changes form, G does.
  const auto level =
      Run("at 2.5 key Enter\nat 3 key 3\nat 3.5 report " + (dir / "three.json") + "\nat 4 key G\n",
          {"--headless", "--mission", "1", "--level", "1", "--seconds", "4.5", "--report",
           dir / "g.json"});
  ASSERT_EQ(level.exitCode, 0) << level.err;
  // Taken half a second after key 3, before G is pressed: without it, a form changed by the old
  // key could pass for the work of the new one.
  EXPECT_EQ(Report("three.json")["player"]["form"], "Normal");
  EXPECT_EQ(Report("g.json")["player"]["form"], "FlyingHero");
}

}  // namespace
