// The locale the player's system is set to, as the system writes it ("de_DE.UTF-8", "en-GB"), or
// empty when it gives none. On a desktop it is read from the environment (LC_ALL, then
// LC_MESSAGES, then LANG); a browser build answers with the browser's language instead. The
// application reads it once at start-up into AppInfo; game code asks AppInfo, never this.
#pragma once

#include <string>

namespace engine {

std::string SystemLocale();

}  // namespace engine
