/*
 * Stores one table of translations per language code and looks texts up in the chosen one.
 * SetLanguage points current_ at that table, and null means texts pass through untranslated.
 */
#include "engine/ui/text_table.h"

namespace engine {

std::string TextTable::AddLanguage(const nlohmann::json& data) {
  if (!data.is_object() || !data.contains("language") || !data["language"].is_string()) {
    return "no \"language\" code";
  }
  if (!data.contains("texts") || !data["texts"].is_object()) return "no \"texts\" object";
  const std::string code = data["language"].get<std::string>();
  // Filled aside and stored only once every text has passed, so bad data leaves the known
  // languages untouched.
  Table table;
  table.name = data.value("name", code);
  for (const auto& [from, to] : data["texts"].items()) {
    if (!to.is_string()) return "the text of \"" + from + "\" is not a string";
    table.texts[from] = to.get<std::string>();
  }
  tables_[code] = std::move(table);
  // The copy matters: SetLanguage overwrites language_ and then reads its argument again.
  SetLanguage(std::string(language_));  // the tables moved: find the current one again
  return {};
}

std::vector<std::string> TextTable::Languages() const {
  std::vector<std::string> codes{kSourceLanguage};
  for (const auto& [code, table] : tables_) {
    // The source language may have a table too; it is already listed first.
    if (code != kSourceLanguage) codes.push_back(code);
  }
  return codes;
}

std::string TextTable::NameOf(std::string_view code) const {
  if (auto it = tables_.find(code); it != tables_.end()) return it->second.name;
  return code == kSourceLanguage ? "English" : std::string(code);
}

bool TextTable::Knows(std::string_view code) const {
  return code == kSourceLanguage || tables_.find(code) != tables_.end();
}

void TextTable::SetLanguage(std::string_view code) {
  auto it = tables_.find(code);
  language_ = it != tables_.end() ? std::string(code) : std::string(kSourceLanguage);
  // A table for the source language can still be read through Find, but Translate does not use it.
  current_ = it != tables_.end() && code != kSourceLanguage ? &it->second : nullptr;
}

// Without an entry this returns the argument itself, so the caller's string must outlive the
// result.
const std::string& TextTable::Translate(const std::string& text) const {
  if (current_ == nullptr) return text;
  auto it = current_->texts.find(text);
  return it != current_->texts.end() ? it->second : text;
}

const std::string* TextTable::Find(std::string_view code, const std::string& text) const {
  auto table = tables_.find(code);
  if (table == tables_.end()) return nullptr;
  auto it = table->second.texts.find(text);
  return it != table->second.texts.end() ? &it->second : nullptr;
}

}  // namespace engine
