/*
 * Drives the built menu through its buttons and checks panels, state text, back caption, ad
 * placements, stored settings and opened pages. Most tests are tables: a row prepares the store or
 * clicks a path to reach a state, performs one action, then compares everything that action may
 * change. The fixture's ads recorder collects placement calls in order, so it is cleared when just
 * the last action matters. Settings rows have to be stored before the menu is built, because it
 * reads them as it starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/ui/ui_toggle.h"
#include "game/core/settings_keys.h"
#include "game/ui/loading_level_manager.h"
#include "game/ui/menu_links.h"
#include "menu_scene.h"

namespace gametest {
namespace {

using game::SettingsKeys;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// How a row reaches its state from a fresh menu.
const std::vector<std::string> kToMain = {};
const std::vector<std::string> kToMission = {"OnPlayClick"};
const std::vector<std::string> kToM1Level = {"OnPlayClick", "OnMission1_Clicked"};
const std::vector<std::string> kToM2Level = {"OnPlayClick", "OnMission2_Clicked"};
const std::vector<std::string> kToSetting = {"OnSettingClick"};
// Settings opened from a level list: Back from there must lead to the main panel and not to the
// list it was opened from.
const std::vector<std::string> kToSettingFromM1 = {"OnPlayClick", "OnMission1_Clicked",
                                                   "OnSettingClick"};

// One cell of the state table: click the path, perform the button's operation, then compare the
// panels, the state, the caption and the placements.
struct PanelRow {
  std::string name;
  std::vector<std::string> path;
  std::string button;
  // Judged by the table, 0 is the main panel, 1 settings, 2 the mission choice, 3 and 4 the level
  // lists and 7 the exit confirmation.
  std::set<int> shown;  // panels active after the click (6, the top bar, stays)
  std::string state;
  std::string caption;
  std::vector<std::string> placements;  // called by the click
};

// Reaches the start state by real clicks but performs the operation under test by a direct call,
// so that a row can also cover a button its state does not show.
class MenuPanels : public MenuScene, public ::testing::WithParamInterface<PanelRow> {
 protected:
  // The table's events are operations: most are not on screen in every state.
  void Call(const std::string& operation) {
    if (operation == "OnPlayClick") {
      menu->OnPlayClick();
    } else if (operation == "OnMission1_Clicked") {
      menu->OnMission1_Clicked();
    } else if (operation == "OnMission2_Clicked") {
      menu->OnMission2_Clicked();
    } else if (operation == "OnSettingClick") {
      menu->OnSettingClick();
    } else {
      // Back is the last known operation, so a misspelt name in the table fails here. The
      // assertion leaves this function but not the test that called it.
      ASSERT_EQ(operation, "OnBackClick");
      menu->OnBackClick();
    }
  }
};

TEST_P(MenuPanels, MoveBetweenPanelsByTheStateTable) {
  const PanelRow& row = GetParam();
  Build();
  for (const std::string& button : row.path)
    Click(button);
  // Drops the calls made at start and along the path; without this the settings path, for example,
  // would add its own placement to the row's list.
  ads->calls.clear();
  Call(row.button);
  EXPECT_EQ(ShownPanels(), row.shown);
  EXPECT_EQ(menu->currentMenu, row.state);
  EXPECT_EQ(BackCaption(), row.caption);
  EXPECT_EQ(ads->calls, row.placements);
}

// Opening settings reports its placement from each state, even when settings are already open. The
// exit placement belongs to Back on the main panel.
const std::vector<std::string> kSettings = {"OnSettingsScreen"};
const std::vector<std::string> kExit = {"OnExitScreen"};

// Each operation hides certain panels and leaves others alone, which is why some rows show two.
// The mission operations hide panel 2 and show 3 or 4 without touching the caption: from Mission
// that gives {3, 6} with BACK, but from Main panel 0 stays and the caption is still EXIT.
// OnPlayClick hides panel 0, so from a level list the list remains beside panel 2.
INSTANTIATE_TEST_SUITE_P(
    FromEveryState, MenuPanels,
    ::testing::Values(
        PanelRow{"Main_Play", kToMain, "OnPlayClick", {2, 6}, "Mission", "BACK", {}},
        PanelRow{"Main_Mission1", kToMain, "OnMission1_Clicked", {0, 3, 6}, "M1Level", "EXIT", {}},
        PanelRow{"Main_Mission2", kToMain, "OnMission2_Clicked", {0, 4, 6}, "M2Level", "EXIT", {}},
        PanelRow{"Main_Settings", kToMain, "OnSettingClick", {1, 6}, "Setting", "BACK", kSettings},
        PanelRow{"Main_Back", kToMain, "OnBackClick", {0, 6, 7}, "Main", "EXIT", kExit},
        PanelRow{"Mission_Play", kToMission, "OnPlayClick", {2, 6}, "Mission", "BACK", {}},
        PanelRow{
            "Mission_Mission1", kToMission, "OnMission1_Clicked", {3, 6}, "M1Level", "BACK", {}},
        PanelRow{
            "Mission_Mission2", kToMission, "OnMission2_Clicked", {4, 6}, "M2Level", "BACK", {}},
        PanelRow{
            "Mission_Settings", kToMission, "OnSettingClick", {1, 6}, "Setting", "BACK", kSettings},
        PanelRow{"Mission_Back", kToMission, "OnBackClick", {0, 6}, "Main", "EXIT", {}},
        PanelRow{"M1Level_Play", kToM1Level, "OnPlayClick", {2, 3, 6}, "Mission", "BACK", {}},
        PanelRow{
            "M1Level_Settings", kToM1Level, "OnSettingClick", {1, 6}, "Setting", "BACK", kSettings},
        PanelRow{"M1Level_Back", kToM1Level, "OnBackClick", {2, 6}, "Mission", "BACK", {}},
        PanelRow{"M2Level_Play", kToM2Level, "OnPlayClick", {2, 4, 6}, "Mission", "BACK", {}},
        PanelRow{
            "M2Level_Settings", kToM2Level, "OnSettingClick", {1, 6}, "Setting", "BACK", kSettings},
        PanelRow{"M2Level_Back", kToM2Level, "OnBackClick", {2, 6}, "Mission", "BACK", {}},
        PanelRow{"Setting_Play", kToSetting, "OnPlayClick", {1, 2, 6}, "Mission", "BACK", {}},
        PanelRow{
            "Setting_Mission1", kToSetting, "OnMission1_Clicked", {1, 3, 6}, "M1Level", "BACK", {}},
        PanelRow{"Setting_SettingsAgain",
                 kToSetting,
                 "OnSettingClick",
                 {1, 6},
                 "Setting",
                 "BACK",
                 kSettings},
        PanelRow{"Setting_Back", kToSetting, "OnBackClick", {0, 6}, "Main", "EXIT", {}},
        PanelRow{"SettingFromM1Level_BackGoesToMain",
                 kToSettingFromM1,
                 "OnBackClick",
                 {0, 6},
                 "Main",
                 "EXIT",
                 {}}),
    RowName{});

TEST_F(MenuScene, StartsOnTheMainPanelHandingTheCanvasToTheAdsAndPlayingTheMenuMusic) {
  Build();
  EXPECT_EQ(menu->currentMenu, "Main");
  EXPECT_EQ(ShownPanels(), (std::set<int>{0, 6}));
  EXPECT_EQ(BackCaption(), "EXIT");
  // The order counts: the canvas has to be handed over before the banner is asked for. The
  // recorder appends the canvas object's name.
  EXPECT_THAT(ads->calls, ElementsAre("SetCanvas:MainMenu", "ShowAdBannerBottom"));
  EXPECT_TRUE(Playing("MainMenu"));
  EXPECT_FALSE(Playing("GamePlay"));
}

TEST_F(MenuScene, ALevelLeftWhilePausedComesBackToAMenuAtNormalTime) {
  world.GetTime().SetTimeScale(0.0f);  // home pressed on the pause panel
  Build();
  EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(MenuScene, WithoutTheAdsComponentEveryPlacementIsSkipped) {
  Build(/*withAds=*/false);
  // The clicks pass the places that would report a placement: settings, back to main, the exit
  // confirmation, then a level start with its loading panel.
  for (const char* button : {"OnSettingClick", "OnBackClick", "OnBackClick", "OnPlayClick",
                             "OnMission1_Clicked", "LoadLevelM1:1"}) {
    Click(button);
  }
  // The stored level shows that the chain ran through to its last click; the default of 0 would
  // mean that it had not.
  EXPECT_EQ(world.Settings().GetInt(SettingsKeys::M1_LEVEL, 0), 1);
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(MenuScene, ExitNoHidesTheConfirmationAndExitYesQuits) {
  Build();
  Click("OnBackClick");
  EXPECT_EQ(ShownPanels(), (std::set<int>{0, 6, 7}));
  Click("OnExitNo");
  EXPECT_EQ(ShownPanels(), (std::set<int>{0, 6}));
  EXPECT_EQ(menu->currentMenu, "Main");
  EXPECT_FALSE(platform.App().QuitRequested());

  // Asking to exit left the state at Main, so Back opens the confirmation again after a No.
  Click("OnBackClick");
  Click("OnExitYes");
  EXPECT_TRUE(platform.App().QuitRequested());
}

