// Opens web pages (the store page, the privacy policy) in the desktop's browser.
//
// Only plain http and https URLs are opened (IsPlainWebUrl in web_url.h); anything else is
// refused with a warning. An accepted URL is handed to the opener program (xdg-open by default)
// as its one argument, started with posix_spawnp: no shell is involved, so nothing in a URL is
// ever run as a command. The opener's standard input and output are /dev/null. In the browser
// the page opens it in a new tab that gets no handle back to the game's page.
//
// In headless runs the URL is only recorded. Either way every accepted URL is kept, in order, for
// the run report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/event_list.h"
#include "engine/platform/web_url.h"

namespace engine {

class UrlOpener {
 public:
  explicit UrlOpener(bool headless = false) : headless_(headless) {}
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  void SetHeadless(bool headless) { headless_ = headless; }
  bool Headless() const { return headless_; }
  // The program that opens URLs, looked up in PATH unless it contains a '/'.
  void SetOpener(std::string program) { opener_ = std::move(program); }
  const std::string& Opener() const { return opener_; }

  // True when the URL was accepted and (unless headless) the opener was started. False, with a
  // warning, for a refused URL or an opener that could not be started.
  bool Open(std::string_view url);
  // The latest accepted URLs (see EventList), oldest first.
  const std::vector<std::string>& OpenedUrls() const { return opened_.Items(); }
  std::size_t OpenedUrlsDropped() const { return opened_.Dropped(); }

  // Whether Open() would accept this URL.
  static bool IsOpenable(std::string_view url) { return IsPlainWebUrl(url); }

 private:
  // Hands an accepted URL to the platform's opener (url_launch.cpp, url_launch_web.cpp): false,
  // with a warning, when it could not be started.
  bool Launch(const std::string& url);
  void ReapFinished();

  bool headless_;
  std::string opener_ = "xdg-open";
  EventList<std::string> opened_;
  std::vector<int> children_;  // opener processes not yet waited for
};

}  // namespace engine
