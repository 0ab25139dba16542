// GET requests against a small HTTP server on 127.0.0.1 that each test starts itself: success,
// failure statuses, unreachable and silent servers, oversized answers, and what a request looks
// like before, during and after its WebRequests.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/web_requests.h"

namespace {

using engine::WebRequest;
using engine::WebRequests;

// Answers GETs by path, one connection at a time, on a port of its own. "/silent" is accepted and
// read but never answered (the connection stays open until the server stops).
class TestHttpServer {
 public:
  explicit TestHttpServer(std::map<std::string, std::string> answers)
      : answers_(std::move(answers)) {
    // The listener is bound to the loopback address only, so the tests need no network and nothing
    // outside the machine can connect.
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so tests running side by side do not compete for
    // one number. getsockname below reads the chosen port back for Url.
    address.sin_port = 0;
    const bool bound =
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener_, 16) == 0;
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread starts last, once the listener and port are set, because Serve uses the listener
    // at once. If bind or listen failed there is no thread, and Running() reports false.
    if (bound) thread_ = std::thread([this] { Serve(); });
  }
  ~TestHttpServer() {
    // The order matters: the flag ends the server loop, the join waits for it, and only then may
    // this thread walk held_ and close the sockets.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : held_)
      close(fd);
    close(listener_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  bool Running() const { return thread_.joinable(); }

 private:
  // Waits in slices of 20 ms so that a change of stop_ is noticed soon even when no client comes.
  // False means the server is stopping, not that one wait ran out.
  bool WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Serve() {
    while (WaitReadable(listener_)) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      // A GET carries no body here, so the blank line after the headers ends the request. It may
      // arrive in several pieces, hence the search over all the text gathered so far.
      while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        // Zero means the client closed its side and a negative value an error; whatever has
        // arrived by then is still parsed below.
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      // The path lies between the first two spaces. For "GET /hello HTTP/1.1" they are at 3 and
      // 10, so start is 4 and six characters are taken.
      const std::size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      if (path == "/silent") {
        // Parking the socket instead of closing it keeps the client waiting, since a close would
        // end its request early. The loop goes on to the next connection, so one silent client
        // does not block the others.
        held_.push_back(client);
        continue;
      }
      auto it = answers_.find(path);
      const std::string answer =
          it != answers_.end()
              ? it->second
              : "HTTP/1.1 500 Unknown\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      for (std::size_t sent = 0; sent < answer.size();) {
        // send may take only part of the answer, so the loop continues from what was sent.
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test program.
        const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client gave up (an oversized answer)
        sent += static_cast<std::size_t>(n);
      }
      // Closing also marks the end of the body for an answer sent without a Content-Length.
      close(client);
    }
  }

  std::map<std::string, std::string> answers_;
  int listener_ = -1;
  int port_ = 0;
  // Written by the test's thread and read by the server thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> held_;  // touched only by the server thread until it has joined
};

// Without the length the client cannot know the size in advance and must count the body as it
// arrives, which is what "/big-unsized" is for.
std::string Answer(const std::string& status, const std::string& body, bool withLength = true) {
  std::string head = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

// Polls as the frame loop would until the request is done. The bound only keeps a broken build
// from hanging the suite; nothing here depends on how long a request takes.
void PollUntilDone(WebRequests& web, const WebRequest& request) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // ASSERT_TRUE needs a function returning void, and its failure leaves only this helper; the
  // calling test carries on with its own checks.
  ASSERT_TRUE(request.IsDone()) << request.Url() << " never completed";
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Equals the default limit of WebRequests that the error text names, 65536 bytes. "/at-cap"
  // sends exactly that many and "/big" one more, so the pair pins down the boundary.
  static constexpr std::size_t kCap = 64 * 1024;
  TestHttpServer server{{
      {"/hello", Answer("200 OK", "hello, world")},
      {"/created", Answer("201 Created", "{\"ok\": true}")},
      {"/missing", Answer("404 Not Found", "no such page")},
      {"/broken", Answer("503 Service Unavailable", "try later")},
      {"/at-cap", Answer("200 OK", std::string(kCap, 'a'))},
      {"/big", Answer("200 OK", std::string(kCap + 1, 'b'))},
      {"/big-unsized", Answer("200 OK", std::string(4 * kCap, 'c'), false)},
      {"/to-file",
       "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
       "Content-Length: 0\r\nConnection: close\r\n\r\n"},
      {"/to-hello",
       "HTTP/1.1 302 Found\r\nLocation: /hello\r\n"
       "Content-Length: 0\r\nConnection: close\r\n\r\n"},
  }};
};

