/*
 * Checks how the per-user data and cache folders are chosen from the environment: an absolute XDG
 * variable wins, otherwise a fixed subfolder of HOME is used, and for data the account's own home
 * directory when HOME is unusable. The tests set these variables through ScopedEnv, which restores
 * them on destruction so that one case cannot affect the next.
 */
#include "engine/platform/user_dirs.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or, for nullptr, unsets) an environment variable and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* variable, const char* value) : name(variable) {
    // The old value is copied because setenv may invalidate the pointer from getenv. An empty
    // optional means the variable was unset, which is not the same as set to "". The name is kept
    // only as a pointer, so it must outlive this object.
    if (const char* old = getenv(variable)) previous = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous ? previous->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  const char* name;
  std::optional<std::string> previous;
};

struct DirCase {
  const char* xdgDataHome;  // nullptr: unset
  const char* home;
  const char* expected;
};

class UserDataDirTest : public testing::TestWithParam<DirCase> {};

TEST_P(UserDataDirTest, FollowsXdgRules) {
  const DirCase& c = GetParam();
  ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
  ScopedEnv home("HOME", c.home);
  const fs::path dir = UserDataDir("formshift");
  EXPECT_EQ(dir, fs::path(c.expected));
  // Working out the path must not create the folder.
  EXPECT_FALSE(fs::exists(dir));
}

// A trailing slash makes no difference, and an empty or relative XDG value counts as unset, so
// "relative/xdg" falls back to HOME.
INSTANTIATE_TEST_SUITE_P(
    Environment, UserDataDirTest,
    testing::Values(DirCase{"/srv/xdg-data", "/nohome/ada", "/srv/xdg-data/formshift"},
                    DirCase{"/srv/xdg-data/", "/nohome/ada", "/srv/xdg-data/formshift"},
                    DirCase{nullptr, "/nohome/ada", "/nohome/ada/.local/share/formshift"},
                    DirCase{"", "/nohome/ada", "/nohome/ada/.local/share/formshift"},
                    DirCase{"relative/xdg", "/nohome/ada", "/nohome/ada/.local/share/formshift"}));

TEST(UserCacheDir, FollowsTheSameRulesUnderItsOwnVariableAndFolder) {
  ScopedEnv home("HOME", "/nohome/ada");
  {
    ScopedEnv xdg("XDG_CACHE_HOME", "/srv/xdg-cache");
    EXPECT_EQ(UserCacheDir("formshift"), fs::path("/srv/xdg-cache/formshift"));
  }
  // The cast gives the braced list a common element type; a bare nullptr beside string literals
  // would not compile here.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/cache"}) {
    ScopedEnv variable("XDG_CACHE_HOME", xdg);
    EXPECT_EQ(UserCacheDir("formshift"), fs::path("/nohome/ada/.cache/formshift"));
  }
}

TEST(UserDataDir, WithoutUsableHomeVariableUsesTheAccountHome) {
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  // Built right away, because the record from getpwuid is in static storage that a later call may
  // overwrite.
  const fs::path expected = fs::path(account->pw_dir) / ".local/share/formshift";
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    SCOPED_TRACE(home ? home : "(unset)");
    ScopedEnv homeVar("HOME", home);
    EXPECT_EQ(UserDataDir("formshift"), expected);
  }
}

}  // namespace
}  // namespace engine
