// The OpenAL Soft side of the AudioSystem: one device and context, one buffer per clip, one
// source per sounding voice. Private to the audio module (AudioSystem owns the only instance);
// no OpenAL header appears here, AL names travel as plain unsigned ids (0 = none).
//
// Every call makes this device's context current first, so worlds that live side by side (tests)
// do not play into each other's context. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace engine {

struct DeviceVoice {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool positional = false;  // false: plays flat, as if at the listener
  Vec3 position{0.0f};      // world position, our axes
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

class OpenAlDevice {
 public:
  OpenAlDevice() = default;
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  // Opens the default device; false when there is none (no sound card, no server).
  bool Open();
  bool IsOpen() const { return context_ != nullptr; }

  // A source playing `clip` from its start with `voice`'s settings; paused at once when `paused`.
  // 0 when the device has no source left (the sound is then not heard).
  unsigned Start(const std::shared_ptr<const AudioClip>& clip, const DeviceVoice& voice,
                 bool paused);
  // Back to the start of the clip, playing (unless paused).
  void Restart(unsigned source, bool paused);
  void Update(unsigned source, const DeviceVoice& voice);
  // Stops and gives the source back.
  void Release(unsigned source);
  void SetPaused(unsigned source, bool paused);
  bool IsPlaying(unsigned source) const;

  // The listener: world position and axes (our axes), and the master gain.
  void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up, float gain);

 private:
  void MakeCurrent() const;
  unsigned Buffer(const std::shared_ptr<const AudioClip>& clip);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  // Buffers keep their clip alive: a buffer must not outlive the samples it was made from in
  // our bookkeeping, and the key must not be reused by another clip.
  std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> buffers_;
  std::vector<unsigned> freeSources_;
  std::vector<unsigned> allSources_;
};

}  // namespace engine
