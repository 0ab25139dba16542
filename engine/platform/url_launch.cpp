// Opening URLs on the desktop: the opener program, started without a shell.
#include "engine/platform/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/platform/log.h"

extern char** environ;

namespace engine {

UrlOpener::~UrlOpener() {
  // An opener that is still running is not waited for; it runs on without the game.
  ReapFinished();
}

bool UrlOpener::Launch(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // posix_spawnp takes an argv of non-const pointers, so it gets copies that live until the call
  // returns.
  std::string program = opener_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The error number is the return value; errno is not what reports it.
  if (error != 0) {
    Log::Warning("could not start the URL opener \"", opener_, "\": ", std::strerror(error));
    return false;
  }
  // Kept so that ReapFinished can collect the exit status; an uncollected child would stay a
  // zombie while the game runs.
  children_.push_back(static_cast<int>(pid));
  return true;
}

void UrlOpener::ReapFinished() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    return waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;  // done, or not ours any more
  });
}

}  // namespace engine