TEST_F(WebRequestTest, OutcomesByAnswer) {
  ASSERT_TRUE(server.Running());
  struct Row {
    std::string path;
    bool succeeded;
    long status;
    std::string text;
    std::string errorHas;
  };
  // The status is reported apart from the outcome: an oversized 200 fails but keeps its 200, and
  // its partial text is dropped. "/to-hello" ends with the status of the page it leads to, while
  // "/to-file" keeps the 302 because the redirect is not followed out of the web schemes.
  const std::vector<Row> rows = {
      {"/hello", true, 200, "hello, world", ""},
      {"/created", true, 201, "{\"ok\": true}", ""},
      {"/to-hello", true, 200, "hello, world", ""},
      {"/at-cap", true, 200, std::string(kCap, 'a'), ""},
      {"/missing", false, 404, "", "404"},
      {"/broken", false, 503, "", "503"},
      {"/big", false, 200, "", "larger than 65536"},
      {"/big-unsized", false, 200, "", "larger than 65536"},
      {"/to-file", false, 302, "", ""},
  };
  // One WebRequests serves all rows in turn, so the count at the end shows that failed requests
  // are released like successful ones.
  WebRequests web;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    const WebRequest request = web.Get(server.Url(row.path));
    EXPECT_FALSE(request.IsDone()) << "a request waits for Poll";
    PollUntilDone(web, request);
    EXPECT_EQ(request.Succeeded(), row.succeeded) << request.Error();
    EXPECT_EQ(request.HttpStatus(), row.status);
    EXPECT_EQ(request.Text(), row.text);
    EXPECT_EQ(request.Error().empty(), row.succeeded) << request.Error();
    EXPECT_NE(request.Error().find(row.errorHas), std::string::npos) << request.Error();
  }
  EXPECT_EQ(web.InFlight(), 0u);
}

TEST_F(WebRequestTest, UnreachableAndSilentServersFail) {
  // A port that was free a moment ago: nobody listens there.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  const std::string closedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  engine::WebRequestSettings settings;
  // Short, so that the silent server is given up on quickly; the "/hello" request runs under the
  // same limit.
  settings.totalTimeoutS = 0.3f;
  WebRequests web(settings);
  const WebRequest closed = web.Get(closedUrl);
  const WebRequest silent = web.Get(server.Url("/silent"));
  const WebRequest hello = web.Get(server.Url("/hello"));  // in flight alongside the others
  EXPECT_EQ(web.InFlight(), 3u);
  // Each Poll serves all requests in flight, so the later waits may find theirs already done and
  // return at once.
  PollUntilDone(web, closed);
  PollUntilDone(web, silent);
  PollUntilDone(web, hello);

  EXPECT_FALSE(closed.Succeeded());
  // No response ever came, so there is no status to report and it stays 0.
  EXPECT_EQ(closed.HttpStatus(), 0);
  EXPECT_TRUE(closed.Text().empty());
  EXPECT_FALSE(silent.Succeeded());
  EXPECT_TRUE(silent.Text().empty());
  EXPECT_NE(silent.Error().find("timed out"), std::string::npos) << silent.Error();
  EXPECT_TRUE(hello.Succeeded()) << hello.Error();
}

// Settle is how a headless run keeps its reports the same on a busy machine: every request in
// flight, answered or silent, is done when it returns.
TEST_F(WebRequestTest, SettleCompletesEveryRequestInFlight) {
  engine::WebRequestSettings settings;
  settings.totalTimeoutS = 0.3f;
  WebRequests web(settings);
  const WebRequest hello = web.Get(server.Url("/hello"));
  const WebRequest silent = web.Get(server.Url("/silent"));
  // No Poll is called in this test: Settle itself drives both requests, and the silent one ends by
  // its 0.3 s limit.
  web.Settle();
  EXPECT_EQ(web.InFlight(), 0u);
  EXPECT_TRUE(hello.Succeeded()) << hello.Error();
  EXPECT_TRUE(silent.IsDone());
  EXPECT_NE(silent.Error().find("timed out"), std::string::npos) << silent.Error();
  web.Settle();  // nothing in flight: returns at once
}

TEST_F(WebRequestTest, OnlyWebUrlsAreFetchedAndFailAtOnce) {
  WebRequests web;
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/",
                          "javascript:alert(1)", "", "127.0.0.1/hello"}) {
    SCOPED_TRACE(url);
    // These are refused inside Get: the handle comes back done and failed without a Poll and never
    // counts as in flight.
    const WebRequest request = web.Get(url);
    EXPECT_TRUE(request.IsDone());
    EXPECT_FALSE(request.Succeeded());
    EXPECT_FALSE(request.Error().empty());
  }
  EXPECT_EQ(web.InFlight(), 0u);
  // Only the acceptance of the scheme is checked. The request is not polled, so nothing has to
  // answer on that port.
  const WebRequest upper = web.Get("HTTP://127.0.0.1:1/");
  EXPECT_EQ(web.InFlight(), 1u) << "the scheme is matched without regard to case";
}

TEST_F(WebRequestTest, RequestsOutliveTheirOwnerAndEmptyHandlesAreDone) {
  WebRequest pending;
  EXPECT_TRUE(pending.IsDone()) << "a wait on an empty handle ends at once";
  EXPECT_FALSE(pending.Succeeded());
  {
    WebRequests web;
    // The handle is declared outside the block and the WebRequests inside it. Leaving the block
    // destroys the owner with the request unfinished, which completes it as cancelled, so code
    // still waiting on the handle does not wait forever.
    pending = web.Get(server.Url("/silent"));
    web.Poll();
    EXPECT_FALSE(pending.IsDone());
  }
  EXPECT_TRUE(pending.IsDone());
  EXPECT_FALSE(pending.Succeeded());
  EXPECT_EQ(pending.Error(), "cancelled");

  WebRequests web;
  const WebRequest original = web.Get(server.Url("/hello"));
  const WebRequest copy = original;
  PollUntilDone(web, original);
  EXPECT_EQ(copy.Text(), "hello, world") << "copies share one request";
}

}  // namespace
