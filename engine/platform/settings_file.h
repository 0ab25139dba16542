// Where the settings store keeps its text: <dir>/settings.json, guarded by <dir>/settings.lock.
// All of the store's file handling is here, so another platform can keep the text elsewhere by
// providing this class.
//
// One process at a time writes a folder: Open takes the folder's lock, waiting a little for an
// instance that is closing, and without it opens the file for reading only. Stores of one process
// share the lock. Every write goes to a temporary file of its own beside the target (flushed, then
// renamed over it, then the folder flushed), so every reader, in any process, reads either the old
// or the new text whole.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/file_reader.h"

namespace engine {

class SettingsFile {
 public:
  // A file larger than this is refused unread.
  static constexpr std::size_t kSizeLimit = 1 << 20;

  enum class Access {
    Unbound,   // no folder: the store is in memory only
    ReadOnly,  // the text is read, nothing is written (see Problem())
    Writable,
  };

  SettingsFile();
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Binds to dir/settings.json, creating dir if needed. Unbound (with Problem()) when dir is not a
  // folder that can be made or read; ReadOnly when another process holds the folder's lock after
  // `lockWait`, or the folder cannot be written.
  Access Open(const std::filesystem::path& dir,
              std::chrono::milliseconds lockWait = std::chrono::milliseconds(2000));
  void Close();

  Access GetAccess() const { return access_; }
  // Why the file is read-only or unbound; empty while writable.
  const std::string& Problem() const { return problem_; }
  // dir/settings.json while bound, empty otherwise.
  const std::filesystem::path& Path() const { return path_; }

  // The file whole; refused unread when larger than kSizeLimit or not a regular file.
  FileRead Read() const;

  // Replaces the file's text durably. Empty on success, else what went wrong.
  std::string Replace(std::string_view bytes);

  // Renames the file to <file>.damaged-<unix-seconds>[-N], never over an earlier one. Empty on
  // success, else what went wrong; movedTo is the new name, or stays empty when there was no file.
  std::string SetAside(std::filesystem::path& movedTo);

 private:
  struct Lock;
  Access access_ = Access::Unbound;
  std::string problem_;
  std::filesystem::path path_;
  std::shared_ptr<Lock> lock_;
};

}  // namespace engine
