/*
 * Runs the main menu as a small state machine over panels found by index in menuProperties.menus.
 * A button operation shows one panel, hides another and records the new place in currentMenu,
 * which the back and settings buttons read to decide what to hide next. The back caption is
 * changed along with the state where it differs. Objects are looked up through references at each
 * use, and a missing panel, label or audio manager is skipped. The chosen mission and level leave
 * the menu through the settings store.
 */
#include "game/ui/main_menu_manager.h"

#include "engine/core/object.h"
#include "engine/core/platform_services.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "game/core/ads_placement.h"
#include "game/core/menu_ads.h"
#include "game/core/object_refs.h"
#include "game/core/settings_keys.h"
#include "game/core/sound_name_manager.h"
#include "game/ui/audio_manager.h"
#include "game/ui/menu_links.h"

namespace game::ui {

namespace {

// Positions in menuProperties.menus, so the order must match the scene data. Buttons named like
// "OnLoadMenu:1" carry the same numbers.
enum Panel : int {
  kMain = 0,
  kSettings = 1,
  kMissionChoice = 2,
  kMission1Levels = 3,
  kMission2Levels = 4,
  kLoading = 5,
  kHiddenOnStart = 6,
  kExitConfirmation = 7,
};

}  // namespace

// currentMenu is listed as a field, but Initialise sets it back to "Main" at start.
void MainMenuManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("menuProperties", menuProperties);
  fields.Field("currentMenu", currentMenu);
  fields.Field("audioManager", audioManager);
  fields.Field("musicSlider", musicSlider);
  fields.Field("soundSlider", soundSlider);
  fields.Field("musicToggle", musicToggle);
  fields.Field("soundToggle", soundToggle);
  fields.Field("_Canvas", _Canvas);
  fields.Field("storeHost", storeHost);
}

engine::Object* MainMenuManager::Ref(engine::ObjectRef& ref) {
  return ResolveObjectRef(*this, ref);
}

engine::Object* MainMenuManager::Menu(int index) {
  auto& menus = menuProperties.menus;
  // The negative test comes before the cast to an unsigned index, where -1 would become a huge
  // value.
  if (index < 0 || index >= static_cast<int>(menus.size())) return nullptr;
  return Ref(menus[static_cast<std::size_t>(index)]);
}

// Falls back to a scene search both when the reference names no object and when that object has no
// AudioManager. The result can still be null, so callers test it.
AudioManager* MainMenuManager::Audio() {
  if (engine::Object* object = Ref(audioManager)) {
    if (auto* manager = object->GetComponent<AudioManager>()) return manager;
  }
  return GetWorld().FindComponent<AudioManager>();
}

engine::UiToggle* MainMenuManager::MusicToggle() {
  engine::Object* object = Ref(musicToggle);
  return object != nullptr ? object->GetComponent<engine::UiToggle>() : nullptr;
}

engine::UiToggle* MainMenuManager::SoundToggle() {
  engine::Object* object = Ref(soundToggle);
  return object != nullptr ? object->GetComponent<engine::UiToggle>() : nullptr;
}

// Passes the ads component by reference, so the callbacks need no null test of their own.
template <class Call>
void MainMenuManager::Placement(Call call) {
  if (auto* ads = GetWorld().FindComponent<AdsPlacement>(true)) call(*ads);
}

void MainMenuManager::SetBackCaption(const std::string& caption) {
  engine::Object* object = Ref(menuProperties.backBtnText);
  if (auto* label = object != nullptr ? object->GetComponent<engine::UiText>() : nullptr) {
    label->text = caption;
  }
}

void MainMenuManager::OnStart() {
  // A level left through its pause panel's home button ends at time scale 0; the menu's swipes,
  // dialogs and ad waits run on game time, so the menu runs at normal time.
  GetWorld().GetTime().SetTimeScale(1.0f);
  if (auto* ads = GetWorld().FindComponent<MenuAds>(true)) {
    // The canvas is handed over before the banner is requested. An unresolved canvas skips only
    // the handover.
    if (engine::Object* canvas = Ref(_Canvas)) ads->SetCanvas(*canvas);
    ads->ShowAdBannerBottom();
  }
  if (AudioManager* audio = Audio()) {
    audio->Stop(SoundNameManager::GamePlaySound);
    audio->PlayBG(SoundNameManager::MainMenuSound);
  }
  Initialise();
}

