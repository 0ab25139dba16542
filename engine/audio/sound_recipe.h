// Sound recipes: how a clip is synthesised, so the game ships no binary audio. A recipe mixes
// tone layers (effects: blips, hits, whooshes) and/or a music loop (tracks of notes at a tempo).
//
// JSON shape of one recipe (units in key names; keys not marked required are optional):
//   { "name": "Punch",                                         (required, unique in its file)
//     "layers": [ { "wave": "sine|square|saw|triangle|noise",  (required)
//                   "freq_hz": 220,        (required except for noise; up to 11025)
//                   "freq_end_hz": 110,    (linear sweep to this by the layer's end)
//                   "start_s": 0, "duration_s": 0.2,          (duration required, > 0)
//                   "volume": 0.8,         (0..1, default 1)
//                   "envelope": { "attack_s": 0.005, "decay_s": 0.05, "sustain": 0.6,
//                                 "release_s": 0.05 },
//                   "lowpass_hz": 3000, "highpass_hz": 200 } ],   (one-pole filters, any wave)
//     "music": { "tempo_bpm": 120,                             (required with music)
//                "tracks": [ { "wave": "square", "volume": 0.3, "envelope": { ... },
//                              "lowpass_hz": 4000,
//                              "notes": [ { "note": "C4", "beats": 1 },   ("rest" is silence)
//                                         { "freq_hz": 440, "beats": 0.5 } ],
//                              "sweep_ratio": 0.3 } ] } }      (each note slides to freq x this)
// Instead of "notes" a track may give "pattern": a text of steps of "step_beats" beats each
// (default 0.5), played "repeat" times (default 1): a note name sounds, "." rests, "-" holds
// the step before it one step longer, "x" is a hit (for noise voices, whose pitch is unused),
// and "|" marks bars for the reader only: "A2 . A2 - | C3 . x .".
// A recipe needs layers or music or both; the clip lasts until the last layer or track ends.
// Layers and tracks add up; a mix that would peak above kHeadroom is scaled down to it, so no
// clip ever clips, and several clips at once have room.
// The envelope runs over each layer or note: attack to full, decay to the sustain level, and the
// release fades out over the last release_s of it. Notes are scientific pitch (A4 = 440 Hz) with
// an optional sharp '#' or flat 'b': "C4", "F#3", "Bb2".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct SoundEnvelope {
  float attackS = 0.005f;  // the defaults only take the click off the edges
  float decayS = 0.0f;
  float sustain = 1.0f;
  float releaseS = 0.01f;
};

// How one voice sounds, shared by tone layers and music tracks.
struct SoundVoice {
  Waveform wave = Waveform::Sine;
  float volume = 1.0f;
  SoundEnvelope envelope;
  float lowpassHz = 0.0f;   // 0: no filter
  float highpassHz = 0.0f;  // 0: no filter
};

struct ToneLayer {
  SoundVoice voice;
  float freqHz = 440.0f;
  float freqEndHz = -1.0f;  // < 0: no sweep
  float startS = 0.0f;
  float durationS = 0.1f;
};

struct MusicNote {
  float freqHz = 0.0f;  // 0: a rest
  float beats = 1.0f;
};

struct MusicTrack {
  SoundVoice voice;
  std::vector<MusicNote> notes;
  float sweepRatio = 1.0f;  // each note's pitch slides to freqHz x this by its end (drums)
};

// The highest sample level a synthesised clip reaches (of full scale 1).
inline constexpr float kHeadroom = 0.85f;

struct SoundRecipe {
  std::string name;
  std::vector<ToneLayer> layers;
  bool hasMusic = false;
  float tempoBpm = 120.0f;
  std::vector<MusicTrack> tracks;

  float LengthSeconds() const;
};

// Reads and checks one recipe at `path` of `file`. Returns nullopt and appends one line per
// problem ("sounds.json: /clips/3/layers/0/wave: expected ...") when unusable.
std::optional<SoundRecipe> ParseSoundRecipe(const nlohmann::json& node, const std::string& file,
                                            const std::string& path,
                                            std::vector<std::string>& errors);

// Renders a recipe into a clip. Deterministic: noise comes from a generator seeded by the
// recipe's name, so the same recipe always gives the same samples.
AudioClip Synthesise(const SoundRecipe& recipe);

// Frequency of a note name ("A4" = 440 Hz), or a negative value when it is not one.
float NoteFrequency(std::string_view note);

}  // namespace engine
