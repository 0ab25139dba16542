// Where per-user files of the game live on disk.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The per-user data directory of the application appName (a single path component), following
// the XDG base-directory rules: $XDG_DATA_HOME/appName when that variable holds an absolute path,
// otherwise <home>/.local/share/appName. <home> is $HOME when it is absolute, else the home
// directory of the user's account entry. Returns an empty path when no home directory can be
// determined. Nothing is created on disk.
std::filesystem::path UserDataDir(std::string_view appName);

// The per-user cache directory of appName, by the same rules: $XDG_CACHE_HOME/appName when that
// variable holds an absolute path, otherwise <home>/.cache/appName. What is kept there can be
// made again; nothing is created on disk.
std::filesystem::path UserCacheDir(std::string_view appName);

// Makes the user files written so far outlast the process. A written and flushed file already
// does on a desktop, so this does nothing there; in the browser the user data directory is an
// in-memory copy of the page's persistent storage, and this starts copying it back (the copy
// finishes within moments, before a reload or a closed tab can lose it).
void FlushUserFiles();

}  // namespace engine
