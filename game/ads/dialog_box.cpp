/*
 * Fills one pop-up and turns a button press into an answer for the ads layer. A SetPopUpDetails
 * call runs Fill, which names the object, and then adjusts the texts and buttons of its own form;
 * OnStart binds both buttons. On a press the handler reads the object's name to choose the action,
 * then Close asks the world to destroy the dialog. Renaming the object in between would therefore
 * change what its buttons do.
 */
#include "game/ads/dialog_box.h"

#include "engine/core/object.h"
#include "engine/core/platform_services.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/ads/ads_manager.h"
#include "game/core/object_refs.h"
#include "game/core/settings_keys.h"
#include "game/ui/menu_links.h"

namespace game {

// The strings are the keys under which data sets these fields. closed_ is left out because it is
// run state, not a setting.
void DialogBox::Fields(engine::FieldVisitor& fields) {
  fields.Field("headingText", headingText);
  fields.Field("instructionText", instructionText);
  fields.Field("displayImage", displayImage);
  fields.Field("positiveButton", positiveButton);
  fields.Field("negativeButton", negativeButton);
  fields.Field("bottomLineText", bottomLineText);
  fields.Field("autoDestroy", autoDestroy);
  fields.Field("hasBottomLine", hasBottomLine);
  fields.Field("storeHost", storeHost);
}

engine::Object* DialogBox::Ref(engine::ObjectRef& ref) {
  return ResolveObjectRef(*this, ref);
}

engine::UiText* DialogBox::Text(engine::ObjectRef& ref) {
  engine::Object* object = Ref(ref);
  return object != nullptr ? object->GetComponent<engine::UiText>() : nullptr;
}

void DialogBox::SetText(engine::ObjectRef& ref, const std::string& text) {
  if (engine::UiText* label = Text(ref)) {
    label->text = text;
  } else {
    engine::Log::Warning("DialogBox \"", GetObject().Name(), "\": no text at \"", ref.path,
                         "\" for \"", text, "\"");
  }
}

// Reaches the text through the button's own Label(), where SetText expects the UiText on the
// referenced object itself.
void DialogBox::SetLabel(engine::ObjectRef& button, const std::string& text) {
  engine::Object* object = Ref(button);
  auto* ui = object != nullptr ? object->GetComponent<engine::UiButton>() : nullptr;
  if (engine::UiText* label = ui != nullptr ? ui->Label() : nullptr) {
    label->text = text;
  } else {
    engine::Log::Warning("DialogBox \"", GetObject().Name(), "\": no labelled button at \"",
                         button.path, "\" for \"", text, "\"");
  }
}

// A reference that resolves to nothing is skipped without a warning, unlike in SetText and
// SetLabel.
void DialogBox::SetActive(engine::ObjectRef& ref, bool active) {
  if (engine::Object* object = Ref(ref)) object->SetActive(active);
}

void DialogBox::SetHorizontalPosition(engine::ObjectRef& ref, float x) {
  engine::Object* object = Ref(ref);
  if (auto* rect = object != nullptr ? object->GetComponent<engine::UiRect>() : nullptr) {
    rect->anchoredPosition.x = x;
  }
}

// Runs first in every SetPopUpDetails form, because the forms override parts of the layout it
// sets.
void DialogBox::Fill(const std::string& popUpName, const std::string& heading,
                     const DialogPicture* image) {
  GetObject().SetName(popUpName);
  SetText(headingText, heading);
  if (image != nullptr) {
    engine::Object* object = Ref(displayImage);
    if (auto* picture = object != nullptr ? object->GetComponent<engine::UiImage>() : nullptr) {
      object->SetActive(true);
      picture->sprite = image->sprite;
      picture->nativeSize = image->nativeSize;
      picture->SetNativeSize();
    }
    // With a picture the text and button positions stay as they were; the re-centring below is for
    // the layout without one.
    return;
  }
  SetActive(displayImage, false);
  SetHorizontalPosition(instructionText, 0.0f);
  SetHorizontalPosition(headingText, 0.0f);
  // The pair sits at +150 and -150; a one-button form then moves the positive button to 0.
  SetHorizontalPosition(positiveButton, kCentredButtonOffset);
  SetHorizontalPosition(negativeButton, -kCentredButtonOffset);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText,
                                const std::string& negativeButtonText,
                                const std::string& instruction, const DialogPicture* image,
                                const std::string& bottomLine) {
  Fill(popUpName, heading, image);
  SetText(instructionText, instruction);
  // bottomLine is used only when hasBottomLine is set; otherwise the text is dropped and its
  // object hidden.
  if (hasBottomLine) {
    SetText(bottomLineText, bottomLine);
  } else {
    SetActive(bottomLineText, false);
  }
  SetLabel(positiveButton, positiveButtonText);
  SetLabel(negativeButton, negativeButtonText);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText,
                                const std::string& instruction, const DialogPicture* image) {
  Fill(popUpName, heading, image);
  SetText(instructionText, instruction);
  SetActive(negativeButton, false);
  // Must follow Fill, which without a picture has just put this button at 150.
  SetHorizontalPosition(positiveButton, 0.0f);
  SetLabel(positiveButton, positiveButtonText);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const DialogPicture* image) {
  Fill(popUpName, heading, image);
  SetActive(instructionText, false);
  SetActive(negativeButton, false);
  SetHorizontalPosition(positiveButton, 0.0f);
  SetLabel(positiveButton, positiveButtonText);
}

void DialogBox::OnStart() {
  // The listeners hold a handle instead of this, so a click that arrives after the dialog is gone
  // finds null and does nothing.
  const engine::Handle<DialogBox> self(this);
  const auto bind = [&](engine::ObjectRef& ref, void (DialogBox::*handler)()) {
    engine::Object* object = Ref(ref);
    auto* button = object != nullptr ? object->GetComponent<engine::UiButton>() : nullptr;
    // A missing button costs only its own binding; the other one is still bound.
    if (button == nullptr) {
      engine::Log::Warning("DialogBox \"", GetObject().Name(), "\": no button at \"", ref.path,
                           "\"");
      return;
    }
    button->AddListener([self, handler] {
      if (DialogBox* dialog = self.Get()) (dialog->*handler)();
    });
  };
  bind(positiveButton, &DialogBox::PositiveButtonCallBack);
  bind(negativeButton, &DialogBox::NegativeButtonCallBack);
  // This timer bypasses Close and the handlers: closed_ stays false, so a press within the two
  // seconds still counts, and no answer is sent if none comes.
  if (autoDestroy) GetWorld().Destroy(GetObject(), 2.0f);
}

// Builds the page address from the host, a fixed path and the app's identifier. Both failures are
// logged and return without opening anything, and the caller gets no result.
void DialogBox::OpenStoreDetailsPage() {
  auto* platform = GetWorld().GetSystem<engine::PlatformServices>();
  if (platform == nullptr) {
    engine::Log::Warning("DialogBox: no platform services, cannot open the store page");
    return;
  }
  const std::string url =
      ui::StorePageUrl(storeHost, ui::kStoreDetailsPath, platform->App().Identifier());
  if (url.empty()) {
    engine::Log::Warning("DialogBox: storeHost \"", storeHost,
                         "\" is no http or https host; nothing opened");
    return;
  }
  platform->Urls().Open(url);
}

void DialogBox::PositiveButtonCallBack() {
  // Destruction waits until the end of the frame, so a second press in the same frame could
  // otherwise send a second answer.
  if (closed_) return;
  const std::string& kind = GetObject().Name();
  AdsManager* ads = AdsManager::Instance;
  if (kind == "RateUsPopUp") {
    OpenStoreDetailsPage();
    GetWorld().Settings().SetString(SettingsKeys::RateUsClicked, "true");
  } else if (kind == "AgePopUp") {
    if (ads != nullptr) ads->SetConsent(false);  // under 16: recorded as not consenting
  } else if (kind == "Consent") {
    if (ads != nullptr) ads->SetConsent(true);
  } else if (kind == "IPPermission") {
    if (ads != nullptr) ads->IPPermissionResult(true);
  }
  // Reached for every kind, including unknown names and prompts with no AdsManager to take the
  // answer.
  Close();
}

void DialogBox::NegativeButtonCallBack() {
  if (closed_) return;
  const std::string& kind = GetObject().Name();
  AdsManager* ads = AdsManager::Instance;
  // RateUsPopUp has no branch here: declining it closes the dialog and stores nothing.
  if (kind == "AgePopUp") {
    if (ads != nullptr) ads->ShowConsentPopup();  // 16 or older: nothing stored, asked again
  } else if (kind == "Consent") {
    if (ads != nullptr) ads->SetConsent(false);
  } else if (kind == "IPPermission") {
    if (ads != nullptr) ads->IPPermissionResult(false);
  }
  Close();
}

void DialogBox::Close() {
  closed_ = true;
  GetWorld().Destroy(GetObject());
}

}  // namespace game
