#include "engine/platform/url_opener.h"

#include "engine/platform/log.h"

namespace engine {

bool UrlOpener::Open(std::string_view url) {
  ReapFinished();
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
  return Launch(opened_.Items().back());
}

}  // namespace engine