// What the store holds before the start and how the two switches must then stand. An absent text
// counts as on.
struct SwitchRow {
  std::string name;
  std::optional<std::string> music;  // stored before the menu starts; nullopt: absent
  std::optional<std::string> sound;
  bool musicOn;  // the switches as the menu sets them
  bool soundOn;
};

class MenuSwitches : public MenuScene, public ::testing::WithParamInterface<SwitchRow> {};

// Follows a switch both ways: from the store at start, and back to the store as the text "True" or
// "False" when clicked.
TEST_P(MenuSwitches, StartFromTheStoreAndStoreTheirTextWhenUsed) {
  const SwitchRow& row = GetParam();
  if (row.music) store.SetString(SettingsKeys::MUSIC_VOL, *row.music);
  if (row.sound) store.SetString(SettingsKeys::SOUND_VOL, *row.sound);
  Build();
  engine::UiToggle* music = menu->MusicToggle();
  engine::UiToggle* soundSwitch = menu->SoundToggle();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(soundSwitch, nullptr);
  EXPECT_EQ(music->IsOn(), row.musicOn);
  EXPECT_EQ(soundSwitch->IsOn(), row.soundOn);
  // The music follows its switch from the first frame, so a stored "False" must keep the menu
  // track silent.
  EXPECT_EQ(Playing("MainMenu"), row.musicOn);
  EXPECT_EQ(store.HasKey(SettingsKeys::MUSIC_VOL), row.music.has_value())
      << "setting the switches at start stores nothing";

  Click("OnSettingClick");
  Click("OnMusicChange");
  // Two clicks cover both directions whatever the start. In the MusicOff row the first stores
  // "True" and starts the track, the second stores "False" and stops it again.
  EXPECT_EQ(store.GetString(SettingsKeys::MUSIC_VOL), row.musicOn ? "False" : "True");
  EXPECT_EQ(Playing("MainMenu"), !row.musicOn);
  Click("OnMusicChange");
  EXPECT_EQ(store.GetString(SettingsKeys::MUSIC_VOL), row.musicOn ? "True" : "False");
  EXPECT_EQ(Playing("MainMenu"), row.musicOn);

  Click("OnSoundChange");
  EXPECT_EQ(store.GetString(SettingsKeys::SOUND_VOL), row.soundOn ? "False" : "True");
  EXPECT_EQ(Playing("MainMenu"), row.musicOn) << "the sound switch leaves the music alone";
}

