#include "engine/platform/system_locale.h"

#include <cstdlib>

namespace engine {

std::string SystemLocale() {
  // The order POSIX gives these variables for the language of messages.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace engine
