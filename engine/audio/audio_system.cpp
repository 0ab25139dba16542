/*
 * Keeps the list of sounding voices and mirrors it to an optional OpenAL device. Play and
 * PlayOneShot append a voice, the stop calls remove voices, and OnFrameUpdate advances positions,
 * ends finished voices and pushes current settings to the device. The list is the reference: a
 * voice is timed the same way when there is no device or the device had no source for it. Ending a
 * voice takes two steps, Release setting its id to 0 and a later erase dropping the entry, so that
 * voices can be released while the list is being walked.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_device.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine {

// An id of 0 marks a voice as released and waiting to be erased, which is why nextVoice_ starts at
// 1.
struct AudioSystem::Voice {
  uint32_t id = 0;
  Handle<AudioSource> owner;
  std::shared_ptr<const AudioClip> clip;
  bool main = false;  // the source's own clip (else a one-shot)
  float volumeScale = 1.0f;
  double position = 0.0;  // seconds into the clip
  // Frame of the start or latest restart; OnFrameUpdate does not advance the voice in that frame.
  uint64_t startFrame = 0;
  // OpenAL source id, 0 when there is no device or it could not supply a source; the device calls
  // ignore 0.
  unsigned deviceSource = 0;
};

namespace {

constexpr float kMinPitch = 0.01f;

// Derives what the device needs from the source's present fields, so edits to a component take
// effect at the next push. With volume 0.5 and a scale of 0.8 the gain is 0.4; a negative volume
// counts as 0. One-shots ignore the source's loop flag.
DeviceVoice Settings(const AudioSource& source, bool main, float volumeScale) {
  DeviceVoice v;
  v.gain = std::max(0.0f, source.volume) * volumeScale;
  v.pitch = std::max(kMinPitch, source.pitch);
  v.loop = main && source.loop;
  v.positional = source.spatialBlend >= 0.5f;
  v.position = source.GetTransform().Position();
  v.minDistance = source.minDistance;
  v.maxDistance = source.maxDistance;
  return v;
}

}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
  if (!openDevice) return;
  device_ = std::make_unique<OpenAlDevice>();
  if (!device_->Open()) {
    // From here on a null device_ is the one sign of running silent, tested before the device is
    // used.
    device_.reset();
    Log::Info("Audio: no sound device could be opened; the game runs silent");
  }
}

// Defined here because Voice and OpenAlDevice are incomplete types in the header, and destroying
// the members needs their full definitions.
AudioSystem::~AudioSystem() = default;

bool AudioSystem::HasDevice() const {
  return device_ != nullptr;
}

std::size_t AudioSystem::VoiceCount() const {
  return voices_.size();
}

std::size_t AudioSystem::DevicePlayingCount() const {
  if (device_ == nullptr) return 0;
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(),
                    [&](const Voice& v) { return device_->IsPlaying(v.deviceSource); }));
}

AudioSystem::Voice* AudioSystem::Find(uint32_t id) {
  if (id == 0) return nullptr;
  auto it =
      std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
  return it != voices_.end() ? &*it : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(uint32_t id) const {
  return const_cast<AudioSystem*>(this)->Find(id);
}

// Leaves the entry in voices_, so a caller may release while iterating; the caller then erases
// entries with id 0.
void AudioSystem::Release(Voice& voice) {
  if (device_ != nullptr) device_->Release(voice.deviceSource);
  voice.deviceSource = 0;
  voice.id = 0;  // removed from the list by the caller or the next frame
}

uint32_t AudioSystem::Play(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                           uint32_t current) {
  assert(clip != nullptr && "look the clip up first; an unknown name is the caller's warning");
  world_ = &source.GetWorld();
  started_.Push({clip->name, clip->music});
  const uint64_t frame = world_->GetTime().FrameCount();
  // Clips are compared by pointer, so a different clip object under the same name gets a new
  // voice. A restart keeps the id, which stays valid for the source.
  if (Voice* voice = Find(current); voice != nullptr && voice->clip == clip) {
    voice->position = 0.0;
    voice->startFrame = frame;
    if (device_ != nullptr) device_->Restart(voice->deviceSource, paused_);
    return voice->id;
  }
  // The id is either 0, stale or that of a voice with another clip; the first two find nothing and
  // are harmless.
  StopVoice(current);
  Voice voice;
  voice.id = nextVoice_++;
  voice.owner = &source;
  voice.clip = std::move(clip);
  voice.main = true;
  voice.startFrame = frame;
  if (device_ != nullptr) {
    voice.deviceSource =
        device_->Start(voice.clip, Settings(source, true, BusVolume(*voice.clip)), paused_);
  }
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void AudioSystem::PlayOneShot(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                              float volumeScale) {
  assert(clip != nullptr && "look the clip up first; an unknown name is the caller's warning");
  world_ = &source.GetWorld();
  started_.Push({clip->name, clip->music});
  Voice voice;
  voice.id = nextVoice_++;
  voice.owner = &source;
  voice.clip = std::move(clip);
  voice.volumeScale = std::max(0.0f, volumeScale);
  voice.startFrame = world_->GetTime().FrameCount();
  if (device_ != nullptr) {
    voice.deviceSource = device_->Start(
        voice.clip, Settings(source, false, voice.volumeScale * BusVolume(*voice.clip)), paused_);
  }
  voices_.push_back(std::move(voice));
}

void AudioSystem::StopVoice(uint32_t id) {
  if (Voice* voice = Find(id)) {
    Release(*voice);
    // Erasing shifts the vector, so a Voice pointer or reference taken earlier must not be used
    // after this.
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
  }
}

void AudioSystem::StopVoices(const AudioSource& source) {
  // Handle is built from a non-const pointer; the cast serves the comparison and nothing is
  // changed through it.
  const Handle<AudioSource> owner(const_cast<AudioSource*>(&source));
  for (Voice& voice : voices_) {
    if (voice.owner == owner) Release(voice);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

bool AudioSystem::IsVoicePlaying(uint32_t id) const {
  return Find(id) != nullptr;
}

float AudioSystem::VoicePosition(uint32_t id) const {
  const Voice* voice = Find(id);
  return voice != nullptr ? static_cast<float>(voice->position) : 0.0f;
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (device_ == nullptr) return;
  for (const Voice& voice : voices_)
    device_->SetPaused(voice.deviceSource, paused);
}

void AudioSystem::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::RegisterListener(AudioListener& listener) {
  world_ = &listener.GetWorld();
  // Removing first prevents a duplicate and moves a listener that registers again to the back, the
  // place OnFrameUpdate reads.
  UnregisterListener(listener);
  listeners_.emplace_back(&listener);
}

void AudioSystem::UnregisterListener(AudioListener& listener) {
  const Handle<AudioListener> handle(&listener);
  // Handles whose listener no longer exists are dropped along the way.
  std::erase_if(listeners_, [&](const Handle<AudioListener>& h) { return h == handle || !h; });
}

void AudioSystem::PushToDevice(Voice& voice, const AudioSource& source) {
  const float scale = (voice.main ? 1.0f : voice.volumeScale) * BusVolume(*voice.clip);
  device_->Update(voice.deviceSource, Settings(source, voice.main, scale));
}

void AudioSystem::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::BusVolume(const AudioClip& clip) const {
  return clip.music ? musicVolume_ : effectsVolume_;
}

void AudioSystem::OnFrameUpdate(float /*deltaTime*/) {
  // Sounds run on real time: a game paused by time scale 0 still hears its menu clicks end.
  const double elapsed = world_ != nullptr ? world_->GetTime().UnscaledDeltaTime() : 0.0;
  const uint64_t frame = world_ != nullptr ? world_->GetTime().FrameCount() : 0;
  for (Voice& voice : voices_) {
    const AudioSource* source = voice.owner.Get();
    if (source == nullptr) {  // destroyed without a stop (it always stops; this is a backstop)
      Release(voice);
      continue;
    }
    const bool loop = voice.main && source->loop;
    const double length = voice.clip->LengthSeconds();
    // A voice started in this frame has not yet sounded for the elapsed time, so it is first
    // advanced in the next one. With 0.016 s elapsed and pitch 2, a position moves on by 0.032 s.
    if (!paused_ && voice.startFrame != frame) {
      voice.position += elapsed * std::max(kMinPitch, source->pitch);
    }
    if (voice.position >= length) {
      // An empty clip ends even when looping, since fmod by a length of 0 would give NaN.
      if (!loop || length <= 0.0) {
        Release(voice);
        continue;
      }
      // Keeps the overshoot so loops stay in time: position 2.03 in a clip of 2 s becomes 0.03,
      // and a long frame may skip several rounds.
      voice.position = std::fmod(voice.position, length);
    }
    if (device_ != nullptr) PushToDevice(voice, *source);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });

  if (device_ == nullptr) return;
  // Dead handles must go before back() is dereferenced below.
  std::erase_if(listeners_, [](const Handle<AudioListener>& h) { return !h; });
  if (!listeners_.empty()) {
    const Transform& t = listeners_.back()->GetTransform();
    device_->SetListener(t.Position(), t.Forward(), t.Up(), volume_);
  } else {
    device_->SetListener(Vec3(0.0f), kForward, kUp, volume_);
  }
}

}  // namespace engine
