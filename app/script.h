// Scripts of timed user actions for headless runs, one action a line:
//   at 1.5 press OnPunch_Clicked     at 2 axis PlayerControl 0 1     at 3 key G
//   at 1.8 release OnPunch_Clicked   at 4 tap 640 360                at 5 report mid.json
// Times are unscaled seconds since the start of the run; blank lines and '#' comments are skipped.
// The user actions are the input module's (engine/input/script_action.h); "report" is the runner's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/script_action.h"

namespace app {

struct ScriptLine {
  double time = 0.0;
  int line = 0;
  std::optional<std::string> reportFile;  // "report FILE"; otherwise `action` applies
  engine::ScriptAction action;
};

// Parses a script's text; lines come out sorted by time (stable for equal times). On the first bad
// line returns nullopt and sets `error` to "FILE:LINE: what is wrong".
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, const std::string& file,
                                                   std::string& error);

}  // namespace app
