/*
 * Turns a click on the object's UiButton into opening one web page. OnStart attaches the click
 * listener; PrivacyPolicyBtn asks PolicyUrl for the page of the chosen account and hands it to the
 * platform's URL opener. Account and pages are read at click time, so a change after the start
 * still takes effect.
 */
#include "game/ads/policy_ui.h"

#include "engine/core/object.h"
#include "engine/core/platform_services.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_button.h"

namespace game {

void PolicyUI::PolicyPages::Fields(engine::FieldVisitor& fields) {
  fields.Field("Corvane", Corvane);
  fields.Field("Pellmoor", Pellmoor);
  fields.Field("Drennick", Drennick);
  fields.Field("UlvarHestwick", UlvarHestwick);
  fields.Field("Brisolt", Brisolt);
  fields.Field("Marrowin", Marrowin);
  fields.Field("Quillon", Quillon);
}

void PolicyUI::Fields(engine::FieldVisitor& fields) {
  fields.Field("accountName", accountName);
  fields.Field("policyPages", policyPages);
}

void PolicyUI::OnStart() {
  auto* button = GetComponent<engine::UiButton>();
  if (button == nullptr) {
    engine::Log::Warning("PolicyUI on \"", GetObject().Name(), "\": no UiButton to bind");
    return;
  }
  // The listener keeps a handle, so a click after this component is gone does nothing.
  const engine::Handle<PolicyUI> self(this);
  button->AddListener([self] {
    if (PolicyUI* policy = self.Get()) policy->PrivacyPolicyBtn();
  });
}

std::string PolicyUI::PolicyUrl() const {
  // There is no default case: a number outside the enumeration leaves the switch and gets the
  // empty string below.
  switch (accountName) {
    case Accounts::None:
      return {};
    case Accounts::Corvane:
      return policyPages.Corvane;
    case Accounts::Pellmoor:
      return policyPages.Pellmoor;
    case Accounts::Drennick:
      return policyPages.Drennick;
    case Accounts::Ulvar:
    case Accounts::Hestwick:
      return policyPages.UlvarHestwick;
    case Accounts::Brisolt:
      return policyPages.Brisolt;
    case Accounts::Marrowin:
      return policyPages.Marrowin;
    case Accounts::Quillon:
      return policyPages.Quillon;
  }
  return {};
}

void PolicyUI::PrivacyPolicyBtn() {
  // None is a valid choice and stays silent, while an account with an empty page is logged.
  if (accountName == Accounts::None) return;
  const std::string url = PolicyUrl();
  if (url.empty()) {
    engine::Log::Warning("PolicyUI on \"", GetObject().Name(), "\": account ",
                         static_cast<int>(accountName), " has no privacy-policy page");
    return;
  }
  auto* platform = GetWorld().GetSystem<engine::PlatformServices>();
  if (platform == nullptr) {
    engine::Log::Warning("PolicyUI: no platform services, cannot open the privacy policy");
    return;
  }
  platform->Urls().Open(url);
}

}  // namespace game
