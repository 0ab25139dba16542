/*
 * Drives one held scene load through a shared handle. LoadScene stores the handle and decides
 * whether an ad is due; OnFrame then polls it, paints the fill and the percentage, and releases
 * the scene. Until a LoadScene call yields a handle, OnFrame returns at once.
 */
#include "game/ui/loading.h"

#include <cmath>
#include <sstream>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/ads_placement.h"
#include "game/core/object_refs.h"

namespace game::ui {

namespace {

constexpr const char* kGameplayScene = "Gameplay";
constexpr const char* kMainMenuScene = "MainMenu";

}  // namespace

// Rounding to hundredths of a percent also hides float error: 0.9f is slightly below 0.9, gives
// 8999.99..., rounds to 9000 and prints "90 %". 0.123456 prints "12.35 %".
std::string PercentageText(float progress) {
  const double rounded = std::round(static_cast<double>(progress) * 100.0 * 100.0) / 100.0;
  std::ostringstream out;
  out << rounded << " %";
  return out.str();
}

void Loading::Fields(engine::FieldVisitor& fields) {
  fields.Field("LoadingPercentage", LoadingPercentage);
  fields.Field("LoadingFiller", LoadingFiller);
  fields.Field("ShowAds", ShowAds);
}

void Loading::OnStart() {
  if (GetWorld().Scenes().ActiveScene().buildIndex == 0) LoadScene(kMainMenuScene);
}

// Recomputes ShowAds for each load, so a value read from data does not survive this call.
void Loading::LoadScene(const std::string& SceneName) {
  ShowAds = SceneName == kGameplayScene;
  asynchOperation = GetWorld().Scenes().LoadSceneAsync(SceneName);
  if (asynchOperation) asynchOperation->SetAllowSceneActivation(false);
}

// Maps the index to its scene name so that both overloads apply the same ad rule.
void Loading::LoadScene(int SceneIndex) {
  ShowAds = GetWorld().Scenes().NameOf(SceneIndex) == kGameplayScene;
  asynchOperation = GetWorld().Scenes().LoadSceneAsync(SceneIndex);
  if (asynchOperation) asynchOperation->SetAllowSceneActivation(false);
}

void Loading::OnFrame() {
  if (!asynchOperation) return;
  const float progress = asynchOperation->Progress();
  engine::Object* filler = ResolveObjectRef(*this, LoadingFiller);
  if (auto* image = filler != nullptr ? filler->GetComponent<engine::UiImage>() : nullptr) {
    image->SetFillAmount(progress);
  }
  if (progress > 0.5f && ShowAds) {
    if (auto* ads = GetWorld().FindComponent<AdsPlacement>(true)) ads->OnLoading();
    // Cleared even when no AdsPlacement was found, so the search is not repeated every frame.
    ShowAds = false;
  }
  if (progress == 0.9f) asynchOperation->SetAllowSceneActivation(true);
  engine::Object* percentage = ResolveObjectRef(*this, LoadingPercentage);
  if (auto* text = percentage != nullptr ? percentage->GetComponent<engine::UiText>() : nullptr) {
    text->text = PercentageText(progress);
  }
}

}  // namespace game::ui
