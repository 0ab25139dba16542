/*
 * Adds the listener to the world's AudioSystem on enabling and removes it on disabling, doing
 * nothing without such a system.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

void AudioListener::OnEnable() {
  if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->RegisterListener(*this);
}

void AudioListener::OnDisable() {
  if (AudioSystem* system = GetWorld().GetSystem<AudioSystem>()) system->UnregisterListener(*this);
}

}  // namespace engine
