/*
 * Holds the side of a web request that does not depend on the transfer: what a handle reads and
 * how a request starts and ends. Begin creates the shared state, and Finish settles it once the
 * outcome is known.
 */
#include "engine/platform/web_request.h"

#include "engine/platform/log.h"
#include "engine/platform/web_url.h"

namespace engine {
namespace {

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

// Static, because Error() returns a reference even when the handle has no state.
const std::string& NoRequest() {
  static const std::string text = "no request was made";
  return text;
}

}  // namespace

const std::string& WebRequest::Text() const {
  return state_ != nullptr ? state_->text : Empty();
}

const std::string& WebRequest::Error() const {
  return state_ != nullptr ? state_->error : NoRequest();
}

const std::string& WebRequest::Url() const {
  return state_ != nullptr ? state_->url : Empty();
}

std::shared_ptr<WebRequest::State> WebRequest::State::Begin(std::string url) {
  auto state = std::make_shared<State>();
  state->url = std::move(url);
  if (WebSchemeLength(state->url) == 0)
    state->Finish(false, "only http and https URLs are fetched");
  return state;
}

void WebRequest::State::Finish(bool ok, std::string why) {
  done = true;
  succeeded = ok;
  // On success the text must already be in place, as nothing here fills it.
  if (!ok) {
    text.clear();
    error = std::move(why);
    Log::Warning("web request ", url, " failed: ", error);
  }
}

}  // namespace engine
