// The languages player-facing texts are shown in. Texts are written in the source language
// (English) in data and code; each other language is a table from those texts to its own, and the
// UI renderer shows every text through the chosen table. A text without an entry (a number, a
// timer, a name) is shown as it is, so only words need tables.
//
// Data (data/strings/<code>.json): { "language": "de", "name": "Deutsch",
//                                    "texts": { "PLAY": "SPIELEN", ... } }
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class TextTable {
 public:
  static constexpr const char* kSourceLanguage = "en";

  // Adds (or replaces) a language from its data. Returns a problem ("no \"texts\" object") or an
  // empty string.
  std::string AddLanguage(const nlohmann::json& data);
  // The languages known, the source language first, then by code.
  std::vector<std::string> Languages() const;
  // The language's own name ("English", "Deutsch"); the code for an unknown one.
  std::string NameOf(std::string_view code) const;
  bool Knows(std::string_view code) const;

  // Chooses the language texts are shown in; an unknown code shows the source language.
  void SetLanguage(std::string_view code);
  const std::string& Language() const { return language_; }

  // `text` in the chosen language: its entry, or `text` itself.
  const std::string& Translate(const std::string& text) const;
  // The entry of `text` in language `code`, or null.
  const std::string* Find(std::string_view code, const std::string& text) const;

 private:
  struct Table {
    std::string name;
    std::map<std::string, std::string> texts;
  };
  std::map<std::string, Table, std::less<>> tables_;
  std::string language_ = kSourceLanguage;
  const Table* current_ = nullptr;
};

}  // namespace engine
