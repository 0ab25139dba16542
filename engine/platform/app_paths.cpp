/*
 * Asks Linux's /proc for the program's own path; an error gives an empty path.
 */
#include "engine/platform/app_paths.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self;
}

}  // namespace engine
