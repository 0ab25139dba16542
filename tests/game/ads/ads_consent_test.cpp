// The consent layer: the country decision, the dialogs' layouts and button actions with their
// stored answers, the repeat rules of the prompts, the country lookup against a local server,
// and the privacy-policy button.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "ads_scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/ads/country_lookup.h"
#include "game/ads/policy_ui.h"
#include "game/core/settings_keys.h"
#include "local_http_server.h"

namespace gametest {
namespace {

using game::AdsManager;
using game::CountryAnswer;
using game::SettingsKeys;
using ::testing::HasSubstr;

engine::Object& Part(game::DialogBox& /*dialog*/, engine::ObjectRef& ref) {
  EXPECT_NE(ref.Get(), nullptr) << ref.path;
  return *ref.Get();
}
float X(engine::Object& o) {
  return o.GetComponent<engine::UiRect>()->anchoredPosition.x;
}
std::string TextOf(engine::Object& o) {
  return o.GetComponent<engine::UiText>()->text;
}
std::string LabelOf(engine::Object& button) {
  return button.GetComponent<engine::UiButton>()->Label()->text;
}

struct CountryRow {
  std::string name;
  std::string country;
  std::string consentReceived;  // empty: absent
  bool asks;
};

class ConsentDecision : public AdsScene, public ::testing::WithParamInterface<CountryRow> {};

// countryCode is set by hand, so the decision is tested apart from the lookup. A stored answer
// goes in before Build, as if left from an earlier run. Only the text "true" ends the asking:
// GermanyStoredFalse has an answer on record and is asked again.
TEST_P(ConsentDecision, AsksListedCountriesUntilConsentIsReceived) {
  const CountryRow& row = GetParam();
  if (!row.consentReceived.empty())
    store.SetString(SettingsKeys::ConsentReceived, row.consentReceived);
  Build();
  MenuCanvas();
  ads->countryCode = row.country;
  ads->StartConsent();
  Step();
  EXPECT_EQ(Dialogs().size(), row.asks ? 1u : 0u);
  EXPECT_EQ(Logged("asking consent"), row.asks);
  if (row.asks) {
    game::DialogBox& dialog = *OnlyDialog();
    EXPECT_EQ(dialog.GetObject().Name(), "AgePopUp");
    EXPECT_EQ(TextOf(Part(dialog, dialog.headingText)), "Age Verification");
    EXPECT_EQ(TextOf(Part(dialog, dialog.instructionText)), "Are you under 16?");
    EXPECT_EQ(LabelOf(Part(dialog, dialog.positiveButton)), "Yes");
    EXPECT_EQ(LabelOf(Part(dialog, dialog.negativeButton)), "No");
    EXPECT_EQ(dialog.GetObject().Parent()->Name(), "MainMenu") << "on the menu's canvas";
  }
}

// Codes are matched exactly, in upper case: de is not asked though DE is. Greece and Britain are
// each listed under two codes, EL and GR, UK and GB, and an empty code counts as unlisted.
INSTANTIATE_TEST_SUITE_P(Countries, ConsentDecision,
                         ::testing::Values(CountryRow{"GermanyFirstRun", "DE", "", true},
                                           CountryRow{"GermanyAnswered", "DE", "true", false},
                                           CountryRow{"GermanyStoredFalse", "DE", "false", true},
                                           CountryRow{"LiechtensteinLast", "LI", "", true},
                                           CountryRow{"GreeceAsEL", "EL", "", true},
                                           CountryRow{"GreeceAsGR", "GR", "", true},
                                           CountryRow{"BritainAsUK", "UK", "", true},
                                           CountryRow{"BritainAsGB", "GB", "", true},
                                           CountryRow{"LowerCase", "de", "", false},
                                           CountryRow{"UnitedStates", "US", "", false},
                                           CountryRow{"NotLookedUp", "", "", false}),
                         RowName());

// kind is the first argument of ShowPopUp; it names the dialog and decides what its buttons do.
// stored is compared whole, so a row also fails when a button writes a consent key it should leave
// alone.
struct ButtonRow {
  std::string name;
  std::string kind;
  bool positive;
  std::map<std::string, std::string> stored;  // every consent key afterwards
  bool opensStore;
};

class DialogButtons : public AdsScene, public ::testing::WithParamInterface<ButtonRow> {};

TEST_P(DialogButtons, ActOnTheDialogsKindThenClose) {
  const ButtonRow& row = GetParam();
  Build();
  MenuCanvas();
  ads->ShowPopUp(row.kind, "Heading", "Yes", "No", "Body", nullptr);
  Step();  // the dialog starts and binds its buttons
  Click(row.positive ? "PositiveButtonCallBack" : "NegativeButtonCallBack");
  Step();
  EXPECT_TRUE(Dialogs().empty()) << "every button closes its dialog";
  std::map<std::string, std::string> stored;
  for (const char* key :
       {SettingsKeys::ConsentReceived, SettingsKeys::UserConsent, SettingsKeys::IPPermission,
        SettingsKeys::PermissionGranted, SettingsKeys::RateUsClicked}) {
    // Absent keys are left out of the map, so that "not written" and "written as empty" stay
    // distinguishable.
    if (store.HasKey(key)) stored[key] = store.GetString(key);
  }
  EXPECT_EQ(stored, row.stored);
  const auto& urls = platform.Urls().OpenedUrls();
  if (row.opensStore) {
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "https://apps.formshift.example/store/apps/details?id=com.formshift.game");
  } else {
    EXPECT_TRUE(urls.empty());
  }
}

using Stored = std::map<std::string, std::string>;
// The spelling of the values matters: UserConsent holds True or False with a capital, the other
// keys lower case. Yes to the age question means under 16, so it records consent as received with
// UserConsent False. No to the IP question still sets PermissionGranted to true, and only
// IPPermission holds the refusal. No to the age or rating question stores nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogButtons,
    ::testing::Values(
        ButtonRow{"AgeYes", "AgePopUp", true,
                  Stored{{"ConsentReceived", "true"}, {"UserConsent", "False"}}, false},
        ButtonRow{"AgeNo", "AgePopUp", false, Stored{}, false},
        ButtonRow{"ConsentYes", "Consent", true,
                  Stored{{"ConsentReceived", "true"}, {"UserConsent", "True"}}, false},
        ButtonRow{"ConsentNo", "Consent", false,
                  Stored{{"ConsentReceived", "true"}, {"UserConsent", "False"}}, false},
        ButtonRow{"IPYes", "IPPermission", true,
                  Stored{{"IPPermission", "true"}, {"PermissionGranted", "true"}}, false},
        ButtonRow{"IPNo", "IPPermission", false,
                  Stored{{"IPPermission", "false"}, {"PermissionGranted", "true"}}, false},
        ButtonRow{"RateYes", "RateUsPopUp", true, Stored{{"RateUsClicked", "true"}}, true},
        ButtonRow{"RateNo", "RateUsPopUp", false, Stored{}, false},
        ButtonRow{"OtherYes", "Welcome", true, Stored{}, false},
        ButtonRow{"OtherNo", "Welcome", false, Stored{}, false}),
    RowName());

