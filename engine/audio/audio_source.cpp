/*
 * Turns a component's settings into requests to the world's AudioSystem, which holds the voices;
 * the component keeps just the id of its own clip's voice, with 0 for none. Play and PlayOneShot
 * take the same path: check that the source is active, fetch the system, look the clip up by name,
 * then hand it over. A failure on that path warns once per key and returns. Disabling and
 * destroying both end in Stop.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine {

void AudioSource::Fields(FieldVisitor& fields) {
  fields.Field("clip", clip);
  fields.Field("volume", volume);
  fields.Field("pitch", pitch);
  fields.Field("loop", loop);
  fields.Field("playOnAwake", playOnAwake);
  fields.Field("spatialBlend", spatialBlend);
  fields.Field("minDistance", minDistance);
  fields.Field("maxDistance", maxDistance);
}

AudioSystem* AudioSource::System() const {
  AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
  if (system == nullptr) {
    WarnOnce("#system", "AudioSource on \"" + GetObject().Name() +
                            "\": the world has no AudioSystem; add one with "
                            "world.AddSystem<AudioSystem>(openDevice) before creating sources");
  }
  return system;
}

// The key, not the text, decides what is a repeat: "clip:a" and "clip:b" warn separately, while a
// second "clip:a" stays silent for the life of the component.
void AudioSource::WarnOnce(const std::string& key, const std::string& message) const {
  if (warned_.find(key) != warned_.end()) return;
  warned_.insert(key);
  Log::Warning(message);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    WarnOnce("#inactive", "AudioSource on \"" + GetObject().Name() +
                              "\": cannot play while disabled or inactive");
    return;
  }
  AudioSystem* system = System();
  if (system == nullptr) return;
  std::shared_ptr<const AudioClip> found = system->Clips().Find(clip);
  if (found == nullptr) {
    WarnOnce("clip:" + clip, "AudioSource on \"" + GetObject().Name() + "\": no clip named \"" +
                                 clip + "\" is loaded");
    return;
  }
  // Handing over the old id lets the system rewind a voice that still plays this clip; otherwise
  // it stops that voice and returns a new id.
  voice_ = system->Play(*this, std::move(found), voice_);
}

void AudioSource::Stop() {
  // Goes by owner rather than by voice_, since the ids of one-shots are not kept here. GetSystem
  // is called directly because System() would warn in a world without audio.
  if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->StopVoices(*this);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
  // voice_ may still hold the id of a clip that has run out; the system then finds no such voice
  // and the answer is false.
  return system != nullptr && system->IsVoicePlaying(voice_);
}

float AudioSource::PlaybackSeconds() const {
  const AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
  return system != nullptr ? system->VoicePosition(voice_) : 0.0f;
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    WarnOnce("#inactive", "AudioSource on \"" + GetObject().Name() +
                              "\": cannot play while disabled or inactive");
    return;
  }
  AudioSystem* system = System();
  if (system == nullptr) return;
  std::shared_ptr<const AudioClip> found = system->Clips().Find(clipName);
  if (found == nullptr) {
    WarnOnce("clip:" + std::string(clipName), "AudioSource on \"" + GetObject().Name() +
                                                  "\": no clip named \"" + std::string(clipName) +
                                                  "\" is loaded");
    return;
  }
  system->PlayOneShot(*this, std::move(found), volumeScale);
}

void AudioSource::SetClip(std::string_view clipName) {
  if (clipName == clip) return;
  if (voice_ != 0) {
    // Ends just the source's own clip; one-shots play on.
    if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->StopVoice(voice_);
    voice_ = 0;
  }
  clip = clipName;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
