// Who the application is, and whether it has been asked to end. The identifier and developer name
// name the per-user data directory and appear in reports; the application sets them once at
// start-up (from the command line or build settings) before anything reads them.
#pragma once

#include <string>
#include <utility>

namespace engine {

struct AppIdentity {
  std::string identifier = "com.formshift.game";
  std::string developerName = "Formshift Studio";
  std::string productName = "Formshift";
  std::string version = "0.1.0";
  // Development builds show diagnostics; on unless the build defines NDEBUG.
  bool developmentBuild = DevelopmentBuildDefault();

  static bool DevelopmentBuildDefault();
};

class AppInfo {
 public:
  explicit AppInfo(AppIdentity identity = {}) : identity_(std::move(identity)) {}

  const AppIdentity& Identity() const { return identity_; }
  void SetIdentity(AppIdentity identity) { identity_ = std::move(identity); }
  const std::string& Identifier() const { return identity_.identifier; }
  const std::string& DeveloperName() const { return identity_.developerName; }
  bool IsDevelopmentBuild() const { return identity_.developmentBuild; }

  // The system's locale (see SystemLocale), set by the application at start-up; empty until then
  // and when the system gives none.
  const std::string& Locale() const { return locale_; }
  void SetLocale(std::string locale) { locale_ = std::move(locale); }

  // Asks the frame loop to end after the current frame; the loop reads QuitRequested() once a
  // frame. Requests are not withdrawn.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // The application went to the background (its window lost the focus or was minimised, its
  // browser tab was hidden) or came back to the front. Every platform layer reports that here,
  // and only here; a level pauses itself on the loss. Repeated reports of the same state count
  // once.
  void SetForeground(bool foreground) {
    if (foreground == foreground_) return;
    foreground_ = foreground;
    if (!foreground) ++backgroundCount_;
  }
  bool Foreground() const { return foreground_; }
  // How often the application has gone to the background: a reader compares it with the count
  // it saw last, so each loss reaches every reader once.
  int BackgroundCount() const { return backgroundCount_; }

 private:
  AppIdentity identity_;
  std::string locale_;
  bool quitRequested_ = false;
  bool foreground_ = true;
  int backgroundCount_ = 0;
};

}  // namespace engine