TEST_F(AdsScene, WithoutTheAdsComponentADialogButtonOnlyCloses) {
  Build();
  MenuCanvas();
  ads->ShowAgePopUp();
  Step();
  // Instance is cleared after the dialog has started and put back before the next step, so only
  // the click itself runs without it. The dialog must still close, but no answer is stored.
  AdsManager* kept = AdsManager::Instance;
  AdsManager::Instance = nullptr;
  Click("PositiveButtonCallBack");
  AdsManager::Instance = kept;
  Step();
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_FALSE(store.HasKey(SettingsKeys::ConsentReceived));
}

// An empty instruction text means one centred button and no body, even when a negative text is
// given, as in OneButtonWithoutBody. An empty negative text also gives one button but keeps the
// body. The layout is in place as soon as ShowPopUp returns; no step is run here.
TEST_F(AdsScene, ShowPopUpPicksItsLayoutFromTheTexts) {
  Build();
  MenuCanvas();
  struct Row {
    const char* name;
    std::string negative, instruction;
    bool bodyShown, negativeShown;
    float positiveX;
  };
  const Row rows[] = {
      {"TwoButtons", "No", "Body", true, true, 150.0f},
      {"OneButtonWithBody", "", "Body", true, false, 0.0f},
      {"OneButtonWithoutBody", "No", "", false, false, 0.0f},
      {"OneButtonWithoutBodyOrNegative", "", "", false, false, 0.0f},
  };
  for (const Row& row : rows) {
    ads->ShowPopUp("Notice", "Heading", "OK", row.negative, row.instruction, nullptr);
    game::DialogBox& dialog = *Dialogs().back();
    engine::Object& body = Part(dialog, dialog.instructionText);
    engine::Object& positive = Part(dialog, dialog.positiveButton);
    engine::Object& negative = Part(dialog, dialog.negativeButton);
    EXPECT_EQ(body.ActiveSelf(), row.bodyShown) << row.name;
    EXPECT_EQ(negative.ActiveSelf(), row.negativeShown) << row.name;
    EXPECT_EQ(X(positive), row.positiveX) << row.name;
    EXPECT_EQ(LabelOf(positive), "OK") << row.name;
    // Without a picture the texts are centred and the pair of buttons sits at +150 and -150.
    EXPECT_EQ(X(Part(dialog, dialog.headingText)), 0.0f) << row.name;
    EXPECT_EQ(X(body), 0.0f) << row.name;
    EXPECT_EQ(X(negative), -150.0f) << row.name;
    EXPECT_FALSE(Part(dialog, dialog.displayImage).ActiveSelf()) << row.name;
    if (row.negativeShown) {
      EXPECT_FALSE(Part(dialog, dialog.bottomLineText).ActiveSelf()) << "no footer by default";
    }
    // Removed at once, so the next row starts without this dialog.
    world.DestroyNow(dialog.GetObject());
  }
}

