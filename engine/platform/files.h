// Whole-file reads and durable whole-file replacement: the file functions the engine's stores
// (settings, caches) keep their data through. A build for another platform swaps this file's
// implementation for its own storage (an in-memory or persistent browser file system).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Appends the whole file to `bytes`. 0 when all of it was read, else the errno of the failure
// (ENOENT: there is no file).
int ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// Replaces `target` with `bytes` so that a crash at any point leaves either the old or the new
// file: the new contents go to a temporary file beside it (named for this process, so processes
// writing the same file never share one), are flushed, and are renamed over target; then the
// directory is flushed. Empty on success, else what went wrong.
std::string ReplaceFileDurably(const std::filesystem::path& target, std::string_view bytes);

// The rest of a durable replacement, for a caller that made its own temporary file: writes `bytes`
// to the open file `fd` (named `temp`, beside target), flushes and closes it, renames it over
// target and flushes the directory. fd is closed and, on failure, temp removed either way. Empty
// on success, else what went wrong.
std::string CommitReplacement(int fd, const std::filesystem::path& temp,
                              const std::filesystem::path& target, std::string_view bytes);

// Flushes a directory, so a rename or a new entry in it is on disk. Empty on success, else what
// went wrong.
std::string SyncDirectory(const std::filesystem::path& dir);

// The text of an errno value.
std::string ErrorText(int error);

}  // namespace engine
