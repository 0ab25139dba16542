// The pop-up dialog of the consent layer: a heading, a body text, an optional picture, a
// positive and a negative button and an optional footer line. AdsManager creates one from its
// dialog template for every prompt and fills it with SetPopUpDetails; the dialog's object name
// is its kind ("AgePopUp", "Consent", "IPPermission", "RateUsPopUp" or any other name, which
// does nothing), and the button handlers act on it and then close the dialog.
//
// The buttons are bound when the dialog starts (before its first frame); scripts press them by
// their object names, which the template sets to "PositiveButtonCallBack" and
// "NegativeButtonCallBack". Every operation is for the main thread.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {
class UiText;
}

namespace game {

// A picture for a dialog: a sprite the renderer knows, at its own size in reference pixels.
struct DialogPicture {
  std::string sprite;
  engine::Vec2 nativeSize{100.0f, 100.0f};
};

class DialogBox : public engine::Component {
 public:
  // Horizontal positions of the layout without a picture.
  static constexpr float kCentredButtonOffset = 150.0f;

  engine::ObjectRef headingText;      // objects carrying a UiText
  engine::ObjectRef instructionText;  // body
  engine::ObjectRef displayImage;     // object carrying a UiImage
  engine::ObjectRef positiveButton;   // objects carrying a UiButton; the label is a child UiText
  engine::ObjectRef negativeButton;
  engine::ObjectRef bottomLineText;
  bool autoDestroy = false;    // closes itself 2 seconds (game time) after it starts
  bool hasBottomLine = false;  // the footer line is shown
  // The application store's host for the rate-us page (see game/ui/menu_links.h).
  std::string storeHost = "apps.formshift.example";

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;

  // Two buttons.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveButtonText, const std::string& negativeButtonText,
                       const std::string& instruction, const DialogPicture* image,
                       const std::string& bottomLine);
  // One button with a body.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveButtonText, const std::string& instruction,
                       const DialogPicture* image);
  // One button without a body.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveButtonText, const DialogPicture* image);

  void PositiveButtonCallBack();
  void NegativeButtonCallBack();

 private:
  engine::Object* Ref(engine::ObjectRef& ref);
  engine::UiText* Text(engine::ObjectRef& ref);
  void SetText(engine::ObjectRef& ref, const std::string& text);
  void SetLabel(engine::ObjectRef& button, const std::string& text);
  void SetActive(engine::ObjectRef& ref, bool active);
  void SetHorizontalPosition(engine::ObjectRef& ref, float x);
  // The steps every form shares: name, heading, picture or the re-centred layout.
  void Fill(const std::string& popUpName, const std::string& heading, const DialogPicture* image);
  void OpenStoreDetailsPage();
  void Close();

  bool closed_ = false;  // a button has acted; the dialog goes at the end of the frame
};

}  // namespace game
