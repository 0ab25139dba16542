/*
 * Looks up the stored switch for a kind of sound before starting a source. A switch that is off
 * only prevents the start; a source already playing is left alone.
 */
#include "game/core/sound_switch.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/core/settings_keys.h"

namespace game {

bool SwitchOn(const engine::World& world, SoundKind kind) {
  return ReadSwitch(world.Settings(),
                    kind == SoundKind::Music ? SettingsKeys::MUSIC_VOL : SettingsKeys::SOUND_VOL);
}

bool PlayUnderSwitch(engine::World& world, engine::AudioSource& source, SoundKind kind) {
  if (!SwitchOn(world, kind)) return false;
  source.Play();
  return true;
}

}  // namespace game
