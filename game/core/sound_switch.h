// The game's two sound switches applied to an audio source. Every sound the game starts goes
// through here: the named sounds of the AudioManager and the sources that play by themselves
// (a traffic car's engine loop), so "SOUND_VOL" off silences effects and "MUSIC_VOL" off music.
// The switches are read from the settings store at every call.
#pragma once

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace game {

enum class SoundKind : int { Effect, Music };

// Whether the switch of `kind` is on.
bool SwitchOn(const engine::World& world, SoundKind kind);

// Starts `source` from its beginning (restarting it if it plays) unless the switch of `kind` is
// off; returns whether it was started.
bool PlayUnderSwitch(engine::World& world, engine::AudioSource& source, SoundKind kind);

}  // namespace game
