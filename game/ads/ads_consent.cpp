// AdsManager's consent layer: the country check, the prompts and their stored answers.

#include "engine/core/object.h"
#include "engine/core/platform_services.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "game/ads/ads_manager.h"
#include "game/ads/country_lookup.h"
#include "game/core/object_refs.h"
#include "game/core/player_texts.h"
#include "game/core/settings_keys.h"

namespace game {

// Finds the player's country, then hands over to StartConsent. The country comes from the locale
// when no host is set, else from the lookup's answer; a lookup that cannot be made or brings no
// text leaves it unchanged. An Invalid or Missing answer ends the routine without StartConsent.
engine::Routine AdsManager::CheckConsent() {
  auto* platform = GetWorld().GetSystem<engine::PlatformServices>();
  const std::string host = LookupHost();
  if (host.empty()) {
    // No lookup host: nothing leaves the device; the system's locale tells the player's region.
    const std::string region =
        platform != nullptr ? RegionFromLocale(platform->App().Locale()) : std::string();
    if (!region.empty()) {
      countryCode = region;
    } else {
      engine::Log::Info("AdsManager: no IP lookup host set (\"", kLookupHostSetting,
                        "\") and no region in the system's locale; the country stays unknown");
    }
    StartConsent();
    co_return;
  }
  const std::string url = CountryLookupUrl(host);
  if (platform == nullptr || url.empty()) {
    // No lookup is a failed lookup: the country stays as it was.
    if (platform == nullptr) {
      engine::Log::Warning("AdsManager: no platform services; the country is not looked up");
    } else {
      engine::Log::Warning("AdsManager: the IP lookup host \"", host,
                           "\" is no http or https host; the country is not looked up");
    }
    StartConsent();
    co_return;
  }
  const engine::WebRequest request = platform->Web().Get(url);
  // Polled frame by frame rather than through WaitUntil: g++ 12 mishandles a lambda capture of
  // the request when the routine is destroyed mid-wait (the request's state was released twice).
  while (!request.IsDone())
    co_await engine::NextFrame();
  // The text is judged before the success flag, so a failed request that still carries text is
  // parsed as well. A successful but empty reply matches neither branch and goes on to
  // StartConsent with the old country.
  if (!request.Text().empty()) {
    const CountryAnswer answer = ParseCountryAnswer(request.Text());
    if (answer.outcome == CountryAnswer::Invalid) {
      engine::Log::Warning("AdsManager: the country lookup at ", url, " answered unusably (",
                           answer.problem, "); nothing asked");
      co_return;
    }
    if (answer.outcome == CountryAnswer::Missing) co_return;
    countryCode = answer.code;
  } else if (!request.Succeeded()) {
    // WebRequests has written the warning; the country stays as it was.
    engine::Log::Info("AdsManager: country lookup failed (", request.Error(), ")");
  }
  StartConsent();
}

// Runs when CheckConsent has finished and again from SetCanvas when a question was held back. The
// country and the stored answer are tested on each call, so an answer stored in the meantime stops
// the question.
void AdsManager::StartConsent() {
  if (IsDuplicate()) return Instance->StartConsent();
  if (countryCode.empty() || !IsConsentCountry(countryCode)) return;
  // An absent key reads as "false". SetConsent writes "true" after a yes and a no alike, so a
  // refusal is not asked about again.
  if (GetWorld().Settings().GetString(SettingsKeys::ConsentReceived, "false") == "false") {
    // Before the first SetCanvas the question is not held back; PlaceDialog then puts it elsewhere
    // than on a menu canvas.
    if (menuHandedOver_ && GetCanvas() == nullptr) {
      // The menu has gone (a level runs): the question waits for the next menu (SetCanvas).
      consentWaiting_ = true;
      engine::Log::Info("AdsManager: the consent question waits for the menu");
      return;
    }
    consentWaiting_ = false;
    ShowAgePopUp();
    engine::Log::Info("asking consent");
  }
}

// Goes past StartConsent's tests of country and stored answer, so the question appears even when
// it was answered before.
void AdsManager::AskConsent() {
  ShowAgePopUp();
}

void AdsManager::ShowAgePopUp() {
  if (IsDuplicate()) return Instance->ShowAgePopUp();
  if (game::DialogBox* dialog = CreateDialog()) {
    dialog->SetPopUpDetails("AgePopUp", texts::AgeHeading, texts::Yes, texts::No,
                            texts::AgeQuestion, nullptr, "");
    PlaceDialog(*dialog);
  }
}

void AdsManager::SetConsent(bool _consent) {
  engine::SettingsStore& store = GetWorld().Settings();
  // UserConsent is stored as "True" or "False" with a capital, ConsentReceived in lower case; code
  // that reads them must compare the exact spelling.
  store.SetString(SettingsKeys::UserConsent, _consent ? "True" : "False");
  store.SetString(SettingsKeys::ConsentReceived, "true");
  engine::Log::Info("Consent Received");
}

void AdsManager::ShowIPPermissionPopUp() {
  if (IsDuplicate()) return Instance->ShowIPPermissionPopUp();
  // Only a stored "true" silences this prompt: after a no, IPPermissionResult stores "false" and
  // the next call asks again.
  if (GetWorld().Settings().GetString(SettingsKeys::IPPermission) == "true") {
    engine::Log::Info("IPPermission has been set, No need to show this pop up any more");
    return;
  }
  if (game::DialogBox* dialog = CreateDialog()) {
    dialog->SetPopUpDetails("IPPermission", texts::PermissionHeading, texts::Yes, texts::No,
                            texts::PermissionQuestion, nullptr, "");
    PlaceDialog(*dialog);
  }
}

void AdsManager::IPPermissionResult(bool permission) {
  engine::SettingsStore& store = GetWorld().Settings();
  store.SetString(SettingsKeys::IPPermission, permission ? "true" : "false");
  store.SetString(SettingsKeys::PermissionGranted, "true");
}

void AdsManager::ShowRateUsPopUp() {
  if (IsDuplicate()) return Instance->ShowRateUsPopUp();
  // The key is only read here. Until it holds "true", each call shows the prompt again.
  if (GetWorld().Settings().GetString(SettingsKeys::RateUsClicked) == "true") {
    engine::Log::Info("User has rated this app, No need to show this pop up any more");
    return;
  }
  if (game::DialogBox* dialog = CreateDialog()) {
    dialog->SetPopUpDetails("RateUsPopUp", texts::RateHeading, texts::Yes, texts::No,
                            texts::RateQuestion, nullptr, "");
    PlaceDialog(*dialog);
  }
}

// Picks the SetPopUpDetails overload from which texts are empty, so callers pass "" for a part
// they do not want.
void AdsManager::ShowPopUp(const std::string& popUpName, const std::string& heading,
                           const std::string& positiveButtonText,
                           const std::string& negativeButtonText, const std::string& instruction,
                           const DialogPicture* image) {
  if (IsDuplicate()) {
    return Instance->ShowPopUp(popUpName, heading, positiveButtonText, negativeButtonText,
                               instruction, image);
  }
  game::DialogBox* dialog = CreateDialog();
  if (dialog == nullptr) return;
  // With a negative text "" and an instruction "Try later" the dialog gets one button and the
  // instruction. With an empty instruction the next branch runs, and a negative text is not passed
  // on.
  if (negativeButtonText.empty() && !instruction.empty()) {
    dialog->SetPopUpDetails(popUpName, heading, positiveButtonText, instruction, image);
  } else if (instruction.empty()) {
    dialog->SetPopUpDetails(popUpName, heading, positiveButtonText, image);
  } else {
    dialog->SetPopUpDetails(popUpName, heading, positiveButtonText, negativeButtonText, instruction,
                            image, "");
  }
  PlaceDialog(*dialog);
}

// The member string DialogBox hides the class of that name inside AdsManager, so the type must be
// written game::DialogBox here. Callers must test for null before filling the dialog and passing
// it to PlaceDialog.
game::DialogBox* AdsManager::CreateDialog() {
  const engine::ObjectTemplate* t = GetWorld().Templates().Find(DialogBox);
  engine::Object* object =
      t != nullptr ? &GetWorld().Instantiate(*t, engine::Vec3(0.0f), engine::kIdentity) : nullptr;
  auto* dialog = object != nullptr ? object->GetComponent<game::DialogBox>() : nullptr;
  if (dialog == nullptr) {
    engine::Log::Warning("AdsManager: no dialog template \"", DialogBox,
                         "\" with a DialogBox component; the prompt is skipped");
    // The template exists but lacks the component: its new object is removed, or it would stay in
    // the world with nobody to close it.
    if (object != nullptr) GetWorld().Destroy(*object);
  }
  return dialog;
}

// The canvas is resolved at each call, so a dialog opened after the menu has gone falls back to
// the layer instead of using an old pointer.
void AdsManager::PlaceDialog(game::DialogBox& dialog) {
  engine::Object* parent = GetCanvas();
  if (parent == nullptr) parent = ResolveObjectRef(*this, dialogLayer);
  dialog.GetObject().SetParent(parent != nullptr ? parent : &GetObject(), false);
}

}  // namespace game