TEST_F(AdsScene, APictureIsShownAtItsNativeSizeAndKeepsTheLayout) {
  Build();
  MenuCanvas();
  const game::DialogPicture picture{"trophy", {120.0f, 90.0f}};
  ads->ShowPopUp("Reward", "You won", "Collect", "Later", "Well done", &picture);
  game::DialogBox& dialog = *OnlyDialog();
  engine::Object& image = Part(dialog, dialog.displayImage);
  EXPECT_TRUE(image.ActiveSelf());
  EXPECT_EQ(image.GetComponent<engine::UiImage>()->sprite, "trophy");
  EXPECT_EQ(image.GetComponent<engine::UiRect>()->size, engine::Vec2(120.0f, 90.0f));
  // Without a picture the heading is centred at 0; with one, the offset from the template is left
  // as it is.
  EXPECT_NE(X(Part(dialog, dialog.headingText)), 0.0f)
      << "the template's layout beside the picture";
}

TEST_F(AdsScene, AutoDestroyingDialogClosesItselfTwoSecondsAfterItStarts) {
  Build();
  MenuCanvas();
  // Works on a copy of the template under its own name, so the stock DialogBox template stays as
  // it was. The flag is written to the last component, so the one that reads autoDestroy has to
  // stay last in the template.
  engine::ObjectTemplate t = *world.Templates().Find("DialogBox");
  t.name = "ShortDialog";
  t.components.back().fields["autoDestroy"] = true;
  world.Templates().Add(t);
  ads->DialogBox = "ShortDialog";
  ads->ShowPopUp("Toast", "Saved", "OK", "", "", nullptr);
  // The two runs end 1.9 and about 2.1 seconds after the dialog was shown, on either side of the
  // two second limit with 0.1 to spare for the steps.
  RunUntil(world.GetTime().GameTime() + 1.9);
  EXPECT_EQ(Dialogs().size(), 1u);
  RunUntil(world.GetTime().GameTime() + 0.2);
  EXPECT_TRUE(Dialogs().empty());
}

