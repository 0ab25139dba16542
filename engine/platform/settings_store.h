// Persistent per-user settings: a flat map from text keys to int or string values, kept in
// <dir>/settings.json (see SettingsFile for the file, SettingsCodec for its text).
//
// Every change is on disk before the call returns, so a crash or power loss leaves either the old
// or the new contents, never a mix. A file that cannot be read as settings at all is moved aside
// to settings.json.damaged-<unix-seconds>[-N] (never over an earlier one) and the store starts
// empty; its bytes are never overwritten. A file with some unusable keys keeps every other key;
// the file as it was is set aside the same way and the mended contents are written.
//
// Disk trouble never stops the game and never hides what was stored: a folder that cannot be
// written (read-only, or in use by another instance of the game) is still read, and a write that
// fails (a full disk) keeps the change; in both cases changes live in memory, CanSave() turns
// false and a warning says why.
//
// Not thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/settings_codec.h"
#include "engine/platform/settings_file.h"

namespace engine {

class SettingsStore {
 public:
  using Value = SettingsValue;

  // Every stored key with its value, sorted by key, for reports.
  struct Entry {
    std::string key;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  // Empty and in memory only until Open() succeeds.
  SettingsStore();

  // What the keys must hold; applied when a file is read and on every write. Set before Open().
  void SetKeyRules(SettingsKeyRules rules);

  // Binds the store to dir/settings.json, creating dir (and its parents) if needed, and replaces
  // the store's contents with the file's. A missing file reads as empty; damage is handled as
  // described above. Returns false, with a warning, only if dir cannot be created or read as a
  // directory; the store is then unbound and keeps its current contents in memory.
  bool Open(const std::filesystem::path& dir);

  // The stored value, or defaultValue when the key is absent or holds the other type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Sets the key to the value, replacing a value of either type; an int with a rule is kept in
  // its range. Keys and strings are UTF-8: text that is not is refused with a warning, so the
  // value read now is always the one read after a restart.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  std::vector<Entry> Entries() const;

  // dir/settings.json while bound, empty otherwise.
  const std::filesystem::path& FilePath() const;

  // False while changes are kept in memory only: Open() failed, the store is bound to a file it
  // may not write, or its last write failed. A store never opened (in-memory use) reports true.
  bool CanSave() const;

  // A count that goes up whenever the stored values may have changed (a write, a deletion, the
  // file read by Open), so a reader that applies them can skip the frames in which nothing did.
  std::uint64_t Revision() const { return revision; }

 private:
  void Set(std::string_view key, Value value);
  void Load();
  void Save();
  void ClearState();

  SettingsValues values;
  SettingsKeyRules rules;
  SettingsFile file;
  // The file on disk matches `values`; a failed write clears it so the next change retries.
  bool saved = true;
  // A damaged file still sits at the file's path because it could not be moved aside; nothing may
  // be written there until it has been.
  bool damagedInPlace = false;
  // A failed write has been reported; the next failures stay quiet until a write succeeds.
  bool failureReported = false;
  bool openFailed = false;
  std::uint64_t revision = 0;
};

}  // namespace engine
