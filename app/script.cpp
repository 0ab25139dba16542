#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {
namespace {

bool ToNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text,
                                                     const std::string& file, std::string& error) {
  std::vector<ScriptAction> actions;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;)
      w.push_back(word);
    if (w.empty()) continue;

    auto fail = [&](const std::string& what) {
      error = file + ":" + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    ScriptAction a;
    a.line = number;
    if (w[0] != "at" || w.size() < 3) return fail("expected \"at SECONDS ACTION ...\"");
    if (!ToNumber(w[1], a.time) || a.time < 0)
      return fail("\"" + w[1] + "\" is not a time in seconds");
    const std::string& verb = w[2];
    auto argCount = [&](std::size_t n, const char* shape) -> bool {
      if (w.size() != 3 + n) {
        error =
            file + ":" + std::to_string(number) + ": expected \"at T " + verb + " " + shape + "\"";
        return false;
      }
      return true;
    };
    auto number2 = [&](std::size_t i, float& out) -> bool {
      double d = 0;
      if (!ToNumber(w[i], d)) {
        error = file + ":" + std::to_string(number) + ": \"" + w[i] + "\" is not a number";
        return false;
      }
      out = static_cast<float>(d);
      return true;
    };
    if (verb == "press" || verb == "release" || verb == "key" || verb == "report") {
      if (!argCount(1, verb == "key" ? "KEY" : verb == "report" ? "FILE" : "NAME"))
        return std::nullopt;
      a.kind = verb == "press"     ? ScriptAction::Kind::Press
               : verb == "release" ? ScriptAction::Kind::Release
               : verb == "key"     ? ScriptAction::Kind::Key
                                   : ScriptAction::Kind::Report;
      a.name = w[3];
    } else if (verb == "axis") {
      if (!argCount(3, "NAME X Y") || !number2(4, a.x) || !number2(5, a.y)) return std::nullopt;
      a.kind = ScriptAction::Kind::Axis;
      a.name = w[3];
    } else if (verb == "tap") {
      if (!argCount(2, "X Y") || !number2(3, a.x) || !number2(4, a.y)) return std::nullopt;
      a.kind = ScriptAction::Kind::Tap;
    } else {
      return fail("unknown action \"" + verb + "\" (press, release, axis, key, tap, report)");
    }
    actions.push_back(std::move(a));
  }
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
  return actions;
}

}  // namespace app