void MainMenuManager::Initialise() {
  // Only the main panel is switched on; the others keep the active state the scene gave them.
  OnLoadMenu(kMain);
  currentMenu = "Main";
  SetBackCaption(menuProperties.exitText);
  const engine::SettingsStore& store = GetWorld().Settings();
  // Setting a switch from the store is not a change by the user: its handler would store the
  // value back and restart the music.
  if (engine::UiToggle* music = MusicToggle()) {
    music->SetIsOn(ReadSwitch(store, SettingsKeys::MUSIC_VOL), false);
  }
  if (engine::UiToggle* sound = SoundToggle()) {
    sound->SetIsOn(ReadSwitch(store, SettingsKeys::SOUND_VOL), false);
  }
}

void MainMenuManager::OnPlayClick() {
  ClickSound();
  OnLoadMenu(kMissionChoice);
  OnUnloadMenu(kMain);
  currentMenu = "Mission";
  SetBackCaption(menuProperties.backText);
}

// The back caption already reads backText from OnPlayClick, so only the state changes. The mission
// number is stored now, before any level is picked.
void MainMenuManager::OnMission1_Clicked() {
  ClickSound();
  OnUnloadMenu(kMissionChoice);
  OnLoadMenu(kMission1Levels);
  GetWorld().Settings().SetInt(SettingsKeys::MISSION, 1);
  currentMenu = "M1Level";
}

void MainMenuManager::OnMission2_Clicked() {
  ClickSound();
  OnUnloadMenu(kMissionChoice);
  OnLoadMenu(kMission2Levels);
  GetWorld().Settings().SetInt(SettingsKeys::MISSION, 2);
  currentMenu = "M2Level";
}

// The panel left behind is not remembered: going from "M1Level" to settings and then back ends in
// "Main", not in the level list. The ad placement sits outside the state test, so it is called
// even when settings are already open.
void MainMenuManager::OnSettingClick() {
  ClickSound();
  if (currentMenu != "Setting") {
    if (currentMenu == "Main") {
      OnUnloadMenu(kMain);
    } else if (currentMenu == "Mission") {
      OnUnloadMenu(kMissionChoice);
    } else if (currentMenu == "M1Level") {
      OnUnloadMenu(kMission1Levels);
    } else if (currentMenu == "M2Level") {
      OnUnloadMenu(kMission2Levels);
    }
    OnLoadMenu(kSettings);
    currentMenu = "Setting";
    SetBackCaption(menuProperties.backText);
  }
  Placement([](AdsPlacement& ads) { ads.OnSettingsScreen(); });
}

void MainMenuManager::OnSettingBack() {
  OnUnloadMenu(kSettings);
}

// Steps one level up: the level lists lead to the mission choice, which leads to main, as settings
// do. Each branch must hide the panel that its state name stands for, or two panels stay visible.
void MainMenuManager::OnBackClick() {
  ClickSound();
  if (currentMenu == "Main") {
    // The confirmation opens while currentMenu stays "Main" and the main panel stays active, so
    // OnExitNo only has to hide it again.
    OnLoadMenu(kExitConfirmation);
    Placement([](AdsPlacement& ads) { ads.OnExitScreen(); });
  } else if (currentMenu == "Setting") {
    OnLoadMenu(kMain);
    OnUnloadMenu(kSettings);
    currentMenu = "Main";
    SetBackCaption(menuProperties.exitText);
  } else if (currentMenu == "Mission") {
    OnLoadMenu(kMain);
    OnUnloadMenu(kMissionChoice);
    currentMenu = "Main";
    SetBackCaption(menuProperties.exitText);
  } else if (currentMenu == "M1Level") {
    OnLoadMenu(kMissionChoice);
    OnUnloadMenu(kMission1Levels);
    currentMenu = "Mission";
    SetBackCaption(menuProperties.backText);
  } else if (currentMenu == "M2Level") {
    OnLoadMenu(kMissionChoice);
    OnUnloadMenu(kMission2Levels);
    currentMenu = "Mission";
    SetBackCaption(menuProperties.backText);
  }
}

void MainMenuManager::OnExitYes() {
  ClickSound();
  if (auto* platform = GetWorld().GetSystem<engine::PlatformServices>()) {
    platform->App().RequestQuit();
  } else {
    engine::Log::Warning("MainMenuManager: no platform services, cannot quit");
  }
}

