// Runs the formshift binary as a user would, with its own settings directory, and collects what it
// says. No shell is involved: arguments arrive exactly as given.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace test {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "formshift-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The environment a run gets: this process's, with the locale variables replaced by
// `localeVars` ("LANG=de_DE.UTF-8"), so the machine's own locale never decides what a test sees;
// without any the run has the plain "C" locale.
inline std::vector<std::string> RunEnvironment(const std::vector<std::string>& localeVars) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    if (var.rfind("LANG=", 0) == 0 || var.rfind("LC_", 0) == 0) continue;
    env.push_back(var);
  }
  if (localeVars.empty()) env.push_back("LANG=C");
  env.insert(env.end(), localeVars.begin(), localeVars.end());
  return env;
}

inline RunResult RunFormshift(const std::vector<std::string>& args, const TempDir& dir,
                              const std::vector<std::string>& localeVars = {}) {
  // Never the user's own cache, even when a test runs outside ctest (which sets its own).
  setenv("XDG_CACHE_HOME",
         (std::filesystem::temp_directory_path() / "formshift-test-cache").c_str(), 0);
  const std::string outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> all{FORMSHIFT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = RunEnvironment(localeVars);
  std::vector<char*> envp;
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  RunResult result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  return result;
}

}  // namespace test
