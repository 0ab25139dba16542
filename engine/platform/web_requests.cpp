/*
 * Runs GET transfers through curl's multi interface on the caller's thread. Get creates the shared
 * request state, sets up an easy handle and queues it; Poll drives the queued handles, turns each
 * finished one into a success or failure on its state, and frees it. OnBody gathers the answer in
 * between, from inside curl's calls. A Transfer belongs to the active list while curl holds raw
 * pointers to it, so its easy handle has to be cleaned up before the Transfer goes.
 */
#include "engine/platform/web_requests.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/platform/web_url.h"

namespace engine {
namespace {

// curl's global setup must come before other curl calls and is needed once per process, however
// many WebRequests are created.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// At least 1, because curl reads 0 as "use the default" or "no limit". 5.0 seconds gives 5000, 0
// gives 1.
long Milliseconds(float seconds) {
  return std::max(1L, static_cast<long>(seconds * 1000.0f));
}

}  // namespace

struct WebRequests::Transfers {
  struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest::State> state;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> active;

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // An answer of exactly maxBytes passes. With a cap of 65536 and 60000 bytes held, a chunk of
    // 6000 makes 66000 and fails.
    if (transfer->body.size() + bytes > transfer->maxBytes) {
      transfer->tooLarge = true;
      return 0;  // stops the transfer (CURLE_WRITE_ERROR)
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
};

WebRequests::WebRequests(WebRequestSettings settings)
    : settings_(settings), transfers_(std::make_unique<Transfers>()) {
  InitCurlOnce();
  transfers_->multi = curl_multi_init();
}

WebRequests::~WebRequests() {
  // Each handle leaves the multi handle before it is freed, and the multi handle goes last.
  // WebRequest copies share the state, so they still read the failure afterwards.
  for (auto& transfer : transfers_->active) {
    curl_multi_remove_handle(transfers_->multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    transfer->state->Finish(false, "cancelled");
  }
  transfers_->active.clear();
  if (transfers_->multi != nullptr) curl_multi_cleanup(transfers_->multi);
}

std::size_t WebRequests::InFlight() const {
  return transfers_->active.size();
}

WebRequest WebRequests::Get(std::string url) {
  const std::shared_ptr<WebRequest::State> state = WebRequest::State::Begin(std::move(url));
  WebRequest request(state);
  if (state->done) return request;
  // Without a multi handle nothing ever enters the active list, so Poll and Settle return without
  // using it.
  CURL* easy = transfers_->multi != nullptr ? curl_easy_init() : nullptr;
  if (easy == nullptr) {
    state->Finish(false, "the HTTP library could not start a transfer");
    return request;
  }

  auto transfer = std::make_unique<Transfers::Transfer>();
  transfer->easy = easy;
  transfer->state = state;
  // Copied per transfer, so a later SetSettings does not move the cap of a request in flight.
  transfer->maxBytes = settings_.maxAnswerBytes;
  curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A request made over https is never redirected to plain http.
  const bool secure = IsHttpsUrl(state->url);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  // With no redirects allowed, a 3xx answer ends the transfer and Poll fails it by its status. A
  // negative count is clamped because curl takes -1 as unlimited.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, settings_.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, settings_.maxRedirects)));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Signals would interrupt the game; timeouts are checked inside Poll instead.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings_.connectTimeoutS));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(settings_.totalTimeoutS));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                   static_cast<long>(settings_.lowSpeedBytesPerSecond));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.lowSpeedSeconds));
  // A declared length over the cap fails before the body arrives; the body callback catches the
  // rest.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(settings_.maxAnswerBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfers::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  // Lets Poll find the Transfer from the easy handle. The pointer stays good when the list grows,
  // since the list holds unique_ptrs.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "formshift/0.1");

  if (curl_multi_add_handle(transfers_->multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    state->Finish(false, "the HTTP library could not queue the transfer");
    return request;
  }
  transfers_->active.push_back(std::move(transfer));
  return request;
}

void WebRequests::Poll() {
  if (transfers_->active.empty()) return;
  int running = 0;
  curl_multi_perform(transfers_->multi, &running);

  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(transfers_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Handle and result are copied out first: the message is no longer valid once the handle is
    // removed from the multi handle.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    Transfers::Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    if (transfer == nullptr) continue;

    WebRequest::State& state = *transfer->state;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    state.httpStatus = status;
    // Tested before the general error, because a body stopped by OnBody arrives as a mere write
    // error.
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      state.Finish(false, "answer larger than " + std::to_string(transfer->maxBytes) + " bytes");
    } else if (result != CURLE_OK) {
      // curl may leave the error buffer empty, so the code's generic text stands in.
      state.Finish(
          false, transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(result));
    } else if (status < 200 || status > 299) {
      state.Finish(false, "HTTP status " + std::to_string(status));
    } else {
      state.text = std::move(transfer->body);
      state.Finish(true, {});
    }

    curl_multi_remove_handle(transfers_->multi, easy);
    curl_easy_cleanup(easy);
    // Destroys the Transfer, so it comes after the last use of state and after curl has let go of
    // the buffers inside it.
    std::erase_if(transfers_->active, [&](const auto& t) { return t.get() == transfer; });
  }
}

void WebRequests::Settle() {
  Poll();
  while (!transfers_->active.empty()) {
    // Sleeps until a socket is ready or curl's next timeout is due; curl's own time limits end
    // every transfer, so this loop ends too.
    curl_multi_poll(transfers_->multi, nullptr, 0, 100, nullptr);
    Poll();
  }
}

}  // namespace engine
