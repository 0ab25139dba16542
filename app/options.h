// The command line of formshift.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// The frame time of a run that gives none: headless runs, and the frame count of --seconds.
inline constexpr double kDefaultFrameTime = 1.0 / 60.0;
// The most frames one run may ask for (about 46 hours of game time at 60 frames a second); a count
// beyond it is a mistake, such as a frame time of 1e-12, and could not end in reasonable time.
inline constexpr long long kMaxFrames = 10'000'000;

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
