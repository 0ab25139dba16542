// Sound and music by name. Each scene that makes sound has one AudioManager holding the named
// sound list; the HUD, the menu and the heroes call Play, PlayBG and Stop with the names of
// SoundNameManager. Effects are gated by the "SOUND_VOL" switch, music by "MUSIC_VOL", both read
// from the settings store at every call. A name not in the list writes a warning and does
// nothing else.
//
// Each entry gets its own AudioSource on the manager's object when the manager is created, so
// the world needs its AudioSystem (with the clips loaded) before the scene is built; the sources
// go with the object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "game/core/sound_player.h"
#include "game/core/sound_switch.h"

namespace game {

// One named sound of the list (scene data, except `source`).
struct SoundInfo {
  std::string Name;                            // what it is played by (SoundNameManager)
  std::string clip;                            // name of the clip in the audio clip library
  float volume = 1.0f;                         // 0..1
  float pitch = 1.0f;                          // 1 is normal
  engine::Handle<engine::AudioSource> source;  // made at the manager's creation
  bool isLoop = false;                         // repeats (music)
  bool isPlayOnAwake = false;                  // the source plays whenever it becomes active

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("clip", clip);
    fields.Field("volume", volume);
    fields.Field("pitch", pitch);
    fields.Field("isLoop", isLoop);
    fields.Field("isPlayOnAwake", isPlayOnAwake);
  }
};

class AudioManager : public engine::Component, public SoundPlayer {
 public:
  std::vector<SoundInfo> sounds;

  void Fields(engine::FieldVisitor& fields) override;

  // Adds one source per entry to this object, in list order, set from the entry's clip, volume,
  // pitch and looping.
  void OnCreate() override;
  // Starts the play-on-activation entries, under the switches like every other sound (a looping
  // entry is music).
  void OnEnable() override;

  // Starts the first entry named `_name` from its beginning (restarting it if it plays) as an
  // effect, unless "SOUND_VOL" is off: then nothing happens, not even the warning. Unknown
  // name: warning "Sound not found...".
  void Play(std::string_view _name) override;
  // The same as music, gated by "MUSIC_VOL"; unknown name: warning "Music not found...".
  void PlayBG(std::string_view _name);
  // Stops the first entry named `_name`, whatever the switches say. Unknown name: warning.
  void Stop(std::string_view _name) override;

  // The first entry named `_name` (exact, case-sensitive), or null.
  SoundInfo* Find(std::string_view _name);

 private:
  void PlayNamed(std::string_view _name, SoundKind kind);
};

}  // namespace game
