// Turning a command line into a started session, for every entry point of the program (the
// desktop's main loop and the browser page's animation frames).
#pragma once

#include <memory>

#include "app/session.h"

namespace app {

// Parses the options and starts the session. Null when the program should end now, with
// `exitCode` set: 0 after --help, 2 for bad options (with a message on stderr), the session's
// own code when it could not start.
std::unique_ptr<Session> Launch(int argc, char** argv, int& exitCode);

}  // namespace app
