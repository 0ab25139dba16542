// User files in the browser: the page mounts its persistent storage at /user and loads it before
// the game starts (web/pre.js); this side writes there and asks for the copy back after a write.
#include <emscripten.h>

#include "engine/platform/user_dirs.h"

namespace engine {

std::filesystem::path UserDataDir(std::string_view appName) {
  return std::filesystem::path("/user") / appName;
}

// What is kept there can be made again (the baked navigation mesh): the page's in-memory file
// system is enough, and it keeps the persistent storage small.
std::filesystem::path UserCacheDir(std::string_view appName) {
  return std::filesystem::path("/cache") / appName;
}

void FlushUserFiles() {
  // clang-format off
  EM_ASM({ if (Module.formshiftSyncUserFiles) Module.formshiftSyncUserFiles(); });
  // clang-format on
}

}  // namespace engine
