#include "engine/platform/log.h"

#include <cstdio>
#include <deque>

#include "engine/platform/utf8.h"

namespace engine {
namespace {

struct LogState {
  std::deque<LogLine> capture;
  bool quiet = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view raw) {
  LogState& state = State();
  // Paths, script words and file contents reach log lines as they are; the log and every report
  // that carries it stay valid UTF-8.
  const std::string text = ToValidUtf8(raw);
  if (level == LogLevel::Warning || !state.quiet) {
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Warning ? "warning: " : "",
                 static_cast<int>(text.size()), text.data());
  }
  state.capture.push_back({level, text});
  if (state.capture.size() > kCaptureLimit) state.capture.pop_front();
}

std::vector<LogLine> Log::Captured() {
  const auto& capture = State().capture;
  return {capture.begin(), capture.end()};
}

std::vector<std::string> Log::CapturedWarnings() {
  std::vector<std::string> warnings;
  for (const LogLine& line : State().capture) {
    if (line.level == LogLevel::Warning) warnings.push_back(line.text);
  }
  return warnings;
}

void Log::ClearCapture() {
  State().capture.clear();
}

void Log::SetQuiet(bool quiet) {
  State().quiet = quiet;
}

}  // namespace engine
