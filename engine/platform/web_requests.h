// HTTP(S) GET for text, on the main thread: requests advance only inside Poll(), which the frame
// loop calls once a frame and which never blocks (no threads, no waiting on sockets).
//
// Every transfer is bounded: a connect timeout, a total timeout, a low-speed guard (an answer that
// trickles slower than lowSpeedBytesPerSecond for lowSpeedSeconds fails), and a cap on the
// answer's size. Only http and https are fetched (redirects included); certificates and host names
// are checked. Failures are outcomes, not errors: the request reads as done and failed, with an
// empty text, and a warning goes to the log.
//
// Not thread-safe: one owner, one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/platform/web_request.h"

namespace engine {

struct WebRequestSettings {
  float connectTimeoutS = 5.0f;
  float totalTimeoutS = 10.0f;
  int lowSpeedBytesPerSecond = 1;
  int lowSpeedSeconds = 5;
  std::size_t maxAnswerBytes = 64 * 1024;  // a longer answer fails
  int maxRedirects = 3;
};

class WebRequests {
 public:
  explicit WebRequests(WebRequestSettings settings = {});
  // Requests still in flight end as failed ("cancelled").
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Settings apply to requests started afterwards.
  void SetSettings(const WebRequestSettings& settings) { settings_ = settings; }
  const WebRequestSettings& Settings() const { return settings_; }

  // Starts a GET. A URL that is not http or https fails at once (the request is done on return).
  WebRequest Get(std::string url);
  // Advances every transfer as far as it can go without waiting and completes the finished ones.
  // Call once a frame from the main loop.
  void Poll();
  // Waits until every request in flight is done (each within its own time limits), completing
  // them. A headless run settles its requests each frame, so an answer lands in the frame after
  // its request however busy the machine is. The browser cannot block: there it only polls.
  void Settle();
  std::size_t InFlight() const;

 private:
  struct Transfers;
  WebRequestSettings settings_;
  std::unique_ptr<Transfers> transfers_;
};

}  // namespace engine
