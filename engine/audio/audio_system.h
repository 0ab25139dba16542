// The audio module's hook into the frame: the clip library, the sound device (when there is one)
// and every sounding voice. AudioSource components start and stop voices through it; once per
// frame (OnFrameUpdate) it moves each voice's playback on by the frame's real elapsed time, ends
// the voices whose clip has run out, and moves sources and the listener with their objects.
//
// Playing state is kept here whether or not a device is open, and it is the only truth: with no
// device, with the silent null device (ALSOFT_DRIVERS=null) or with a sound card, IsPlaying()
// answers the same on the same frames, so headless runs stay deterministic. A non-looping clip
// plays for its length divided by its pitch, counted in real (unscaled) frame time from the frame
// after the one it was started in; time scale 0 does not hold sounds, SetPaused does.
//
// Add it to the world before any AudioSource is enabled:
//   auto& audio = world.AddSystem<AudioSystem>(!headless);
//   errors = audio.Clips().LoadFile("data/sounds/sounds.json");
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/platform/event_list.h"

namespace engine {

class AudioListener;
class AudioSource;
class OpenAlDevice;
class World;

// One entry of the record of started sounds, for run reports.
struct StartedClip {
  std::string name;
  bool music = false;
  bool operator==(const StartedClip&) const = default;
};

class AudioSystem : public System {
 public:
  // With openDevice, opens the default sound device; when that fails the game runs silent (one
  // information line) and everything else works the same. Headless runs pass false.
  explicit AudioSystem(bool openDevice = true);
  ~AudioSystem() override;

  bool HasDevice() const;
  AudioClipLibrary& Clips() { return clips_; }
  const AudioClipLibrary& Clips() const { return clips_; }

  // The latest clips started (Play, PlayOneShot, play on activation; see EventList), oldest first.
  const std::vector<StartedClip>& StartedClips() const { return started_.Items(); }
  std::size_t StartedClipsDropped() const { return started_.Dropped(); }
  void ClearStartedClips() { started_.Clear(); }

  // Holds every voice where it is (the device pauses too); sounds started meanwhile wait.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // Master gain 0..1 over everything.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // Gains 0..1 of the two buses: music clips and every other clip (effects). Every voice, the
  // sounding ones too, follows a change within the frame.
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  float MusicVolume() const { return musicVolume_; }
  float EffectsVolume() const { return effectsVolume_; }

  // Voices sounding now (one per playing source's clip and per one-shot), and how many of them
  // the device reports as playing (0 with no device). For diagnostics and tests.
  std::size_t VoiceCount() const;
  std::size_t DevicePlayingCount() const;

  void OnFrameUpdate(float deltaTime) override;

  // For AudioSource. Plays the source's own clip and returns its voice id: `current` (the id
  // returned last time) starts again from the beginning when it still plays the same clip.
  uint32_t Play(AudioSource& source, std::shared_ptr<const AudioClip> clip, uint32_t current);
  // A clip played over whatever the source plays, once, at the source's volume times the scale.
  void PlayOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale);
  void StopVoice(uint32_t voice);
  void StopVoices(const AudioSource& source);
  bool IsVoicePlaying(uint32_t voice) const;
  float VoicePosition(uint32_t voice) const;  // seconds into the clip; 0 when not playing

  // For AudioListener: the most recently enabled listener hears.
  void RegisterListener(AudioListener& listener);
  void UnregisterListener(AudioListener& listener);

 private:
  struct Voice;
  Voice* Find(uint32_t id);
  const Voice* Find(uint32_t id) const;
  void Release(Voice& voice);
  void PushToDevice(Voice& voice, const AudioSource& source);
  float BusVolume(const AudioClip& clip) const;

  std::unique_ptr<OpenAlDevice> device_;
  AudioClipLibrary clips_;
  std::vector<Voice> voices_;
  std::vector<Handle<AudioListener>> listeners_;
  EventList<StartedClip> started_;
  World* world_ = nullptr;  // learnt from the first component that registers
  uint32_t nextVoice_ = 1;
  bool paused_ = false;
  float volume_ = 1.0f;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
};

}  // namespace engine
