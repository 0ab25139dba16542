// Persistent per-user settings: a flat map from text keys to int or string values, kept in
// <dir>/settings.json as one JSON object, e.g. { "musicVolume": 80, "playerName": "Ada" }.
//
// Every change is on disk before the call returns (written to a temporary file in the same
// directory, flushed, renamed over the old file, directory flushed), so a crash or power loss
// leaves either the old or the new contents, never a mix. A file that cannot be read as settings
// is moved aside to settings.json.damaged-<unix-seconds>[-N] (never over an earlier one) and the
// store starts empty; its bytes are never overwritten. Disk trouble is reported through
// Log::Warning and never stops the game: the store then goes on working in memory.
//
// One store per directory and process; not thread-safe.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SettingsStore {
 public:
  using Value = std::variant<int, std::string>;

  // Every stored key with its value, sorted by key, for reports.
  struct Entry {
    std::string key;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  // Empty and in memory only until Open() succeeds.
  SettingsStore();

  // Binds the store to dir/settings.json, creating dir (and its parents) if needed, and replaces
  // the store's contents with the file's. A missing file reads as empty; a damaged one is set
  // aside as described above. Returns false, with a warning, only if dir cannot be created or is
  // not a writable directory; the store is then unbound and keeps its current contents in memory.
  bool Open(const std::filesystem::path& dir);

  // The stored value, or defaultValue when the key is absent or holds the other type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Sets the key to the value, replacing a value of either type. Keys and strings are UTF-8;
  // invalid sequences are replaced by U+FFFD (with a warning) so the value read now is the one
  // read after a restart.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  std::vector<Entry> Entries() const;

  // dir/settings.json while bound, empty otherwise.
  const std::filesystem::path& FilePath() const;

 private:
  void Set(std::string_view key, Value value);
  void Load();
  bool SetDamagedFileAside();
  void Save();

  std::map<std::string, Value, std::less<>> values;
  std::filesystem::path filePath;
  // The file on disk matches `values`; a failed write clears it so the next change retries.
  bool saved = true;
  // A damaged file still sits at filePath because it could not be moved aside; nothing may be
  // written there until it has been.
  bool damagedInPlace = false;
};

}  // namespace engine