void MainMenuManager::OnExitNo() {
  ClickSound();
  OnUnloadMenu(kExitConfirmation);
}

// The level number goes only to the store, not to the loading panel, which loads by its own
// levelIndex. For example, "LoadLevelM1:2" stores 2 under M1_LEVEL; which mission it belongs to
// was stored earlier by OnMission1_Clicked.
void MainMenuManager::LoadLevelM1(int _level) {
  ClickSound();
  OnLoadMenu(kLoading);
  Placement([](AdsPlacement& ads) { ads.OnLoading(); });
  OnUnloadMenu(kMission1Levels);
  OnUnloadMenu(kHiddenOnStart);
  GetWorld().Settings().SetInt(SettingsKeys::M1_LEVEL, _level);
}

// Uses its own key, so the level last chosen for mission 1 is kept.
void MainMenuManager::OnLoadLevelM2(int _level) {
  ClickSound();
  GetWorld().Settings().SetInt(SettingsKeys::M2_LEVEL, _level);
  OnLoadMenu(kLoading);
  Placement([](AdsPlacement& ads) { ads.OnLoading(); });
  OnUnloadMenu(kMission2Levels);
  OnUnloadMenu(kHiddenOnStart);
}

// Without a toggle the stored value is left as it was, rather than being overwritten with a
// default.
void MainMenuManager::StoreSwitch(const char* key, engine::UiToggle* toggle) {
  if (toggle == nullptr) {
    engine::Log::Warning("MainMenuManager on \"", GetObject().Name(), "\": no switch for ", key);
    return;
  }
  GetWorld().Settings().SetString(key, SwitchText(toggle->IsOn()));
}

void MainMenuManager::OnMusicChange() {
  engine::UiToggle* music = MusicToggle();
  // Runs before the null test so that a missing switch is still reported.
  StoreSwitch(SettingsKeys::MUSIC_VOL, music);
  if (music == nullptr) return;
  if (AudioManager* audio = Audio()) {
    if (music->IsOn()) {
      audio->PlayBG(SoundNameManager::MainMenuSound);
    } else {
      audio->Stop(SoundNameManager::MainMenuSound);
    }
  }
}

// Makes no audio call; the change takes effect only through the stored value.
void MainMenuManager::OnSoundChange() {
  StoreSwitch(SettingsKeys::SOUND_VOL, SoundToggle());
}

// The platform is tested here before the address is built, so the empty id that callers pass when
// there is no platform never reaches a URL.
void MainMenuManager::OpenStorePage(std::string_view path, std::string_view id) {
  auto* platform = GetWorld().GetSystem<engine::PlatformServices>();
  if (platform == nullptr) {
    engine::Log::Warning("MainMenuManager: no platform services, cannot open a store page");
    return;
  }
  const std::string url = StorePageUrl(storeHost, path, id);
  // StorePageUrl reports a rejected host as an empty string, which must not be handed to the
  // opener.
  if (url.empty()) {
    engine::Log::Warning("MainMenuManager on \"", GetObject().Name(), "\": storeHost \"", storeHost,
                         "\" is no http or https host; nothing opened");
    return;
  }
  platform->Urls().Open(url);
}

void MainMenuManager::OnRateGameClick() {
  ClickSound();
  auto* platform = GetWorld().GetSystem<engine::PlatformServices>();
  OpenStorePage(kStoreDetailsPath, platform != nullptr ? platform->App().Identifier() : "");
}

void MainMenuManager::OnMoreGamesClick() {
  ClickSound();
  auto* platform = GetWorld().GetSystem<engine::PlatformServices>();
  OpenStorePage(kStoreDeveloperPath, platform != nullptr ? platform->App().DeveloperName() : "");
}

void MainMenuManager::OnShareClick() {
  ClickSound();
}

void MainMenuManager::ClickSound() {
  if (AudioManager* audio = Audio()) audio->Play(SoundNameManager::ButtonClick);
}

// Changes only the panel's active flag. Code that moves the menu must also set currentMenu, and
// the caption where needed, or OnBackClick acts on the old state.
void MainMenuManager::OnLoadMenu(int _index) {
  if (engine::Object* panel = Menu(_index)) panel->SetActive(true);
}

void MainMenuManager::OnUnloadMenu(int _index) {
  if (engine::Object* panel = Menu(_index)) panel->SetActive(false);
}

}  // namespace game::ui
