// Web requests in the browser build, through the toolchain's fetch API. The browser moves the
// bytes and calls back between frames; Poll applies the same bounds as the desktop's transfers:
// the connect timeout (no answer headers yet), the total timeout, the low-speed guard (fewer
// than lowSpeedBytesPerSecond on average over lowSpeedSeconds) and the size cap (declared or
// received), and completes requests only there, so they finish inside the frame loop as on the
// desktop. Redirects are the browser's to follow; cross-site answers need the server's consent
// (CORS).
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/platform/web_requests.h"

namespace engine {
namespace {

// The fetch's readyState once the answer's headers are in.
constexpr unsigned short kHeadersReceived = 2;

double NowSeconds() {
  return emscripten_get_now() / 1000.0;
}

}  // namespace

struct WebRequests::Transfers {
  struct Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::shared_ptr<WebRequest::State> state;
    double started = 0.0;
    // The low-speed guard's window: when it began and the bytes in by then.
    double windowStart = 0.0;
    unsigned long long windowBytes = 0;
    bool finished = false;  // the browser called back with success or failure
  };

  std::vector<std::unique_ptr<Transfer>> active;

  static void OnDone(emscripten_fetch_t* fetch) {
    static_cast<Transfer*>(fetch->userData)->finished = true;
  }
};

WebRequests::WebRequests(WebRequestSettings settings)
    : settings_(settings), transfers_(std::make_unique<Transfers>()) {}

WebRequests::~WebRequests() {
  for (auto& transfer : transfers_->active) {
    emscripten_fetch_close(transfer->fetch);
    transfer->state->Finish(false, "cancelled");
  }
  transfers_->active.clear();
}

std::size_t WebRequests::InFlight() const {
  return transfers_->active.size();
}

WebRequest WebRequests::Get(std::string url) {
  const std::shared_ptr<WebRequest::State> state = WebRequest::State::Begin(std::move(url));
  WebRequest request(state);
  if (state->done) return request;
  auto transfer = std::make_unique<Transfers::Transfer>();
  transfer->state = state;
  transfer->started = transfer->windowStart = NowSeconds();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Always from the network: the fetch API would otherwise first look for a copy in its
  // IndexedDB cache, and that look leaves its "not found" (readyState 4, status 404) in the
  // fetch until the answer's headers arrive, hiding the connect timeout.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0f, settings_.totalTimeoutS * 1000.0f));
  attr.userData = transfer.get();
  attr.onsuccess = &Transfers::OnDone;
  attr.onerror = &Transfers::OnDone;
  transfer->fetch = emscripten_fetch(&attr, state->url.c_str());
  if (transfer->fetch == nullptr) {
    state->Finish(false, "the browser could not start the request");
    return request;
  }
  transfers_->active.push_back(std::move(transfer));
  return request;
}

void WebRequests::Poll() {
  const double now = NowSeconds();
  std::erase_if(transfers_->active, [&](const std::unique_ptr<Transfers::Transfer>& transfer) {
    emscripten_fetch_t* fetch = transfer->fetch;
    WebRequest::State& state = *transfer->state;
    const std::size_t cap = settings_.maxAnswerBytes;
    const unsigned long long bytes = std::max(fetch->numBytes, fetch->dataOffset);
    bool slow = false;
    if (now - transfer->windowStart >= settings_.lowSpeedSeconds) {
      const double needed =
          static_cast<double>(settings_.lowSpeedBytesPerSecond) * settings_.lowSpeedSeconds;
      slow = static_cast<double>(bytes - transfer->windowBytes) < needed;
      transfer->windowStart = now;
      transfer->windowBytes = bytes;
    }
    std::string failure;
    if (fetch->totalBytes > cap || bytes > cap) {
      failure = "answer larger than " + std::to_string(cap) + " bytes";
    } else if (transfer->finished) {
      state.httpStatus = fetch->status;
      if (fetch->status == 0) {
        failure = "no answer (unreachable, refused by the browser, or timed out)";
      } else if (fetch->status < 200 || fetch->status > 299) {
        failure = "HTTP status " + std::to_string(fetch->status);
      }
    } else if (fetch->readyState < kHeadersReceived &&
               now - transfer->started > settings_.connectTimeoutS) {
      failure = "no answer within the connect timeout";
    } else if (now - transfer->started > settings_.totalTimeoutS) {
      failure = "timed out";
    } else if (slow) {
      failure = "the answer came slower than " + std::to_string(settings_.lowSpeedBytesPerSecond) +
                " bytes a second";
    } else {
      return false;  // still on its way
    }
    if (failure.empty()) {
      state.text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      state.Finish(true, {});
    } else {
      state.Finish(false, failure);
    }
    emscripten_fetch_close(fetch);
    return true;
  });
}

void WebRequests::Settle() {
  Poll();
}

}  // namespace engine
