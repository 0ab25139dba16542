/*
 * Holds settings in memory and tries to write the whole set back to the file after each change.
 * Open binds the file and Load fills `values`; the getters then read memory only, while Set,
 * DeleteKey and DeleteAll change memory first and call Save. While `saved` is false, even a call
 * that changes nothing tries the write again, and `damagedInPlace` makes Save move the bad file
 * away before it writes. SetKeyRules belongs before Open, since values already held are not
 * checked again.
 */
#include "engine/platform/settings_store.h"

#include <utility>

#include "engine/platform/log.h"
#include "engine/platform/utf8.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

}  // namespace

SettingsStore::SettingsStore() = default;

void SettingsStore::SetKeyRules(SettingsKeyRules keyRules) {
  rules = std::move(keyRules);
}

void SettingsStore::ClearState() {
  saved = true;
  damagedInPlace = false;
  failureReported = false;
  openFailed = false;
}

bool SettingsStore::Open(const fs::path& dir) {
  ClearState();
  if (file.Open(dir) == SettingsFile::Access::Unbound) {
    // Load is not reached on this path, so values already in memory stay.
    openFailed = true;
    Log::Warning("settings: cannot use the directory ", dir.string(), " (", file.Problem(),
                 "); settings are kept in memory only");
    return false;
  }
  if (file.GetAccess() == SettingsFile::Access::ReadOnly) {
    Log::Warning("settings: ", file.Path().string(),
                 " is opened for reading only: ", file.Problem(),
                 "; changes in this run are kept in memory only");
  }
  Load();
  return true;
}

void SettingsStore::Load() {
  // Goes up with every Load and Save, including those that write nothing.
  ++revision;
  values.clear();
  const fs::path& path = file.Path();
  const bool writable = file.GetAccess() == SettingsFile::Access::Writable;
  const FileRead read = file.Read();
  // No file yet is a normal start: empty values, no warning and nothing to move aside.
  if (read.outcome == FileRead::Missing) return;
  DecodedSettings decoded;
  if (read.outcome == FileRead::Refused) {
    decoded.unusable = read.problem;
  } else {
    decoded = DecodeSettings(read.bytes, rules);
  }
  for (const std::string& problem : decoded.problems) {
    Log::Warning("settings: ", path.string(), ": ", problem);
  }
  values = std::move(decoded.values);
  // One dropped or changed key is enough to go on from here: in a writable folder the original is
  // put aside under another name before Save writes the reduced set.
  if (decoded.unusable.empty() && decoded.problems.empty()) return;

  const std::string what = decoded.unusable.empty()
                               ? std::string("the other keys are kept")
                               : Log::Join("it is damaged: ", decoded.unusable);
  if (!writable) {
    Log::Warning("settings: ", path.string(), ": ", what, "; the file is left as it is");
    return;
  }
  fs::path movedTo;
  if (const std::string failure = file.SetAside(movedTo); !failure.empty()) {
    damagedInPlace = true;
    // Makes the next Set or delete reach Save, and so retry the move, even if it changes nothing.
    saved = false;
    Log::Warning("settings: ", path.string(), ": ", what, "; it cannot be moved aside (", failure,
                 ") so it is left untouched, and settings are not saved until it can be");
    return;
  }
  Log::Warning(
      "settings: ", path.string(), ": ", what, "; moved it to ", movedTo.string(),
      decoded.unusable.empty() ? " and saved the rest" : " and starting with empty settings");
  // When no value was kept, no new file is written, and the next start simply finds none.
  if (!values.empty()) Save();
}

void SettingsStore::Save() {
  ++revision;
  if (file.GetAccess() == SettingsFile::Access::Unbound) return;
  // Stays false on every early return below, and CanSave passes that on.
  saved = false;
  // Read-only: already said when the file was opened.
  if (file.GetAccess() == SettingsFile::Access::ReadOnly) return;
  // Replace would overwrite the damaged original, so nothing is written until it has been moved.
  // An empty movedTo means the file was already gone.
  if (damagedInPlace) {
    fs::path movedTo;
    if (const std::string failure = file.SetAside(movedTo); !failure.empty()) {
      if (!failureReported) {
        Log::Warning("settings: not saved: the damaged ", file.Path().string(),
                     " still cannot be moved aside (", failure, ")");
      }
      failureReported = true;
      return;
    }
    damagedInPlace = false;
    if (!movedTo.empty()) {
      Log::Info("settings: moved the damaged ", file.Path().string(), " to ", movedTo.string());
    }
  }
  if (const std::string failure = file.Replace(EncodeSettings(values)); !failure.empty()) {
    // A run of failures gives one warning; the next successful save clears the flag and logs that
    // saving works again.
    if (!failureReported) {
      Log::Warning("settings: cannot save ", file.Path().string(), " (", failure,
                   "); changes are kept in memory only until a save succeeds");
    }
    failureReported = true;
    return;
  }
  if (failureReported) Log::Info("settings: saved ", file.Path().string(), " again");
  failureReported = false;
  saved = true;
}

// Text is checked here, before it enters `values`, because EncodeSettings would otherwise throw on
// it at every later save.
void SettingsStore::Set(std::string_view key, Value value) {
  if (!IsValidUtf8(key)) {
    Log::Warning("settings: refused a key that is not valid UTF-8");
    return;
  }
  if (const std::string* text = std::get_if<std::string>(&value); text && !IsValidUtf8(*text)) {
    Log::Warning("settings: refused a value for \"", key, "\" that is not valid UTF-8");
    return;
  }
  // Done before the comparison: with a range of 0 to 100 and a saved 100, setting 150 becomes 100
  // and returns without a write.
  value = KeepInRange(FindRule(rules, key), std::move(value));
  const auto found = values.find(key);
  if (found != values.end() && found->second == value && saved) return;
  if (found != values.end()) {
    found->second = std::move(value);
  } else {
    values.emplace(std::string(key), std::move(value));
  }
  Save();
}

// A key that holds a string gives the default too; nothing is converted between the types.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  const int* number = std::get_if<int>(&found->second);
  return number ? *number : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&found->second);
  return text ? *text : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto found = values.find(key);
  // With an earlier write still outstanding, an absent key goes on to Save as well.
  if (found == values.end() && saved) return;
  if (found != values.end()) values.erase(found);
  Save();
}

// The file is not removed: Save writes an empty object over it.
void SettingsStore::DeleteAll() {
  if (values.empty() && saved) return;
  values.clear();
  Save();
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values)
    entries.push_back({key, value});
  return entries;
}

const fs::path& SettingsStore::FilePath() const {
  return file.Path();
}

// Unbound access alone does not make this false; a failed Open does, through openFailed.
bool SettingsStore::CanSave() const {
  return !openFailed && saved && file.GetAccess() != SettingsFile::Access::ReadOnly;
}

}  // namespace engine
