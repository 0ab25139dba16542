// The whole game from launch, headless, as a player meets the ads layer: the consent question
// for a European answer of the geolocation service (a local server the test starts, named by the
// "IPLookupHost" setting) and none for another, the stored answers, a placement's interstitial in
// the menu, the menu banner and the privacy-policy button.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "local_http_server.h"
#include "support/run_binary.h"

namespace gametest {
namespace {

using test::RunFormshift;
using test::TempDir;

// Runs from launch (no --scene) with the lookup pointed at `host`. Script times are game
// seconds; a headless run has the server's answer in the frame after its request, so the script
// may act on it at any later time.
// An empty host leaves the setting out; `localeVars` set the system's locale for the run.
nlohmann::json Launch(const TempDir& dir, const std::string& host, const std::string& script,
                      const std::vector<std::string>& localeVars = {}) {
  std::filesystem::create_directories(dir.Path() / "settings");
  if (!host.empty() && !std::filesystem::exists(dir.Path() / "settings" / "settings.json")) {
    test::WriteFile(dir.Path() / "settings" / "settings.json",
                    nlohmann::json{{"IPLookupHost", host}}.dump());
  }
  test::WriteFile(dir / "s.txt", script);
  const auto r = RunFormshift({"--headless", "--settings-dir", dir / "settings", "--seconds", "60",
                               "--script", dir / "s.txt", "--report", dir / "r.json"},
                              dir, localeVars);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(test::ReadFile(dir / "r.json"));
}

TEST(AdsLaunchTest, AEuropeanPlayerIsAskedTheAgeQuestionAndTheAnswerIsStored) {
  LocalHttpServer server(R"({"status":"success","country":"Spain","countryCode":"ES"})");
  TempDir dir;
  const auto r = Launch(dir, server.Host(),
                        "at 40 report " + (dir / "asked.json") +
                            "\nat 45 press PositiveButtonCallBack\n"
                            "at 45.1 release PositiveButtonCallBack\n");
  const auto asked = nlohmann::json::parse(test::ReadFile(dir / "asked.json"));
  EXPECT_EQ(asked["scene"], "MainMenu");
  EXPECT_EQ(asked["ads"]["country"], "ES");
  EXPECT_EQ(asked["ads"]["dialogs"], nlohmann::json::array({"AgePopUp"}));
  EXPECT_FALSE(asked["settings"].contains("ConsentReceived"));

  EXPECT_EQ(r["ads"]["dialogs"], nlohmann::json::array());
  EXPECT_EQ(r["settings"]["ConsentReceived"], "true");
  EXPECT_EQ(r["settings"]["UserConsent"], "False") << "under 16: recorded as not consenting";
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/json/"});
  EXPECT_TRUE(r["events"]["warnings"].empty()) << r["events"]["warnings"].dump();
}

// With no lookup host the system's locale says where the player is; nothing is sent away. Asked
// once: answered, the question does not come back at the next launch.
TEST(AdsLaunchTest, APlayerWhoseLocaleIsListedIsAskedOnceWithoutALookupHost) {
  TempDir dir;
  const std::string answer =
      "at 45 press PositiveButtonCallBack\nat 45.1 release PositiveButtonCallBack\n";
  const auto first =
      Launch(dir, "", "at 40 report " + (dir / "asked.json") + "\n" + answer, {"LANG=el_GR.UTF-8"});
  const auto asked = nlohmann::json::parse(test::ReadFile(dir / "asked.json"));
  EXPECT_EQ(asked["scene"], "MainMenu");
  EXPECT_EQ(asked["ads"]["country"], "GR");
  EXPECT_EQ(asked["ads"]["dialogs"], nlohmann::json::array({"AgePopUp"}));
  EXPECT_EQ(first["settings"]["ConsentReceived"], "true");

  const auto again =
      Launch(dir, "", "at 40 report " + (dir / "again.json") + "\n", {"LANG=el_GR.UTF-8"});
  EXPECT_EQ(nlohmann::json::parse(test::ReadFile(dir / "again.json"))["ads"]["dialogs"],
            nlohmann::json::array());

  TempDir elsewhere;
  Launch(elsewhere, "", "at 40 report " + (elsewhere / "us.json") + "\n", {"LC_ALL=en_US.UTF-8"});
  const auto us = nlohmann::json::parse(test::ReadFile(elsewhere / "us.json"));
  EXPECT_EQ(us["ads"]["country"], "US");
  EXPECT_EQ(us["ads"]["dialogs"], nlohmann::json::array());
}

TEST(AdsLaunchTest, APlayerOutsideEuropeIsNotAskedAndMeetsTheMenusAds) {
  LocalHttpServer server(R"({"status":"success","country":"Canada","countryCode":"CA"})");
  TempDir dir;
  const auto r = Launch(dir, server.Host(),
                        "at 20 press OnSettingClick\nat 20.1 release OnSettingClick\n"
                        "at 25 report " +
                            (dir / "ad.json") +
                            "\nat 26 press HouseAdClose\nat 26.1 release HouseAdClose\n"
                            "at 30 press PrivacyPolicyBtn\nat 30.1 release PrivacyPolicyBtn\n");
  EXPECT_EQ(r["ads"]["country"], "CA");
  EXPECT_EQ(r["ads"]["dialogs"], nlohmann::json::array());
  EXPECT_FALSE(r["settings"].contains("ConsentReceived"));

  const auto ad = nlohmann::json::parse(test::ReadFile(dir / "ad.json"));
  EXPECT_EQ(ad["events"]["placements"],
            nlohmann::json::parse(R"([{"name":"OnSettingsScreen","interstitial":true}])"));
  EXPECT_TRUE(ad["ads"]["interstitial"]["showing"]);
  EXPECT_TRUE(ad["ads"]["banner"]["visible"]) << "the menu's banner";
  EXPECT_EQ(ad["ads"]["banner"]["position"], "top");

  EXPECT_FALSE(r["ads"]["interstitial"]["showing"]) << "closed by the player";
  EXPECT_TRUE(r["ads"]["interstitial"]["ready"]) << "and the next one loaded";
  EXPECT_EQ(r["events"]["urls"], nlohmann::json::array({"https://corvane.example/privacy-policy"}));
  EXPECT_TRUE(r["events"]["warnings"].empty()) << r["events"]["warnings"].dump();
}

TEST(AdsLaunchTest, TheExitQuestionCoversThePrivacyLink) {
  TempDir dir;
  // The link sits in the bottom-right corner of the 1280x720 menu.
  const auto r = Launch(dir, "",
                        "at 15 tap 1126 668\n"
                        "at 20 press OnBackClick\nat 20.1 release OnBackClick\n"
                        "at 21 press HouseAdClose\nat 21.1 release HouseAdClose\n"
                        "at 23 tap 1126 668\n");
  EXPECT_EQ(r["events"]["urls"], nlohmann::json::array({"https://corvane.example/privacy-policy"}))
      << "opened from the menu, not through the question";
}

TEST(AdsLaunchTest, TheBannerMakesWayForTheHudAndComesBackInTheMenu) {
  TempDir dir;
  std::string script;
  const auto tap = [&](double at, const char* button) {
    script += "at " + std::to_string(at) + " press " + button + "\nat " + std::to_string(at + 0.1) +
              " release " + button + "\n";
  };
  tap(5, "OnPlayClick");
  tap(6, "OnMission1_Clicked");
  tap(7, "LoadLevelM1:1");
  tap(8, "HouseAdClose");
  script += "at 30 report " + (dir / "level.json") + "\n";
  tap(31, "OnPauseAndResume");
  tap(31.5, "HouseAdClose");  // the pause's interstitial covers the panel until it is closed
  tap(32, "OnHomeClicked");
  const auto r = Launch(dir, "", script);
  const auto level = nlohmann::json::parse(test::ReadFile(dir / "level.json"));
  ASSERT_EQ(level["scene"], "Gameplay");
  EXPECT_FALSE(level["ads"]["banner"]["visible"]) << "the HUD's top row stays in view";
  ASSERT_EQ(r["scene"], "MainMenu");
  EXPECT_TRUE(r["ads"]["banner"]["visible"]) << "the menu shows it again";
}

}  // namespace
}  // namespace gametest
