// The string tables: every player-facing text of the data and of the code (game::texts, the
// settings screen's rows, the key and pad names) has its German entry, and the system's locale
// picks the language.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/input/gamepad.h"
#include "engine/input/key.h"
#include "engine/ui/text_table.h"
#include "game/core/player_settings.h"
#include "game/core/player_texts.h"
#include "game/ui/settings_screen.h"
#include "scenes/data_dir.h"
#include "support/run_binary.h"

namespace {

// One ASCII letter is enough. A text such as "01 : 15" has none, so the German check passes over
// it.
bool HasLetters(const std::string& text) {
  // The bytes are read as unsigned char because std::isalpha is undefined for negative values,
  // which UTF-8 bytes would give where char is signed.
  for (unsigned char c : text) {
    if (std::isalpha(c)) return true;
  }
  return false;
}

// Every UiText's text, every mission message, every key binding's label and every result-panel
// line under `json`.
void CollectTexts(const nlohmann::json& json, std::set<std::string>& texts) {
  if (json.is_object()) {
    // A missing "type" reads as "" and matches no case below, while one that isn't a string makes
    // value() throw.
    const std::string type = json.value("type", "");
    if (type == "UiText" && json.contains("text") && json["text"].is_string()) {
      texts.insert(json["text"].get<std::string>());
    }
    for (const char* field : {"Title", "Description"}) {
      if (json.contains(field) && json[field].is_string()) texts.insert(json[field]);
    }
    if (type == "KeyButtons") {
      // A binding without a label adds "", which HasLetters later rejects.
      for (const auto& binding : json.value("bindings", nlohmann::json::array()))
        texts.insert(binding.value("label", ""));
    }
    if (type == "LevelResult") {
      for (const auto& [key, value] : json.items()) {
        if (key.ends_with("Text") && value.is_string()) texts.insert(value.get<std::string>());
      }
    }
    // Descends into every member, including those read above; the set absorbs repeats, and plain
    // values end the recursion.
    for (const auto& [key, value] : json.items())
      CollectTexts(value, texts);
  } else if (json.is_array()) {
    for (const auto& value : json)
      CollectTexts(value, texts);
  }
}

// The key and pad button names the controls page and the legend show that are words.
void CollectInputNames(std::set<std::string>& texts) {
  for (int k = 0; k < engine::kKeyCount; ++k) {
    const std::string name(engine::KeyName(static_cast<engine::Key>(k)));
    // Single characters and names that start with a capital F stay out of the check.
    if (name.size() > 1 && name[0] != 'F') texts.insert(name);
  }
  for (int b = 0; b < engine::kGamepadButtonCount; ++b)
    texts.insert(std::string(engine::GamepadButtonName(static_cast<engine::GamepadButton>(b))));
}

// Problems are reported with EXPECT because ASSERT can't be used in a function that returns a
// value. A rejected table therefore fails the test, but the remaining files still load.
engine::TextTable LoadTables() {
  engine::TextTable table;
  const std::filesystem::path folder = std::filesystem::path(scenes::DataDir()) / "strings";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string problem =
        table.AddLanguage(nlohmann::json::parse(test::ReadFile(entry.path())));
    EXPECT_EQ(problem, "") << entry.path();
  }
  return table;
}

TEST(StringsTest, GermanHasEveryPlayerFacingText) {
  const engine::TextTable table = LoadTables();
  ASSERT_TRUE(table.Knows("de"));
  std::set<std::string> texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scenes::DataDir())) {
    // The tables themselves lie directly in "strings" and are not a source of texts to translate.
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "strings") {
      continue;
    }
    CollectTexts(nlohmann::json::parse(test::ReadFile(entry.path())), texts);
  }
  for (const auto& option : game::ui::SettingsScreen::Options())
    texts.insert(option.label);
  for (const char* text : game::texts::All())
    texts.insert(text);
  for (const game::GraphicsPreset& preset : game::kGraphicsPresets) {
    std::string name = preset.name;
    // The lookup needs the exact text, so a preset named "Low" is checked as "LOW".
    for (char& c : name)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    texts.insert(name);
  }
  CollectInputNames(texts);
  int missing = 0;
  for (const std::string& text : texts) {
    // The exemptions match whole texts only: a longer line containing "FORMSHIFT" still needs an
    // entry.
    if (!HasLetters(text) || text == "FORMSHIFT" || text == "X" || text == "II") continue;
    // Find reports a gap as null, whereas Translate would return the source text and hide it.
    if (table.Find("de", text) == nullptr) {
      ADD_FAILURE() << "no German for \"" << text << "\"";
      ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
}

TEST(StringsTest, TheSystemLocalePicksTheLanguage) {
  // The code before "_" or "-" decides, and a bare "de" also counts; "C.UTF-8", "POSIX", "x" and
  // an empty locale give "en".
  const std::pair<const char*, const char*> rows[] = {
      {"de_DE.UTF-8", "de"}, {"en_GB.UTF-8", "en"}, {"fr-FR", "fr"}, {"de", "de"},
      {"C.UTF-8", "en"},     {"POSIX", "en"},       {"", "en"},      {"x", "en"},
  };
  for (const auto& [locale, expected] : rows) {
    EXPECT_EQ(game::LanguageOfLocale(locale), expected) << locale;
  }
}

TEST(StringsTest, TextsWithoutAnEntryShowAsTheyAre) {
  engine::TextTable table = LoadTables();
  table.SetLanguage("de");
  EXPECT_EQ(table.Translate("PLAY"), "SPIELEN");
  EXPECT_EQ(table.Translate("01 : 15"), "01 : 15");
  // Set while German is active, so this shows that an unknown code drops the earlier choice:
  // "PLAY" goes from "SPIELEN" back to "PLAY".
  table.SetLanguage("xx");
  EXPECT_EQ(table.Language(), "en") << "an unknown language shows the source texts";
  EXPECT_EQ(table.Translate("PLAY"), "PLAY");
}

}  // namespace
