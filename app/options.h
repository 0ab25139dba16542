// The command line of formshift.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  bool humanPlayer = false;        // the autoplay walks straight, without the navigation mesh
  std::optional<bool> fullscreen;  // --fullscreen / --windowed
  std::optional<int> windowWidth;  // --window-size WxH, in points
  std::optional<int> windowHeight;
  std::optional<std::string> scene;  // name or build index, as given
  std::optional<int> mission;        // --mission M --level L
  std::optional<int> level;
  std::optional<std::string> settingsDir;
  std::optional<unsigned long long> seed;
  // Fixed frame time, seconds. Headless runs default to 1/60; a window uses the real elapsed time
  // unless one is given.
  std::optional<double> frameTime;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::optional<std::string> scriptFile;
  std::optional<std::string> reportFile;
  std::optional<std::string> screenshotFile;
};

// Parses argv[1..]. On a problem returns nullopt and sets `error` to a message naming the option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text.
std::string Usage();

}  // namespace app
