/*
 * Builds one audio source for each listed sound, then starts and stops them by name. OnCreate
 * makes the sources and leaves a handle in each entry; the other methods reach the source through
 * that handle and do nothing when it is empty. Starting a sound depends on the switch for its
 * kind, while stopping one does not.
 */
#include "game/ui/audio_manager.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/core/sound_switch.h"

namespace game {

void AudioManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("sounds", sounds);
}

void AudioManager::OnCreate() {
  for (SoundInfo& entry : sounds) {
    // Set up before attaching: attaching enables the source, and play-on-activation acts then.
    auto made = std::make_unique<engine::AudioSource>();
    made->clip = entry.clip;
    made->volume = entry.volume;
    made->pitch = entry.pitch;
    made->loop = entry.isLoop;
    // Play-on-activation goes through the switches too: OnEnable starts such entries.
    made->playOnAwake = false;
    // The object takes ownership of the source and the entry keeps only a handle, so the entry
    // never has to delete it.
    entry.source = static_cast<engine::AudioSource*>(&GetObject().AddComponent(std::move(made)));
  }
}

void AudioManager::OnEnable() {
  for (SoundInfo& entry : sounds) {
    engine::AudioSource* source = entry.source.Get();
    if (!entry.isPlayOnAwake || source == nullptr) continue;
    PlayUnderSwitch(GetWorld(), *source, entry.isLoop ? SoundKind::Music : SoundKind::Effect);
  }
}

// The result points into the `sounds` vector, so it must not be kept across a change to the list,
// which may move the entries.
SoundInfo* AudioManager::Find(std::string_view _name) {
  for (SoundInfo& entry : sounds) {
    if (entry.Name == _name) return &entry;
  }
  return nullptr;
}

void AudioManager::Play(std::string_view _name) {
  PlayNamed(_name, SoundKind::Effect);
}

void AudioManager::PlayBG(std::string_view _name) {
  PlayNamed(_name, SoundKind::Music);
}

void AudioManager::PlayNamed(std::string_view _name, SoundKind kind) {
  if (!SwitchOn(GetWorld(), kind)) return;  // off: not even the warning
  SoundInfo* entry = Find(_name);
  if (entry == nullptr) {
    engine::Log::Warning(kind == SoundKind::Music ? "Music" : "Sound", " not found... \"", _name,
                         "\" is not in the sound list of \"", GetObject().Name(), "\"");
    return;
  }
  if (engine::AudioSource* source = entry->source.Get()) source->Play();
}

void AudioManager::Stop(std::string_view _name) {
  SoundInfo* entry = Find(_name);
  if (entry == nullptr) {
    engine::Log::Warning("Sound not found... \"", _name, "\" is not in the sound list of \"",
                         GetObject().Name(), "\"");
    return;
  }
  if (engine::AudioSource* source = entry->source.Get()) source->Stop();
}

}  // namespace game
