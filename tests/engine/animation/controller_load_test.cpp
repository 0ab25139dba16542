/*
 * Checks what the controller library accepts, how it resolves names, and how it reports bad data.
 * One valid controller serves as the base: it is loaded as it stands, damaged in one place per row
 * to provoke a particular error, and written to disk for the directory test. Errors come back as
 * strings that start with the file and the JSON path, and a controller with errors is not added to
 * the library.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "animation_fixture.h"
#include "engine/animation/animator_controller_library.h"
#include "support/run_binary.h"

namespace engine {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// The tests address this data by position, so its order matters. Parameters 0 to 3 are Speed,
// Grounded, Combo and Punch; states 0 to 2 are Idle, Run and Punch; transitions 0 to 2 are Idle to
// Run, Any to Punch and Punch to Idle. Append new entries rather than inserting them, or the rows
// below will damage something else.
json ValidController() {
  return json::parse(R"({
    "name": "Hero",
    "parameters": [ { "name": "Speed", "type": "float", "default": 0 },
                    { "name": "Grounded", "type": "bool", "default": true },
                    { "name": "Combo", "type": "int" },
                    { "name": "Punch", "type": "trigger" } ],
    "layers": [ {
      "name": "Base",
      "states": [
        { "name": "Idle", "clip": { "length_s": 1, "loop": true } },
        { "name": "Run", "clip": { "length_s": 0.8, "loop": true, "rootMotion": [0, 0, 4],
                                   "events": [ { "name": "Step", "time_s": 0.2 } ] } },
        { "name": "Punch", "clip": { "length_s": 0.5 } } ],
      "defaultState": "Idle",
      "transitions": [
        { "from": "Idle", "to": "Run",
          "conditions": [ { "parameter": "Speed", "mode": "greater", "threshold": 0.1 } ] },
        { "from": "Any", "to": "Punch", "conditions": [ { "parameter": "Punch", "mode": "if" } ],
          "duration_s": 0.1 },
        { "from": "Punch", "to": "Idle", "hasExitTime": true, "exitTime": 0.9 } ] } ]
  })");
}

TEST(ControllerLoadTest, ValidControllerLoadsWithEverythingResolved) {
  AnimatorControllerLibrary library;
  ASSERT_THAT(library.Load(ValidController(), "hero.json"), IsEmpty());
  auto hero = library.Find("Hero");
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->parameters.size(), 4u);
  EXPECT_TRUE(hero->parameters[1].defaultValue.flag);
  const AnimatorLayer& base = hero->layers.at(0);
  // The layer gives no weight, so this is the default.
  EXPECT_FLOAT_EQ(base.weight, 1.0f);
  const AnimatorTransition& any = base.transitions.at(1);
  // "Any" is not looked up among the states: it becomes a marker of its own. The other names are
  // resolved at load, to the same values FindState and FindParameter return.
  EXPECT_EQ(any.from, AnimatorTransition::kAnyState);
  EXPECT_EQ(any.to, base.FindState("Punch"));
  EXPECT_EQ(any.conditions.at(0).parameter, hero->FindParameter("Punch"));
  const AnimationClip& run = base.states.at(1).clip;
  EXPECT_TRUE(run.hasRootMotion);
  EXPECT_EQ(run.name, "Run") << "a clip without a name takes its state's";
}

// One way to spoil the valid controller. damage edits a fresh copy, so rows cannot affect one
// another.
struct BadRow {
  const char* name;
  std::function<void(json&)> damage;
  const char* path;  // JSON path the error must name
  const char* what;  // and a piece of its message
};

class BadControllerTest : public testing::TestWithParam<BadRow> {};

TEST_P(BadControllerTest, IsRefusedWithFileAndJsonPath) {
  const BadRow& row = GetParam();
  json data = ValidController();
  row.damage(data);
  AnimatorControllerLibrary library;
  const std::vector<std::string> errors = library.Load(data, "hero.json");
  ASSERT_FALSE(errors.empty()) << row.name;
  // The ": " after the path makes the match exact: an error at /layers/0/transitions/2/to would
  // not satisfy a row that expects /layers/0/transitions/2. Just the first error is compared, so a
  // row's damage must not cause an earlier one elsewhere.
  EXPECT_THAT(errors.front(), StartsWith(std::string("hero.json: ") + row.path + ": ")) << row.name;
  EXPECT_THAT(errors.front(), HasSubstr(row.what)) << row.name;
  EXPECT_EQ(library.Find("Hero"), nullptr) << row.name << ": nothing is added on error";
}

// Returns a reference into the document, so that a row's assignment changes the data itself. The
// non-const operator[] creates a key that is missing, which the unknown-key rows use; a mistyped
// key in any other row would likewise be added silently.
json& Layer(json& d) {
  return d["layers"][0];
}
json& Transition(json& d, int i) {
  return Layer(d)["transitions"][i];
}

// Some rows depend on values in the base data. The event at 0.9 s lies past Run's 0.8 s clip, and
// 1.5 is no default for Combo, an int. Transition 2 has no conditions, so without its exit time
// nothing would hold it back and it would fire every frame. Duplicate names are reported at the
// second entry, not the first.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadControllerTest,
    testing::Values(
        BadRow{"no_layers", [](json& d) { d.erase("layers"); }, "/layers", "missing"},
        BadRow{"unknown_root_key", [](json& d) { d["colour"] = 1; }, "/colour", "unknown key"},
        BadRow{"parameter_type", [](json& d) { d["parameters"][0]["type"] = "string"; },
               "/parameters/0/type", "bool, float, int or trigger"},
        BadRow{"parameter_twice", [](json& d) { d["parameters"][1]["name"] = "Speed"; },
               "/parameters/1/name", "declared twice"},
        BadRow{"default_of_wrong_type", [](json& d) { d["parameters"][2]["default"] = 1.5; },
               "/parameters/2/default", "whole number"},
        BadRow{"layer_weight", [](json& d) { Layer(d)["weight"] = 2; }, "/layers/0/weight",
               "from 0 to 1"},
        BadRow{"no_states", [](json& d) { Layer(d)["states"] = json::array(); }, "/layers/0/states",
               "expected a state"},
        BadRow{"state_twice", [](json& d) { Layer(d)["states"][1]["name"] = "Idle"; },
               "/layers/0/states/1/name", "declared twice"},
        BadRow{"clip_length", [](json& d) { Layer(d)["states"][0]["clip"]["length_s"] = 0; },
               "/layers/0/states/0/clip/length_s", "at least"},
        BadRow{"clip_key", [](json& d) { Layer(d)["states"][0]["clip"]["lenght_s"] = 1; },
               "/layers/0/states/0/clip/lenght_s", "unknown key"},
        BadRow{"event_after_end",
               [](json& d) { Layer(d)["states"][1]["clip"]["events"][0]["time_s"] = 0.9; },
               "/layers/0/states/1/clip/events/0/time_s", "from 0 to 0.8"},
        BadRow{"root_motion",
               [](json& d) {
                 // Two numbers where a velocity needs three.
                 Layer(d)["states"][1]["clip"]["rootMotion"] = {0, 1};
               },
               "/layers/0/states/1/clip/rootMotion", "three numbers"},
        BadRow{"default_state", [](json& d) { Layer(d)["defaultState"] = "Sleep"; },
               "/layers/0/defaultState", "\"Sleep\""},
        BadRow{"transition_target", [](json& d) { Transition(d, 0)["to"] = "Fly"; },
               "/layers/0/transitions/0/to", "\"Fly\""},
        BadRow{"condition_parameter",
               [](json& d) { Transition(d, 0)["conditions"][0]["parameter"] = "Sped"; },
               "/layers/0/transitions/0/conditions/0/parameter", "\"Sped\""},
        BadRow{"mode_unknown", [](json& d) { Transition(d, 0)["conditions"][0]["mode"] = "above"; },
               "/layers/0/transitions/0/conditions/0/mode", "greater"},
        BadRow{"mode_for_type", [](json& d) { Transition(d, 1)["conditions"][0]["mode"] = "less"; },
               "/layers/0/transitions/1/conditions/0/mode", "trigger parameter \"Punch\""},
        BadRow{"threshold_missing",
               [](json& d) { Transition(d, 0)["conditions"][0].erase("threshold"); },
               "/layers/0/transitions/0/conditions/0/threshold", "missing"},
        BadRow{"fires_every_frame", [](json& d) { Transition(d, 2)["hasExitTime"] = false; },
               "/layers/0/transitions/2", "every frame"},
        BadRow{"any_with_exit_time", [](json& d) { Transition(d, 1)["hasExitTime"] = true; },
               "/layers/0/transitions/1/hasExitTime", "\"Any\""}),
    test::RowName<BadRow>);

// hero.json calls itself "Hero" and is found under that name, while enemy.json has no name and
// takes its stem. The broken file adds one error and does not keep the other two from loading.
TEST(ControllerLoadTest, FilesAreNamedByTheirStemUnlessTheyNameThemselves) {
  const test::TempDir dir;  // its own folder: test processes run side by side
  const std::filesystem::path& folder = dir.Path();
  json unnamed = ValidController();
  unnamed.erase("name");
  // Each stream is a temporary that is flushed and closed at the end of its statement, so the
  // files are complete before the directory is read.
  std::ofstream(folder / "enemy.json") << unnamed.dump();
  std::ofstream(folder / "hero.json") << ValidController().dump();
  std::ofstream(folder / "broken.json") << "{ \"layers\": [";

  AnimatorControllerLibrary library;
  const std::vector<std::string> errors = library.LoadDirectory(folder.string());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("broken.json: not valid JSON"));
  EXPECT_NE(library.Find("enemy"), nullptr);
  EXPECT_NE(library.Find("Hero"), nullptr);
  // A file that cannot be opened is reported in the returned list like any other error. at(0)
  // throws if the list is empty, which fails the test instead of reading past the end.
  EXPECT_THAT(library.LoadFile((folder / "missing.json").string()).at(0), HasSubstr("cannot open"));
}

}  // namespace
}  // namespace engine
