/*
 * Ties the two audio component classes to the names by which the ComponentTypes registry knows
 * them.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_types.h"

namespace engine {

void RegisterAudioTypes(ComponentTypes& types) {
  types.Register<AudioSource>("AudioSource");
  types.Register<AudioListener>("AudioListener");
}

}  // namespace engine
