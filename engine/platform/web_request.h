// One HTTP(S) GET for text, as WebRequests hands it out. The handle is cheap to copy; copies share
// one request, and a handle stays readable after the WebRequests that made it is gone.
//
// Outcomes: a request is done once it has an answer or has failed. It succeeded only with a 2xx
// status and an answer within the size cap; in every other case Text() is empty and Error() says
// why (unreachable, timed out, HTTP 404, answer too large, not an http/https URL, ...).
//
// Waiting from a routine (the request completes while WebRequests::Poll runs in the frame loop),
// with the handle kept in a member of the component (WaitUntil's condition captures only `this`):
//   request_ = web.Get("https://example.invalid/where");
//   co_await WaitUntil([this] { return request_.IsDone(); });
//   if (request_.Succeeded()) Use(request_.Text());
#pragma once

#include <memory>
#include <string>

namespace engine {

class WebRequest {
 public:
  // An empty handle reads as a request that is done and failed, so a wait on it ends at once.
  WebRequest() = default;

  bool IsDone() const { return state_ == nullptr || state_->done; }
  bool Succeeded() const { return state_ != nullptr && state_->done && state_->succeeded; }
  // The answer's body; empty until done, and empty for good on failure.
  const std::string& Text() const;
  // Why it failed (empty while in flight and on success).
  const std::string& Error() const;
  // The HTTP status of the answer, or 0 when none arrived.
  long HttpStatus() const { return state_ != nullptr ? state_->httpStatus : 0; }
  const std::string& Url() const;

 private:
  friend class WebRequests;
  struct State {
    std::string url;
    bool done = false;
    bool succeeded = false;
    long httpStatus = 0;
    std::string text;
    std::string error;

    // A new request for url, already failed when url is not an http or https URL.
    static std::shared_ptr<State> Begin(std::string url);
    // Marks the request done; a failure drops any text, keeps why and is logged.
    void Finish(bool ok, std::string why);
  };
  explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace engine
