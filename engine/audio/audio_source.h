// A sound emitter on an object: one clip of its own (Play/Stop, optionally looping) plus any
// number of one-shots over it. Clips are named; the AudioSystem's library resolves them when
// they are played.
//
// Settings may change at any time and apply from the next frame. A source plays only while it is
// enabled and its object active: disabling or deactivating stops everything it plays, and with
// playOnAwake each enabling (activation included) starts its clip again.
//
// Without an AudioSystem in the world nothing plays (one warning).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::string clip;     // name of the clip Play() plays
  float volume = 1.0f;  // gain, 0..1
  float pitch = 1.0f;   // playback rate; the clip lasts length / pitch (kept above 0.01)
  bool loop = false;
  bool playOnAwake = true;     // play `clip` whenever the source becomes enabled and active
  float spatialBlend = 0.0f;   // 0: flat (2D); from 0.5 up: placed at the object (3D)
  float minDistance = 1.0f;    // metres: full volume within this distance of the listener
  float maxDistance = 500.0f;  // metres: no further fading beyond this

  void Fields(FieldVisitor& fields) override;

  // Plays `clip` from its start; a playing clip restarts. An unknown clip name warns once.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Whether the source's own clip is playing (one-shots do not count). Paused sounds still play.
  bool IsPlaying() const;
  // Seconds into the source's own clip, 0 when it is not playing.
  float PlaybackSeconds() const;
  void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);
  // Changes the clip; a playing clip stops.
  void SetClip(std::string_view clipName);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;
  void WarnOnce(const std::string& key, const std::string& message) const;

  uint32_t voice_ = 0;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
