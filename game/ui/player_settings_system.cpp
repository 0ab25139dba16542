/*
 * Copies the stored preferences into the audio, render and UI systems of the world. Each frame
 * compares the store's address and revision with those seen by the last apply and does nothing
 * while both match. A system the world lacks is skipped, so the others still get their values.
 */
#include "game/ui/player_settings_system.h"

#include "engine/audio/audio_system.h"
#include "engine/core/platform_services.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/core/player_settings.h"

namespace game::ui {

void PlayerSettingsSystem::OnFrameUpdate(float) {
  if (!world_.HasSettings()) return;
  const engine::SettingsStore& store = world_.Settings();
  // The address is compared too, because a different store could happen to carry the same revision
  // number.
  if (&store != appliedStore_ || store.Revision() != appliedRevision_) Apply();
}

std::string PlayerSettingsSystem::LanguageFor(const std::string& choice) const {
  const auto* ui = world_.GetSystem<engine::UiSystem>();
  if (ui == nullptr) return engine::TextTable::kSourceLanguage;
  // A stored code the text table does not know falls through to the system's language, just as
  // "auto" does.
  if (choice != "auto" && ui->Texts().Knows(choice)) return choice;
  const auto* platform = world_.GetSystem<engine::PlatformServices>();
  const std::string system = LanguageOfLocale(platform != nullptr ? platform->App().Locale() : "");
  return ui->Texts().Knows(system) ? system : engine::TextTable::kSourceLanguage;
}

void PlayerSettingsSystem::Apply() {
  if (!world_.HasSettings()) return;
  const engine::SettingsStore& store = world_.Settings();
  appliedStore_ = &store;
  // Recorded before the values are handed out, so the next frame's check finds nothing new.
  appliedRevision_ = store.Revision();
  const PlayerSettings s = PlayerSettings::Read(store);
  if (auto* audio = world_.GetSystem<engine::AudioSystem>()) {
    // Percent to a factor: 80 becomes 0.8.
    audio->SetMusicVolume(static_cast<float>(s.musicVolume) / 100.0f);
    audio->SetEffectsVolume(static_cast<float>(s.soundVolume) / 100.0f);
  }
  if (auto* render = world_.GetSystem<engine::RenderSystem>()) {
    const GraphicsPreset& preset = s.Graphics();
    render->Settings().shadows = static_cast<engine::ShadowMode>(preset.shadowMode);
    render->Settings().renderScale = preset.renderScale;
  }
  if (auto* ui = world_.GetSystem<engine::UiSystem>()) {
    ui->SetTextScale(static_cast<float>(s.textSize) / 100.0f);
    const std::string language = LanguageFor(s.language);
    if (ui->Texts().Language() != language) ui->Texts().SetLanguage(language);
  }
}

}  // namespace game::ui
