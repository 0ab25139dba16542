/*
 * Turns the argument list into one Options value in two stages. A loop reads the arguments from
 * left to right and checks and stores each value on its own; the checks that compare options with
 * one another wait until the loop is over, so options may come in any order. The first problem
 * found fills the error text and ends the parse without a value. Numbers go through two strict
 * helpers, which accept a text only when all of it is a number. The help text is a fixed string,
 * kept apart from the parsing.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {

// strtod stops at the first character it cannot use, so the end pointer must have reached the end
// of the text: "1.5s" fails. The finite test turns down "inf", "nan" and values too large for a
// double, such as "1e999".
bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// Stream output keeps six significant digits and switches to exponents, so a frame time of 1e-12
// reads as such in a message; std::to_string would print 0.000000.
std::string FormatNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// from_chars takes no leading space or plus sign, and a minus only for signed types, so "-1" fails
// for the unsigned seed. A number too large for Int comes back as an error instead of wrapping,
// and "12x" fails because ptr stops before last.
template <class Int>
bool ParseInt(const std::string& text, Int& out) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && !text.empty();
}

}  // namespace

// The default frame time and the frame limit are typed out in this text, so a change to
// kDefaultFrameTime or kMaxFrames must be made here too.
std::string Usage() {
  return R"(Usage: formshift [options]

Runs the game: a window with sound, starting at the start-up scene, unless told otherwise.

Options:
  --help                 Show this text and exit.
  --headless             No window and no sound device; a fixed frame time; for tests and tools.
                         Runs 10 seconds unless --seconds or --frames says otherwise.
  --scene NAME|INDEX     Start in this scene of the build list (0 Startup, 1 Gameplay, 2 MainMenu).
  --mission M --level L  Choose mission M (1 or 2) and level L (1-5 for mission 1, 6-10 for
                         mission 2) as the menu would, and start in Gameplay unless --scene is given.
  --settings-dir DIR     Keep stored settings in DIR instead of the user's data directory.
  --seed N               Seed of the random source (default 1 headless).
  --frame-time S         Frame time of a headless run in seconds (default 1/60).
  --seconds S            Run for S seconds of game time (unscaled), in a window too.
  --frames N             Run for N frames (at most 10000000, as for --seconds).
  --script FILE          Play timed user actions from FILE (see below; at most 1 MB).
  --report FILE          Write a JSON report of the run's end state to FILE.
  --screenshot FILE      Write a PNG of the last frame (needs a window: not with --headless).
  --autoplay             Play as a user would, through the controls and buttons only.
  --human-player         As --autoplay, but the way a new player plays: straight at the
                         nearest enemy as seen, with no knowledge of the streets' routes.
  --fullscreen, --windowed
                         Start full screen or in a window (default: a window).
  --window-size WxH      The window's size in points (default 1280x720), e.g. 720x1280 for a
                         tall phone-like screen.

Script lines (times in unscaled seconds since the start of the run; '#' starts a comment):
  at T press NAME        Press the UI button whose object name is NAME.
  at T release NAME      Release it.
  at T axis NAME X Y     Set the axes of a virtual control ("PlayerControl", "CameraControl").
  at T key K             Tap a key (for example G, Space, Escape).
  at T tap X Y           Tap the pointer at pixel X, Y.
  at T report FILE       Write a report now.
  at T screenshot FILE   Write a PNG of the frame as it stands (windowed runs).
  at T drag X1 Y1 X2 Y2 S
                         Press the pointer at X1 Y1, move it to X2 Y2 over S seconds, release.
  at T focus lost|back   The game goes to the background (focus lost, minimised) or comes back.

Exit codes: 0 done, 1 the game could not start (unusable data), 2 bad command line or script.
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like, so "-5" reaches the option's own range
    // check. Advancing i keeps the loop from reading the value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      // Only noted here: parsing goes on, so a mistake elsewhere on the line is reported instead
      // of the help.
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--human-player") {
      o.autoplay = true;
      o.humanPlayer = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--windowed") {
      // Stored as false, not cleared, so that it differs from no choice at all; the later of the
      // two flags wins.
      o.fullscreen = false;
    } else if (arg == "--window-size") {
      if (!value(v)) return std::nullopt;
      // "720x1280" splits at index 3 into 720 and 1280. A second x stays in the height part and
      // makes ParseInt fail.
      const std::size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window-size needs WIDTHxHEIGHT, each 64 to 16384, not \"" + v + "\"";
        return std::nullopt;
      }
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--scene needs a scene name or build index";
        return std::nullopt;
      }
      o.scene = v;
    } else if (arg == "--mission" || arg == "--level") {
      if (!value(v)) return std::nullopt;
      int n = 0;
      // Only the lower bound is tested here: the highest level depends on the mission, which may
      // come later on the line.
      if (!ParseInt(v, n) || n < 1) {
        error = arg + " needs a whole number of 1 or more, not \"" + v + "\"";
        return std::nullopt;
      }
      (arg == "--mission" ? o.mission : o.level) = n;
    } else if (arg == "--settings-dir") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--settings-dir needs a directory";
        return std::nullopt;
      }
      o.settingsDir = v;
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      unsigned long long seed = 0;
      if (!ParseInt(v, seed)) {
        error = "--seed needs a whole number of 0 or more, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--frame-time" || arg == "--seconds") {
      if (!value(v)) return std::nullopt;
      double d = 0;
      const bool isFrameTime = arg == "--frame-time";
      // A frame time of 0 is refused because the frame count below divides by it; 0 seconds is
      // accepted.
      if (!ParseDouble(v, d) || d < 0 || (isFrameTime && (d <= 0 || d > 1))) {
        error =
            arg +
            (isFrameTime ? " needs seconds above 0 and at most 1" : " needs seconds of 0 or more") +
            ", not \"" + v + "\"";
        return std::nullopt;
      }
      (isFrameTime ? o.frameTime.emplace() : o.seconds.emplace()) = d;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      long long n = 0;
      if (!ParseInt(v, n) || n < 0) {
        error = "--frames needs a whole number of 0 or more, not \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (arg == "--script" || arg == "--report" || arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = arg + " needs a file name";
        return std::nullopt;
      }
      (arg == "--script" ? o.scriptFile : arg == "--report" ? o.reportFile : o.screenshotFile) = v;
    } else {
      error = "unknown option \"" + arg + "\" (see --help)";
      return std::nullopt;
    }
  }
  // Either one alone is refused, so the checks below may read the level whenever a mission is set.
  if (o.mission.has_value() != o.level.has_value()) {
    error = "--mission and --level go together";
    return std::nullopt;
  }
  if (o.mission && *o.mission > 2) {
    error = "--mission is 1 or 2";
    return std::nullopt;
  }
  if (o.mission) {
    // Mission 1 covers levels 1 to 5, mission 2 levels 6 to 10. Mission 2 with level 3 fails, as 3
    // is below 6. The check above has left only 1 and 2 as missions.
    const int first = *o.mission == 1 ? 1 : 6;
    if (*o.level < first || *o.level > first + 4) {
      error = "--level of mission " + std::to_string(*o.mission) + " is " + std::to_string(first) +
              " to " + std::to_string(first + 4);
      return std::nullopt;
    }
  }
  if (o.seconds && o.frames) {
    error = "give --seconds or --frames, not both";
    return std::nullopt;
  }
  if (o.frames && *o.frames > kMaxFrames) {
    error = "--frames is at most " + std::to_string(kMaxFrames);
    return std::nullopt;
  }
  // The limit applies to the frames that the seconds amount to: 200000 s at 1/60 s is 12 million
  // and is refused, while at 0.1 s it is 2 million and passes. The division stays in double, so a
  // tiny frame time gives a huge or infinite result that still compares as too many.
  if (o.seconds && *o.seconds / o.frameTime.value_or(kDefaultFrameTime) > kMaxFrames) {
    error = "--seconds " + FormatNumber(*o.seconds) + " at a frame time of " +
            FormatNumber(o.frameTime.value_or(kDefaultFrameTime)) + " s is more than " +
            std::to_string(kMaxFrames) + " frames";
    return std::nullopt;
  }
  if (o.headless && o.screenshotFile) {
    error = "--screenshot needs a window; it cannot be used with --headless";
    return std::nullopt;
  }
  // Options that were not given stay empty, so the caller can tell them from ones set to the
  // default value.
  return o;
}

}  // namespace app
