/*
 * Finds a SoundPlayer and plays or stops a sound by name, doing nothing when the scene has none.
 */
#include "game/heroes/hero_sound.h"

#include "engine/core/world.h"
#include "game/core/object_refs.h"
#include "game/core/sound_player.h"

namespace game {

// The scene-wide search also applies when the reference resolves to an object without a
// SoundPlayer. The result can still be null, so callers must check it.
SoundPlayer* FindSoundPlayer(const engine::Component& from, engine::ObjectRef& ref) {
  if (engine::Object* object = ResolveObjectRef(from, ref)) {
    if (auto* manager = object->GetComponent<SoundPlayer>()) return manager;
  }
  return from.GetWorld().FindComponent<SoundPlayer>();
}

void PlayHeroSound(const engine::Component& from, engine::ObjectRef& ref, const char* name) {
  if (SoundPlayer* manager = FindSoundPlayer(from, ref)) manager->Play(name);
}

void PlaySceneSound(const engine::Component& from, const char* name, bool stop) {
  if (auto* manager = from.GetWorld().FindComponent<SoundPlayer>()) {
    if (stop) {
      manager->Stop(name);
    } else {
      manager->Play(name);
    }
  }
}

}  // namespace game
