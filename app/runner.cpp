/*
 * Hands back Launch's exit code unless there is a session to run.
 */
#include "app/runner.h"

#include "app/launch.h"

namespace app {

int Main(int argc, char** argv) {
  int code = 0;
  std::unique_ptr<Session> session = Launch(argc, argv, code);
  return session ? session->Run() : code;
}

}  // namespace app
