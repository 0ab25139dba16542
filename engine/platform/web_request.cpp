#include "engine/platform/web_request.h"

namespace engine {
namespace {

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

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

}  // namespace engine
