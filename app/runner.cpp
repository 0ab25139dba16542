#include "app/runner.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"

namespace app {

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "formshift: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << Usage();
    return 0;
  }
  Session session(std::move(*options));
  if (const int code = session.Start(); code != 0) return code;
  return session.Run();
}

}  // namespace app
