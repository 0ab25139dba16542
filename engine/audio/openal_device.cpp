/*
 * Wraps one OpenAL device and context behind plain ids, turning DeviceVoice settings into source
 * properties. Start fetches or uploads the clip's buffer, takes a source from the free list or
 * generates one, applies the settings and plays it; Release stops the source and returns it to
 * that list. Buffers and sources are kept for reuse until the destructor deletes them. Since
 * OpenAL calls act on the current context, methods make this one current before touching AL state.
 * A source id of 0 means no source and is ignored.
 */
#include "engine/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace engine {
namespace {

ALCdevice* AsDevice(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* AsContext(void* p) {
  return static_cast<ALCcontext*>(p);
}

// OpenAL's axes are right-handed; ours are left-handed (+Z forward, +X right). Flipping Z keeps
// left and right where a listener expects them.
void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

OpenAlDevice::~OpenAlDevice() {
  if (context_ == nullptr) return;
  // Without this the deletions below would act on whichever context happened to be current.
  MakeCurrent();
  // allSources_ holds the free sources as well as those in use. Sources go before buffers because
  // OpenAL refuses to delete a buffer still attached to a source; the context then goes before its
  // device.
  for (unsigned source : allSources_) {
    ALuint id = source;
    alSourceStop(id);
    alDeleteSources(1, &id);
  }
  for (auto& [clip, entry] : buffers_) {
    ALuint id = entry.second;
    alDeleteBuffers(1, &id);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(AsContext(context_));
  alcCloseDevice(AsDevice(device_));
}

bool OpenAlDevice::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return false;
  ALCcontext* context = alcCreateContext(device, nullptr);
  // A half-opened device is undone here, and the members are set after this point, so a non-null
  // context_ means that opening fully succeeded.
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  device_ = device;
  context_ = context;
  // At OpenAL's default rolloff of 1 the gain is the reference distance over the distance: with a
  // minimum of 1 m, a sound 4 m away plays at 0.25. Distances are clamped to the minimum and
  // maximum first.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return true;
}

void OpenAlDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != AsContext(context_)) alcMakeContextCurrent(AsContext(context_));
}

// Uploads a clip on first use and returns the same buffer afterwards, keyed by the clip's address.
// Returns 0 on failure.
unsigned OpenAlDevice::Buffer(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.second;
  ALuint id = 0;
  // Clears an error left by an earlier call, so the checks below see just their own.
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
               static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
               AudioClip::kSampleRate);
  if (alGetError() != AL_NO_ERROR) {
    // The failed buffer is not cached, so the next Start of this clip tries again.
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_.emplace(clip.get(), std::make_pair(clip, static_cast<unsigned>(id)));
  return id;
}

unsigned OpenAlDevice::Start(const std::shared_ptr<const AudioClip>& clip, const DeviceVoice& voice,
                             bool paused) {
  if (context_ == nullptr || clip->samples.empty()) return 0;
  MakeCurrent();
  const unsigned buffer = Buffer(clip);
  if (buffer == 0) return 0;
  ALuint source = 0;
  if (!freeSources_.empty()) {
    source = freeSources_.back();
    freeSources_.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this one goes unheard
    allSources_.push_back(source);
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // Applied before playing, as a reused source still carries the settings of its previous voice.
  Update(source, voice);
  if (!paused) alSourcePlay(source);
  return source;
}

void OpenAlDevice::Restart(unsigned source, bool paused) {
  if (source == 0 || context_ == nullptr) return;
  MakeCurrent();
  // Rewinding puts the source in AL_INITIAL, a state from which SetPaused(false) starts it.
  alSourceRewind(source);
  if (!paused) alSourcePlay(source);
}

void OpenAlDevice::Update(unsigned source, const DeviceVoice& voice) {
  if (source == 0 || context_ == nullptr) return;
  MakeCurrent();
  alSourcef(source, AL_GAIN, std::max(0.0f, voice.gain));
  alSourcef(source, AL_PITCH, std::max(0.01f, voice.pitch));
  alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  // A flat sound is placed relative to the listener at offset zero, so it moves with the listener
  // and does not fade with distance.
  alSourcei(source, AL_SOURCE_RELATIVE, voice.positional ? AL_FALSE : AL_TRUE);
  ALfloat position[3] = {0.0f, 0.0f, 0.0f};
  if (voice.positional) ToAl(voice.position, position);
  alSourcefv(source, AL_POSITION, position);
  alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, voice.minDistance));
  // The maximum is kept from falling below the minimum: 5 and 2 give 5.
  alSourcef(source, AL_MAX_DISTANCE, std::max(voice.minDistance, voice.maxDistance));
}

void OpenAlDevice::Release(unsigned source) {
  if (source == 0 || context_ == nullptr) return;
  MakeCurrent();
  alSourceStop(source);
  // Detaches the clip's buffer, so an idle source holds no reference to it.
  alSourcei(source, AL_BUFFER, 0);
  freeSources_.push_back(source);
}

void OpenAlDevice::SetPaused(unsigned source, bool paused) {
  if (source == 0 || context_ == nullptr) return;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) {
    alSourcePause(source);
  } else if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) {
    alSourcePlay(source);  // resumes a paused source, starts one that was started while paused
  }
}

bool OpenAlDevice::IsPlaying(unsigned source) const {
  if (source == 0 || context_ == nullptr) return false;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlDevice::SetListener(const Vec3& position, const Vec3& forward, const Vec3& up,
                               float gain) {
  if (context_ == nullptr) return;
  MakeCurrent();
  ALfloat p[3];
  ToAl(position, p);
  ALfloat orientation[6];
  ToAl(forward, orientation);
  // OpenAL takes the orientation as six floats, forward first and then up.
  ToAl(up, orientation + 3);
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, std::max(0.0f, gain));
}

}  // namespace engine
