#include "engine/platform/app_info.h"

namespace engine {

// Decided here, in the engine's own build, not in whichever file includes the header.
bool AppIdentity::DevelopmentBuildDefault() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

}  // namespace engine