// The last row shows that lower-case text is read by its value: "true" turns the music on and
// "false" turns the sound off.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, MenuSwitches,
    ::testing::Values(SwitchRow{"BothAbsent", std::nullopt, std::nullopt, true, true},
                      SwitchRow{"MusicOff", "False", std::nullopt, false, true},
                      SwitchRow{"SoundOffMusicAbsent", std::nullopt, "False", true, false},
                      SwitchRow{"LowerCaseTextReadsAsOn", "true", "false", true, false}),
    RowName{});

TEST_F(MenuScene, TheSwitchesPlayNoClick) {
  Build();
  Click("OnSettingClick");
  // No frame runs between the clicks, so a click sound started by the settings button would still
  // be playing and spoil the check at the end.
  sound->Find("Click")->source->Stop();
  Click("OnSoundChange");
  Click("OnMusicChange");
  EXPECT_FALSE(Playing("Click"));
}

// A mission button, a level button in its list, and the two values that must be stored. The level
// value uses the shared numbering, so the second level of mission 2 is 7.
struct LevelRow {
  std::string name;
  std::string mission;  // the mission button
  std::string level;    // the level button
  int missionValue;
  const char* key;
  int levelValue;
  const char* otherKey;  // left as it was
};

class MenuLevels : public MenuScene, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(MenuLevels, StoreTheLevelBeforeTheLoadingPanelStartsItsLoad) {
  const LevelRow& row = GetParam();
  // Levels 2 and 7 would lie under their lock overlays with a fresh store, so all ten are opened
  // first.
  store.SetInt(SettingsKeys::UnLocked, 10);
  // 3 differs from the level values of both rows, so a write to the wrong mission's key would be
  // noticed.
  store.SetInt(row.otherKey, 3);
  Build();
  Click("OnPlayClick");
  Click(row.mission);
  ads->calls.clear();
  Click(row.level);
  EXPECT_EQ(store.GetInt(SettingsKeys::MISSION), row.missionValue);
  EXPECT_EQ(store.GetInt(row.key), row.levelValue);
  EXPECT_EQ(store.GetInt(row.otherKey), 3);
  // The top bar goes too, which leaves no way back while the level loads.
  EXPECT_EQ(ShownPanels(), (std::set<int>{5}));
  EXPECT_THAT(ads->calls, ElementsAre("OnLoading"));
  auto* loading = menu->Menu(5)->GetComponent<game::ui::LoadingLevelManager>();
  ASSERT_NE(loading, nullptr);
  // This is the position of "Gameplay" in the fixture's build list, counted from 0. It is 1 for
  // both rows, since the chosen level travels through the store.
  EXPECT_EQ(loading->levelIndex, 1);
  // No frame has run since the click, so the level is already stored when the load begins.
  EXPECT_FALSE(loading->asyncOp) << "the load starts on a later frame";
  EXPECT_FALSE(world.Scenes().HasPendingLoad());
  Steps(20);  // the menu, the panel with it, goes when the gameplay scene comes in
  // Asked of the world, because menu and loading point to objects that went away with the old
  // scene.
  EXPECT_EQ(world.Scenes().ActiveScene().name, "Gameplay");
}

