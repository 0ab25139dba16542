// Sound playback for the hero components: the SoundPlayer (the scene's AudioManager) a
// component's reference names, else the first one in the scene. Scenes without one play nothing.
#pragma once

#include "engine/core/fields.h"

namespace engine {
class Component;
}

namespace game {

class SoundPlayer;

SoundPlayer* FindSoundPlayer(const engine::Component& from, engine::ObjectRef& ref);
void PlayHeroSound(const engine::Component& from, engine::ObjectRef& ref, const char* name);
// The same through the scene's first SoundPlayer; `stop` stops the sound instead.
void PlaySceneSound(const engine::Component& from, const char* name, bool stop = false);

}  // namespace game
