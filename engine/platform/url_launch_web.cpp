// Opening links from the browser build: a new tab, with no opener handle back to the game's page
// and no referrer.
#include <emscripten.h>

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

bool UrlOpener::Launch(const std::string& url) {
  return OpenInNewTab(url.c_str()) != 0;
}

void UrlOpener::ReapFinished() {}

}  // namespace engine
