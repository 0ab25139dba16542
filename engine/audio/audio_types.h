// Registration of the audio module's component types for data ("AudioSource", "AudioListener").
// Call once at start-up, before any template or scene data is loaded.
#pragma once

namespace engine {

class ComponentTypes;

void RegisterAudioTypes(ComponentTypes& types);

}  // namespace engine
