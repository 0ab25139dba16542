#include "game/heroes/hero_sound.h"

#include "engine/core/world.h"
#include "game/core/object_refs.h"
#include "game/ui/audio_manager.h"

namespace game {

AudioManager* FindAudioManager(const engine::Component& from, engine::ObjectRef& ref) {
  if (engine::Object* object = ResolveObjectRef(from, ref)) {
    if (auto* manager = object->GetComponent<AudioManager>()) return manager;
  }
  return from.GetWorld().FindComponent<AudioManager>();
}

void PlayHeroSound(const engine::Component& from, engine::ObjectRef& ref, const char* name) {
  if (AudioManager* manager = FindAudioManager(from, ref)) manager->Play(name);
}

}  // namespace game
