// Scripts of timed user actions, one action a line:
//   at 1.5 press OnPunch_Clicked     at 2 axis PlayerControl 0 1     at 3 key G
//   at 1.8 release OnPunch_Clicked   at 4 tap 640 360                at 5 report mid.json
//   at 6 screenshot six.png          at 7 drag 900 400 300 400 0.5   at 8 focus lost
// Times are unscaled seconds since the start of the run; blank lines and '#' comments are skipped.
// The user actions are the input module's (engine/input/script_action.h); "report", "screenshot",
// "drag" (the pointer pressed at X1 Y1, moved to X2 Y2 over S seconds and released there) and
// "focus lost|back" (the application going to the background and back) are the runner's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/script_action.h"

namespace app {

struct ScriptDrag {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  double seconds = 0.0;
};

struct ScriptLine {
  double time = 0.0;
  int line = 0;
  std::optional<std::string> reportFile;      // "report FILE"
  std::optional<std::string> screenshotFile;  // "screenshot FILE"
  std::optional<ScriptDrag> drag;             // "drag X1 Y1 X2 Y2 S"
  std::optional<bool> foreground;             // "focus lost" (false), "focus back" (true)
  engine::ScriptAction action;                // when none of the above is set
};

// Parses a script's text; lines come out sorted by time (stable for equal times). On the first bad
// line returns nullopt and sets `error` to "FILE:LINE: what is wrong".
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, const std::string& file,
                                                   std::string& error);

}  // namespace app
