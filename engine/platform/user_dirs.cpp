/*
 * Builds per-user directory paths from the environment, with the account database as the last
 * resort for the home directory. An empty path stands for "not found" at each step, and BaseDir
 * passes it on to the caller.
 */
#include "engine/platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

// Relative values are ignored: they would resolve against whatever the working directory happens
// to be, which is never where the user's files are.
std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  // An empty value fails this test too, since its first character is the terminator.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path AccountHomeDir() {
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size.
  if (bufferSize <= 0) bufferSize = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
  passwd entry{};
  passwd* found = nullptr;
  // A missing account entry is reported as success with found left null, so both are checked.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != '/') {
    return {};
  }
  // pw_dir points into buffer; the returned path copies it before buffer is freed.
  return found->pw_dir;
}

// $variable/appName, else <home>/underHome/appName.
std::filesystem::path BaseDir(const char* variable, const std::filesystem::path& underHome,
                              std::string_view appName) {
  if (std::filesystem::path base = AbsoluteFromEnv(variable); !base.empty()) return base / appName;
  std::filesystem::path home = AbsoluteFromEnv("HOME");
  if (home.empty()) home = AccountHomeDir();
  if (home.empty()) return {};
  return home / underHome / appName;
}

}  // namespace

std::filesystem::path UserDataDir(std::string_view appName) {
  return BaseDir("XDG_DATA_HOME", std::filesystem::path(".local") / "share", appName);
}

std::filesystem::path UserCacheDir(std::string_view appName) {
  return BaseDir("XDG_CACHE_HOME", ".cache", appName);
}

void FlushUserFiles() {}

}  // namespace engine
