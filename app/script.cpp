/*
 * Turns script text into time-ordered ScriptLine records. Each line loses its comment, has its
 * time checked and is then split by verb: report, screenshot, drag and focus are parsed here,
 * while other verbs go to engine::ParseScriptAction. The first bad line ends the parse through the
 * local `fail`. Sorting comes last, because Session walks the result with a single forward index.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, const std::string& file,
                                                   std::string& error) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // A '#' cuts the line wherever it stands, so a file name in a script cannot contain one.
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::string at, time;
    if (!(words >> at)) continue;  // blank
    auto fail = [&](const std::string& what) {
      error = file + ":" + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    ScriptLine line;
    line.line = number;
    if (at != "at" || !(words >> time)) return fail("expected \"at SECONDS ACTION ...\"");
    char* end = nullptr;
    line.time = std::strtod(time.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole word must be consumed:
    // "1.5s" leaves "s" and is refused. "inf" and "nan" do parse, hence the finite check.
    if (end != time.c_str() + time.size() || !std::isfinite(line.time) || line.time < 0) {
      return fail("\"" + time + "\" is not a time in seconds");
    }
    std::string rest;
    std::getline(words, rest);
    std::istringstream restWords(rest);
    std::string verb, file2, extra;
    restWords >> verb;
    if (verb == "report" || verb == "screenshot") {
      if (!(restWords >> file2) || (restWords >> extra)) return fail(verb + " wants one FILE");
      (verb == "report" ? line.reportFile : line.screenshotFile) = file2;
    } else if (verb == "drag") {
      ScriptDrag drag;
      // The read into `extra` has to fail: a sixth word makes it succeed, and the line is refused.
      if (!(restWords >> drag.x1 >> drag.y1 >> drag.x2 >> drag.y2 >> drag.seconds) ||
          (restWords >> extra) || !std::isfinite(drag.seconds) || drag.seconds < 0) {
        return fail("drag wants X1 Y1 X2 Y2 SECONDS");
      }
      line.drag = drag;
    } else if (verb == "focus") {
      if (!(restWords >> file2) || (file2 != "lost" && file2 != "back") || (restWords >> extra)) {
        return fail("focus wants \"lost\" or \"back\"");
      }
      line.foreground = file2 == "back";
    } else {
      std::string actionError;
      auto action = engine::ParseScriptAction(rest, actionError);
      if (!action) return fail(actionError);
      line.action = std::move(*action);
    }
    lines.push_back(std::move(line));
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
  return lines;
}

}  // namespace app