// Both prompts look for the value "true" and not merely for the key: with "false" stored each one
// still shows, with "true" it logs the reason and shows nothing.
TEST_F(AdsScene, PromptsStopOnceAnswered) {
  Build();
  MenuCanvas();
  struct Row {
    const char* name;
    bool ipPrompt;  // else the rate-us prompt
    const char* key;
    const char* value;
    const char* kind;
    const char* log;
  };
  const Row rows[] = {
      {"IPPermission", true, "IPPermission", "true", "IPPermission",
       "IPPermission has been set, No need to show this pop up any more"},
      {"RateUs", false, "RateUsClicked", "true", "RateUsPopUp",
       "User has rated this app, No need to show this pop up any more"},
  };
  for (const Row& row : rows) {
    const auto show = [&] {
      if (row.ipPrompt) {
        ads->ShowIPPermissionPopUp();
      } else {
        ads->ShowRateUsPopUp();
      }
    };
    store.SetString(row.key, "false");  // a "No" to the IP prompt leaves it to come back
    show();
    ASSERT_EQ(Dialogs().size(), 1u) << row.name;
    EXPECT_EQ(Dialogs()[0]->GetObject().Name(), row.kind);
    world.DestroyNow(Dialogs()[0]->GetObject());
    store.SetString(row.key, row.value);
    show();
    EXPECT_TRUE(Dialogs().empty()) << row.name;
    EXPECT_TRUE(Logged(row.log)) << row.name;
  }
}

TEST_F(AdsScene, WithNoMenuCanvasDialogsGoOnTheLayerKeptWithTheAds) {
  Build();
  ads->ShowAgePopUp();
  game::DialogBox& dialog = *OnlyDialog();
  EXPECT_EQ(dialog.GetObject().Parent(), ads->GetObject().Find("DialogLayer"));
  // The fallback layer is a child of the ads object, which survives LoadScene, so the dialog on it
  // survives too.
  world.Scenes().LoadScene(1);
  EXPECT_EQ(Dialogs().size(), 1u) << "the unanswered question stays through a scene switch";
}

// Missing is a well-formed object with no countryCode at its top level; Invalid covers text that
// is not JSON, an array at the root, and a value that is not a string of two characters. A nested
// countryCode doesn't count, so OnlyNested is Missing. The Huge row puts 200000 characters before
// the key and still finds NL.
TEST(CountryAnswerTest, ReadsTheCountryCodeMemberOfAnyAnswerSafely) {
  struct Row {
    const char* name;
    std::string text;
    CountryAnswer::Outcome outcome;
    std::string code;
  };
  const Row rows[] = {
      {"Compact", R"({"status":"success","country":"Germany","countryCode":"DE"})",
       CountryAnswer::Found, "DE"},
      {"Spaced", "{\n  \"countryCode\": \"FR\",\n  \"query\": \"1.2.3.4\"\n}", CountryAnswer::Found,
       "FR"},
      {"KeyFirst", R"({"countryCode":"IT"})", CountryAnswer::Found, "IT"},
      {"Absent", R"({"status":"fail","message":"reserved range"})", CountryAnswer::Missing, ""},
      {"OnlyNested", R"({"where":{"countryCode":"DE"}})", CountryAnswer::Missing, ""},
      {"NotJson", "countryCode\":\"DE\" <html>", CountryAnswer::Invalid, ""},
      {"Array", R"([{"countryCode":"DE"}])", CountryAnswer::Invalid, ""},
      {"Number", R"({"countryCode":49})", CountryAnswer::Invalid, ""},
      {"ShortValue", R"({"countryCode":"D"})", CountryAnswer::Invalid, ""},
      {"LongValue", R"({"countryCode":"DEU"})", CountryAnswer::Invalid, ""},
      {"Huge", "{\"pad\":\"" + std::string(200000, 'x') + "\",\"countryCode\":\"NL\"}",
       CountryAnswer::Found, "NL"},
      {"Truncated", R"({"countryCode":"D)", CountryAnswer::Invalid, ""},
  };
  for (const Row& row : rows) {
    const CountryAnswer answer = game::ParseCountryAnswer(row.text);
    EXPECT_EQ(answer.outcome, row.outcome) << row.name;
    EXPECT_EQ(answer.code, row.code) << row.name;
  }
}

