// Where the running program is on disk.
#pragma once

#include <filesystem>

namespace engine {

// The absolute path of the running executable, with links resolved; empty when the system does
// not say.
std::filesystem::path ExecutablePath();

}  // namespace engine
