// Diagnostic log: free-text lines at two levels, written to stderr and kept in a capture that tests
// and run reports read. The log carries no behaviour; nothing may branch on what it holds except
// tests and the report.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  // Bytes that are not UTF-8 are shown as U+FFFD, on stderr and in the capture.
  static void Write(LogLevel level, std::string_view text);

  // Info("loaded ", count, " levels"): the pieces are streamed one after the other.
  template <class... Args>
  static void Info(const Args&... pieces) {
    Write(LogLevel::Info, Join(pieces...));
  }
  template <class... Args>
  static void Warning(const Args&... pieces) {
    Write(LogLevel::Warning, Join(pieces...));
  }

  // Every line written since start-up or the last ClearCapture(), oldest first. The capture keeps
  // at most kCaptureLimit lines; older ones are dropped first.
  static std::vector<LogLine> Captured();
  static std::vector<std::string> CapturedWarnings();
  static void ClearCapture();

  // Quiet mode keeps capturing but no longer writes information lines to stderr (warnings still
  // go there).
  static void SetQuiet(bool quiet);

  static constexpr std::size_t kCaptureLimit = 10000;

  template <class... Args>
  static std::string Join(const Args&... pieces) {
    std::ostringstream out;
    (out << ... << pieces);
    return out.str();
  }
};

}  // namespace engine