// A bare host gets https in front and /json/ behind; an explicit http address with a port is kept,
// which the local server tests need. A host with a path, query, user part, space or file scheme
// gives an empty string, the sign that the address was refused.
TEST(CountryAnswerTest, LookupUrlTakesOnlyAPlainHost) {
  EXPECT_EQ(game::CountryLookupUrl("geo.example"), "https://geo.example/json/");
  EXPECT_EQ(game::CountryLookupUrl("http://127.0.0.1:8080"), "http://127.0.0.1:8080/json/");
  for (const char* bad : {"", "file:///etc/passwd", "geo.example/other?x=", "user@geo.example",
                          "https://", "geo example"}) {
    EXPECT_EQ(game::CountryLookupUrl(bad), "") << bad;
  }
}

class CountryLookup : public AdsScene {
 protected:
  // Steps until the lookup routine has had its answer (the server runs on its own thread).
  void StepUntilAnswered(const std::function<bool()>& answered) {
    // Gives up after 2000 steps with a pause of a millisecond each, so a missing answer ends in a
    // failed expectation after the call and not in a hang. The pause gives the server's thread
    // time to answer.
    for (int i = 0; i < 2000 && !answered(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Also true before a request has gone out, so a caller has to step once after starting the
  // routine.
  bool Finished() { return platform.Web().InFlight() == 0; }
};

TEST_F(CountryLookup, AListedCountryFromTheServiceGetsTheAgeQuestion) {
  LocalHttpServer server(R"({"status":"success","countryCode":"DE","query":"1.2.3.4"})");
  // Stored before Build, so the host is in place when the check at start reads it from the
  // settings.
  store.SetString(AdsManager::kLookupHostSetting, server.Host());
  Build(/*checkConsentAtStart=*/true);
  MenuCanvas();
  StepUntilAnswered([&] { return !Dialogs().empty(); });
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0]->GetObject().Name(), "AgePopUp");
  EXPECT_EQ(ads->countryCode, "DE");
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/json/"});
}

// NoCountry is a proper answer without a country and stays quiet; Garbage can't be read and warns.
// ServerError carries a listed country in its body, but the status 500 makes the answer unusable,
// so DE is not asked.
TEST_F(CountryLookup, UnlistedUnusableOrUnreachableAnswersAskNothing) {
  struct Row {
    const char* name;
    std::string body;
    int status;
    bool warns;
  };
  const Row rows[] = {
      {"UnitedStates", R"({"countryCode":"US"})", 200, false},
      {"NoCountry", R"({"status":"fail"})", 200, false},
      {"Garbage", "<html>countryCode</html>", 200, true},
      {"ServerError", R"({"countryCode":"DE"})", 500, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Empties the captured log, so the warnings checked below are this row's alone.
    engine::Log::ClearCapture();
    LocalHttpServer server(row.body, row.status);
    store.SetString(AdsManager::kLookupHostSetting, server.Host());
    // Built on the first row only; the later rows run the check again in the same scene.
    if (ads == nullptr) {
      Build();
      MenuCanvas();
    }
    ads->StartRoutine(ads->CheckConsent());
    // Lets the request go out first; otherwise InFlight could still be 0 and the wait would end at
    // once.
    Step();
    StepUntilAnswered([&] { return Finished(); });
    Steps(2);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(!Warnings().empty(), row.warns);
  }
}

// A lookup that fails leaves countryCode alone and the consent decision still runs on it, so AT, a
// listed country, gets its question.
TEST_F(CountryLookup, AFailedLookupKeepsTheEarlierCountry) {
  Build();
  MenuCanvas();
  ads->countryCode = "AT";
  // A port that was just closed: the connection is refused at once.
  int port = 0;
  {
    LocalHttpServer gone("{}");
    port = gone.Port();
  }
  store.SetString(AdsManager::kLookupHostSetting, "http://127.0.0.1:" + std::to_string(port));
  ads->StartRoutine(ads->CheckConsent());
  StepUntilAnswered([&] { return !Dialogs().empty(); });
  EXPECT_EQ(ads->countryCode, "AT");
  EXPECT_EQ(Dialogs().size(), 1u) << "the earlier listed country is asked again";
  EXPECT_FALSE(Warnings().empty()) << "the failure is reported";
}

// An encoding after a dot or a modifier after an at sign has no effect on the result. The language
// part doesn't count as a region, and the two-letter part after it is given in upper case:
// zh-Hant-TW passes over Hant to TW, fr_fr gives FR. A numeric region such as 419 gives an empty
// string, and so do C and POSIX.
TEST(CountryAnswerTest, RegionComesFromTheLocalesCountryPart) {
  const std::pair<const char*, const char*> rows[] = {{"de_DE.UTF-8", "DE"},
                                                      {"en-GB", "GB"},
                                                      {"el_GR", "GR"},
                                                      {"fr_fr", "FR"},
                                                      {"sr_RS@latin", "RS"},
                                                      {"zh-Hant-TW", "TW"},
                                                      {"de", ""},
                                                      {"C", ""},
                                                      {"C.UTF-8", ""},
                                                      {"POSIX", ""},
                                                      {"", ""},
                                                      {"en_US_POSIX", "US"},
                                                      {"_", ""},
                                                      {"de-419", ""}};
  for (const auto& [locale, region] : rows) {
    EXPECT_EQ(game::RegionFromLocale(locale), region) << locale;
  }
}

struct LocaleRow {
  std::string name;
  std::string locale;
  std::string country;
  bool asks;
};

class RegionFromLocale : public AdsScene, public ::testing::WithParamInterface<LocaleRow> {};

// Without a lookup host nothing is sent away: the system's locale gives the region, and a
// player whose locale is in the listed countries is asked once the menu is up.
TEST_P(RegionFromLocale, WithoutALookupHostTheLocaleGivesTheRegion) {
  const LocaleRow& row = GetParam();
  // Set before Build, so it is in place when the check at start reads it.
  platform.App().SetLocale(row.locale);
  Build(/*checkConsentAtStart=*/true);
  MenuCanvas();
  Steps(5);
  EXPECT_EQ(platform.Web().InFlight(), 0u) << "no request";
  EXPECT_EQ(ads->countryCode, row.country);
  EXPECT_EQ(Dialogs().size(), row.asks ? 1u : 0u);
  EXPECT_TRUE(Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Locales, RegionFromLocale,
                         ::testing::Values(LocaleRow{"German", "de_DE.UTF-8", "DE", true},
                                           LocaleRow{"British", "en_GB.UTF-8", "GB", true},
                                           LocaleRow{"Greek", "el-GR", "GR", true},
                                           LocaleRow{"American", "en_US.UTF-8", "US", false},
                                           LocaleRow{"NoRegion", "C.UTF-8", "", false},
                                           LocaleRow{"None", "", "", false}),
                         RowName());

// The locale alone would give DE and bring up the question, so US and no dialog show that the
// service's answer was used.
TEST_F(CountryLookup, AConfiguredLookupHostWinsOverTheLocale) {
  LocalHttpServer server(R"({"countryCode":"US"})");
  store.SetString(AdsManager::kLookupHostSetting, server.Host());
  platform.App().SetLocale("de_DE.UTF-8");
  Build(/*checkConsentAtStart=*/true);
  MenuCanvas();
  StepUntilAnswered([&] { return !ads->countryCode.empty(); });
  // The two extra steps give a wrongly raised dialog time to appear.
  Steps(2);
  EXPECT_EQ(ads->countryCode, "US");
  EXPECT_TRUE(Dialogs().empty());
}

// An answer that comes once the menu has gone (a level is running) does not drop the question on
// the level: it waits for the next menu, where it is asked once.
TEST_F(CountryLookup, ALateAnswerWaitsForTheNextMenu) {
  LocalHttpServer server(R"({"countryCode":"DE"})");
  store.SetString(AdsManager::kLookupHostSetting, server.Host());
  Build();
  engine::Object& menu = MenuCanvas();
  world.Destroy(menu);  // the player starts a level before the answer is in
  // Destroy is carried out by the step, so the menu is really gone when the routine starts.
  Step();
  ads->StartRoutine(ads->CheckConsent());
  // Waits for the code and not for a dialog, since none is expected while there is no menu.
  StepUntilAnswered([&] { return ads->countryCode == "DE"; });
  Steps(5);
  EXPECT_TRUE(Dialogs().empty()) << "nothing over the running level";
  // The decision itself is put off, not just the dialog: the line logged when asking has not been
  // written either.
  EXPECT_FALSE(Logged("asking consent"));

  engine::Object& next = MenuCanvas();
  Step();
  ASSERT_EQ(Dialogs().size(), 1u) << "asked in the next menu";
  EXPECT_EQ(Dialogs()[0]->GetObject().Name(), "AgePopUp");
  EXPECT_EQ(Dialogs()[0]->GetObject().Parent(), &next);
  // Another menu must not bring the question up again: the first dialog is still open, so a repeat
  // would make two.
  MenuCanvas();
  Step();
  EXPECT_EQ(Dialogs().size(), 1u) << "once";
}

TEST_F(AdsScene, PrivacyPolicyButtonOpensItsAccountsPage) {
  Build();
  engine::Object& canvas = MenuCanvas();
  // The step gives the ads code the chance to add its button to the new canvas.
  Step();
  engine::Object* button = canvas.Find("PrivacyPolicyBtn");
  ASSERT_NE(button, nullptr) << "the menu's canvas gets the privacy-policy button";
  Click("PrivacyPolicyBtn");
  EXPECT_EQ(platform.Urls().OpenedUrls(),
            std::vector<std::string>{"https://corvane.example/privacy-policy"});

  auto* policy = button->GetComponent<game::PolicyUI>();
  using A = game::PolicyUI::Accounts;
  // The count of opened pages stays at 1 from the click above, which shows that neither None nor
  // the refused page further down opened anything.
  policy->accountName = A::None;
  policy->PrivacyPolicyBtn();
  EXPECT_EQ(platform.Urls().OpenedUrls().size(), 1u) << "None opens nothing";
  policy->accountName = A::Ulvar;
  const std::string ulvar = policy->PolicyUrl();
  policy->accountName = A::Hestwick;
  EXPECT_EQ(policy->PolicyUrl(), ulvar) << "Ulvar and Hestwick share one page";
  policy->accountName = A::Quillon;
  policy->policyPages.Quillon = "javascript:alert(1)";
  policy->PrivacyPolicyBtn();
  EXPECT_EQ(platform.Urls().OpenedUrls().size(), 1u) << "only http and https pages open";
}

}  // namespace
}  // namespace gametest
