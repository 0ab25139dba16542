// Opening links from the browser build: a new tab, with no opener handle back to the game's page
// and no referrer.
#include <emscripten.h>

#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
  // With "noopener" the browser hands back no window, so only an exception reads as failure.
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

UrlOpener::~UrlOpener() = default;

bool UrlOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    // The URL goes into the log only by its length: it may hold control characters.
    Log::Warning("refused to open a URL of ", url.size(),
                 " characters: only plain http and https URLs are opened");
    return false;
  }
  opened_.Push(std::string(url));
  if (headless_) {
    Log::Info("headless: recorded URL ", opened_.Items().back());
    return true;
  }
  return OpenInNewTab(opened_.Items().back().c_str()) != 0;
}

void UrlOpener::ReapFinished() {}

}  // namespace engine