INSTANTIATE_TEST_SUITE_P(
    BothMissions, MenuLevels,
    ::testing::Values(LevelRow{"Mission1Level2", "OnMission1_Clicked", "LoadLevelM1:2", 1,
                               SettingsKeys::M1_LEVEL, 2, SettingsKeys::M2_LEVEL},
                      LevelRow{"Mission2Level7", "OnMission2_Clicked", "OnLoadLevelM2:7", 2,
                               SettingsKeys::M2_LEVEL, 7, SettingsKeys::M1_LEVEL}),
    RowName{});

TEST(MenuLinks, EncodeTheQueryValue) {
  EXPECT_EQ(game::ui::PercentEncode("com.formshift.game"), "com.formshift.game");
  EXPECT_EQ(game::ui::PercentEncode("Formshift Studio"), "Formshift%20Studio");
  // Each of these characters has a meaning inside a URL and would cut the value short or change it
  // if it were left as it is.
  EXPECT_EQ(game::ui::PercentEncode("a&b=c/d?e#f+g%"), "a%26b%3Dc%2Fd%3Fe%23f%2Bg%25");
  // Bytes outside ASCII are encoded one by one in upper-case hex, while ~, _, - and . stay as they
  // are.
  EXPECT_EQ(game::ui::PercentEncode("\xC3\xA9~_-."), "%C3%A9~_-.");
}

// A host setting, the button to click, and the complete address that must be opened for it.
struct UrlRow {
  std::string name;
  std::string host;
  std::string button;
  std::string expected;  // empty: nothing is opened
};

class MenuStorePages : public MenuScene, public ::testing::WithParamInterface<UrlRow> {};

TEST_P(MenuStorePages, OpenOnlyHttpOrHttpsPagesWithTheEncodedId) {
  const UrlRow& row = GetParam();
  engine::AppIdentity identity;
  identity.identifier = "com.formshift.game";
  identity.developerName = "Formshift Studio & Co";
  // The identity supplies both query values: the identifier for the rating page and the developer
  // name for the page with more games.
  platform.App().SetIdentity(identity);
  Build();
  // Set after the build, so the row's host replaces whatever the menu started with, and before the
  // click that reads it.
  menu->storeHost = row.host;
  // Warnings from building the menu must not count, because a refused host has to give exactly
  // one.
  engine::Log::ClearCapture();
  Click(row.button);
  const std::vector<std::string>& opened = platform.Urls().OpenedUrls();
  if (row.expected.empty()) {
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_EQ(Warnings().size(), 1u);
  } else {
    EXPECT_THAT(opened, ElementsAre(row.expected));
    EXPECT_THAT(Warnings(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, MenuStorePages,
    ::testing::Values(
        UrlRow{"RateOnBareHost", "apps.formshift.example", "OnRateGameClick",
               "https://apps.formshift.example/store/apps/details?id=com.formshift.game"},
        UrlRow{
            "MoreGamesEncodesTheName", "apps.formshift.example", "OnMoreGamesClick",
            "https://apps.formshift.example/store/apps/developer?id=Formshift%20Studio%20%26%20Co"},
        UrlRow{"LocalHttpHostWithPort", "http://127.0.0.1:8080", "OnRateGameClick",
               "http://127.0.0.1:8080/store/apps/details?id=com.formshift.game"},
        UrlRow{"OtherSchemeRefused", "file:///etc", "OnRateGameClick", ""},
        UrlRow{"ScriptRefused", "javascript:alert(1)", "OnMoreGamesClick", ""},
        UrlRow{"PathInHostRefused", "apps.formshift.example/x?id=1", "OnRateGameClick", ""},
        UrlRow{"EmptyHostRefused", "", "OnRateGameClick", ""}),
    RowName{});

}  // namespace
}  // namespace gametest
