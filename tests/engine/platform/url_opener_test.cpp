// Opening URLs: which ones are refused, the record kept for reports, and that an accepted URL
// reaches the opener program as exactly one argument, never as a command.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"

namespace {

namespace fs = std::filesystem;
using engine::UrlOpener;

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "formshift_url_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // No test creates this file itself. It can appear only if a shell runs a touch command carried
    // inside a URL.
    marker = dir / "marker";
    argvFile = dir / "argv";
    // A stand-in opener: writes its argument count and arguments, one a line, then renames the
    // file into place so the test never reads half of it.
    fakeOpener = dir / "fake-opener";
    // The argument count goes on the first line, so a URL split in two would show as "2" even if
    // its pieces looked right.
    std::ofstream(fakeOpener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << argvFile.string()
                              << ".tmp' && mv '" << argvFile.string() << ".tmp' '"
                              << argvFile.string() << "'\n";
    // The script needs the execute bit because it is started as a program by its path.
    fs::permissions(fakeOpener, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The lines the fake opener wrote, once it has written them. The bound only keeps a broken build
  // from hanging the suite.
  std::vector<std::string> OpenerArguments() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(argvFile) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // If the wait runs out, the file is missing and the list comes back empty, so the caller's
    // comparison fails instead of hanging.
    std::vector<std::string> lines;
    std::ifstream in(argvFile);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    // Removed so that the next call waits for the next URL's output and cannot read this one
    // again.
    fs::remove(argvFile);
    return lines;
  }

  fs::path dir, marker, argvFile, fakeOpener;
};

TEST_F(UrlOpenerTest, RefusesAnythingButPlainWebUrls) {
  // The rows cover other schemes, spaces and control characters, non-ASCII bytes, quotes and
  // similar marks, text before the scheme, a missing host and excess length. The row with a length
  // of 25 is 24 ordinary characters plus a NUL; without the explicit length the string would stop
  // before the NUL and become an acceptable URL.
  const std::vector<std::string> refused = {
      "javascript:alert(1)",
      "file:///etc/passwd",
      "data:text/html,<b>hi</b>",
      "ftp://example.invalid/",
      "mailto:someone@example.invalid",
      "http://x y",
      "https://a\nb",
      "https://a\rb",
      "https://exa\tmple.invalid/",
      std::string("https://example.invalid/\0x", 25),
      "https://example.invalid/\x7f",
      "https://example.invalid/\xc3\xa9",
      "https://example.invalid/\"quoted\"",
      "https://example.invalid/`id`",
      "https://example.invalid/a|b",
      "https://example.invalid/a\\b",
      "https://example.invalid/;touch /tmp/x",
      "$(touch " + (dir / "marker").string() + ")",
      "-https://example.invalid/",
      "--help",
      " https://example.invalid/",
      "",
      "http://",
      "https:///path",
      "https://?q",
      "https:example.invalid",
      "https://example.invalid/" + std::string(3000, 'a'),
  };
  UrlOpener opener(true);
  engine::Log::ClearCapture();
  for (std::size_t i = 0; i < refused.size(); ++i) {
    // Traced by row number because several of the strings hold line breaks or unprintable bytes.
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_FALSE(UrlOpener::IsOpenable(refused[i]));
    EXPECT_FALSE(opener.Open(refused[i]));
  }
  EXPECT_TRUE(opener.OpenedUrls().empty());
  // One warning for each refusal, and IsOpenable adds none: the loop calls both functions, yet the
  // count equals the number of rows.
  EXPECT_EQ(engine::Log::CapturedWarnings().size(), refused.size()) << "each refusal is reported";
}

TEST_F(UrlOpenerTest, HeadlessRecordsAcceptedUrlsInOrder) {
  // The scheme may be in capitals and the host may be a bracketed IPv6 address with a port. The
  // last two rows hold shell syntax but no refused character, so they pass; $IFS would stand in
  // for the space if a shell ever expanded it.
  const std::vector<std::string> accepted = {
      "http://example.invalid/",
      "https://example.invalid/path?q=1&r=a%20b#part",
      "HTTPS://EXAMPLE.INVALID",
      "https://[::1]:8443/x",
      "https://example.invalid/$(touch%20" + marker.string() + ")",
      "https://example.invalid/a;touch$IFS" + marker.string(),
  };
  UrlOpener opener(true);
  for (const std::string& url : accepted) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(UrlOpener::IsOpenable(url));
    EXPECT_TRUE(opener.Open(url));
  }
  // URLs are recorded exactly as given, with the capitals kept and nothing decoded.
  EXPECT_EQ(opener.OpenedUrls(), accepted);
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(UrlOpenerTest, OpenerGetsTheUrlAsExactlyOneArgumentAndRunsNoCommand) {
  UrlOpener opener;
  opener.SetOpener(fakeOpener.string());
  const std::vector<std::string> urls = {
      "https://example.invalid/store?id=42&ref=menu",
      "https://example.invalid/$(touch%20" + marker.string() + ")",
      "https://example.invalid/a;touch$IFS" + marker.string() + "&&touch$IFS" + marker.string(),
      "http://example.invalid/'$(id)'",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    ASSERT_TRUE(opener.Open(url));
    // "1" is the argument count. Waiting for the output also means that the fake opener has run
    // before the marker is checked after the loop.
    EXPECT_EQ(OpenerArguments(), (std::vector<std::string>{"1", url}));
  }
  EXPECT_FALSE(fs::exists(marker)) << "nothing in a URL ran as a command";
  EXPECT_EQ(opener.OpenedUrls(), urls);

  // Refused URLs stay out of the record, unlike accepted ones whose opener fails to start, as the
  // next test shows.
  EXPECT_FALSE(opener.Open("https://a\nb"));
  EXPECT_EQ(opener.OpenedUrls().size(), urls.size()) << "a refused URL is not recorded";
}

TEST_F(UrlOpenerTest, MissingOpenerIsAWarningNotACrash) {
  UrlOpener opener;
  opener.SetOpener((dir / "no-such-opener").string());
  engine::Log::ClearCapture();
  // The URL itself is fine, so it is recorded; false and the single warning come from the program
  // that could not be started.
  EXPECT_FALSE(opener.Open("https://example.invalid/"));
  EXPECT_EQ(engine::Log::CapturedWarnings().size(), 1u);
  EXPECT_EQ(opener.OpenedUrls(), (std::vector<std::string>{"https://example.invalid/"}))
      << "the game asked to open it; the report says so";
}

}  // namespace
