// Scripts of timed user actions for headless runs, one action a line:
//   at 1.5 press OnPunch_Clicked     at 2 axis PlayerControl 0 1     at 3 key G
//   at 1.8 release OnPunch_Clicked   at 4 tap 640 360                at 5 report mid.json
// Times are unscaled seconds since the start of the run; blank lines and '#' comments are skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptAction {
  enum class Kind { Press, Release, Axis, Key, Tap, Report };
  double time = 0.0;
  Kind kind = Kind::Press;
  std::string name;  // button, control, key or report file
  float x = 0.0f;
  float y = 0.0f;
  int line = 0;
};

// Parses a script's text; actions come out sorted by time (stable for equal times). On the first
// bad line returns nullopt and sets `error` to "FILE:LINE: what is wrong".
std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text,
                                                     const std::string& file, std::string& error);

}  // namespace app
