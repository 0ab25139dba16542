// The main menu: moves between its panels (main, settings, mission choice, the two missions'
// level lists, the exit confirmation), remembers the chosen mission and level in the settings
// store and starts the gameplay scene by activating its loading panel, which loads the scene by
// itself. It also runs the music and sound switches, the store links and the exit, and calls
// the menu's ad placements (each skipped while the ads component is absent).
//
// `currentMenu` is one of "Main", "Setting", "Mission", "M1Level", "M2Level"; every load of the
// menu scene starts in "Main". The operations are button targets (MenuButtonBinder binds them
// by object name) and may be called in any phase after the component's start.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/ui/menu_properties.h"

namespace engine {
class UiToggle;
}

namespace game {
class AudioManager;
}

namespace game::ui {

class MainMenuManager : public engine::Component {
 public:
  MenuProperties menuProperties;
  std::string currentMenu = "Main";
  engine::ObjectRef audioManager;  // the scene's sound list; empty: the first in the scene
  engine::ObjectRef musicSlider;   // kept for the data; the switches below are used
  engine::ObjectRef soundSlider;
  engine::ObjectRef musicToggle;  // object carrying the music UiToggle
  engine::ObjectRef soundToggle;  // object carrying the sound effects UiToggle
  engine::ObjectRef _Canvas;      // the menu canvas, handed to the ads layer
  // The application store's host for the rating and more-games pages (see StorePageUrl).
  // Configuration of the build, so it is data rather than code.
  std::string storeHost = "apps.formshift.example";

  void Fields(engine::FieldVisitor& fields) override;

  // Hands the canvas to the ads layer and asks for its banner, stops the gameplay music and
  // starts the menu music, then Initialise().
  void OnStart() override;
  // Shows the main panel in state "Main" with the exit caption, and sets the switches from
  // "MUSIC_VOL" and "SOUND_VOL" without running their change handlers.
  void Initialise();

  void OnPlayClick();
  void OnSettingClick();
  void OnSettingBack();
  void OnBackClick();
  void OnExitYes();
  void OnExitNo();
  void OnMission1_Clicked();
  void OnMission2_Clicked();
  // Store the level key in the same frame the loading panel is shown: its load starts a frame
  // later and the gameplay scene reads the key.
  void LoadLevelM1(int _level);
  void OnLoadLevelM2(int _level);
  // Value-change handlers of the switches: store "True"/"False"; the music switch also starts
  // or stops the menu music. No click sound.
  void OnMusicChange();
  void OnSoundChange();
  void OnRateGameClick();
  void OnMoreGamesClick();
  void OnShareClick();
  void ClickSound();
  void OnLoadMenu(int _index);
  void OnUnloadMenu(int _index);

  // The panel `menus[index]`, or null when the index is out of range or names no object.
  engine::Object* Menu(int index);
  AudioManager* Audio();
  engine::UiToggle* MusicToggle();
  engine::UiToggle* SoundToggle();

 private:
  engine::Object* Ref(engine::ObjectRef& ref);
  void SetBackCaption(const std::string& caption);
  void StoreSwitch(const char* key, engine::UiToggle* toggle);
  // Opens a store page through the platform's URL opener; a bad host opens nothing and warns.
  void OpenStorePage(std::string_view path, std::string_view id);
  template <class Call>
  void Placement(Call call);
};

}  // namespace game::ui
