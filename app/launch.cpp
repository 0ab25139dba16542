/*
 * Takes a command line through parsing, the help request and session start in turn, and stops at
 * the first step that ends the program.
 */
#include "app/launch.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

std::unique_ptr<Session> Launch(int argc, char** argv, int& exitCode) {
  // argv[0] is skipped as the program's own name, so argc must be at least 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> options = ParseOptions(args, error);
  exitCode = 0;
  if (!options) {
    std::cerr << "formshift: " << error << "\n";
    exitCode = 2;
    return nullptr;
  }
  if (options->help) {
    std::cout << Usage();
    return nullptr;
  }
  auto session = std::make_unique<Session>(std::move(*options));
  if (const int code = session->Start(); code != 0) {
    exitCode = code;
    return nullptr;
  }
  return session;
}

}  // namespace app
