// A button that opens the privacy-policy page of a publishing account. Put it on an object that
// carries a UiButton; it binds itself to the button's click when it starts. The pages are
// settings of the build (fields with defaults here, set in data); only http and https pages
// are opened (the platform's URL opener refuses anything else, with a warning).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace game {

class PolicyUI : public engine::Component {
 public:
  enum class Accounts : int {
    None = 0,
    Corvane = 1,
    Pellmoor = 2,
    Drennick = 3,
    Ulvar = 4,
    Hestwick = 5,
    Brisolt = 6,
    Marrowin = 7,
    Quillon = 8,
  };

  // The accounts' privacy-policy pages. Ulvar and Hestwick share one page.
  struct PolicyPages {
    std::string Corvane = "https://corvane.example/privacy-policy";
    std::string Pellmoor = "https://pellmoor.example/privacy-policy";
    std::string Drennick = "https://drennick.example/privacy-policy";
    std::string UlvarHestwick = "https://ulvar.example/privacy-policy";
    std::string Brisolt = "https://brisolt.example/privacy-policy";
    std::string Marrowin = "https://marrowin.example/privacy-policy";
    std::string Quillon = "https://quillon.example/privacy-policy";

    void Fields(engine::FieldVisitor& fields);
  };

  Accounts accountName = Accounts::None;
  PolicyPages policyPages;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;

  // The page of `accountName`; empty for None (and for a number that names no account).
  std::string PolicyUrl() const;
  // Opens the page; does nothing for None.
  void PrivacyPolicyBtn();
};

}  // namespace game
