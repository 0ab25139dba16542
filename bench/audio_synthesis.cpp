// Cost of synthesising clips from recipes at load: a short effect and a 32-bar music loop of
// three tracks. Read against the start-up budget (main menu within 1 s, all loading included).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_recipe.h"

namespace {

// Two layers of different kind and length: a filtered noise burst with an envelope, and a sine
// falling from 140 to 60 Hz.
nlohmann::json Effect() {
  return nlohmann::json::parse(R"({ "name": "Punch", "layers": [
    { "wave": "noise", "duration_s": 0.15, "lowpass_hz": 1800, "volume": 0.8,
      "envelope": { "attack_s": 0.002, "decay_s": 0.05, "sustain": 0.3, "release_s": 0.08 } },
    { "wave": "sine", "freq_hz": 140, "freq_end_hz": 60, "duration_s": 0.2 } ] })");
}

// Each track must fill the same 4 beats a bar: eight notes of 0.5, one of 4, and four pairs of
// 0.25 and 0.75. At 120 beats a minute, 32 bars are 128 beats of 0.5 s, the 64 s in the
// benchmark's name.
nlohmann::json MusicLoop() {
  nlohmann::json lead = nlohmann::json::array();
  nlohmann::json bass = nlohmann::json::array();
  nlohmann::json drums = nlohmann::json::array();
  const char* const melody[] = {"C4", "E4", "G4", "A4", "G4", "E4", "D4", "rest"};
  for (int bar = 0; bar < 32; ++bar) {
    for (const char* note : melody)
      lead.push_back({{"note", note}, {"beats", 0.5}});
    bass.push_back({{"note", bar % 2 ? "G2" : "C2"}, {"beats", 4}});
    for (int beat = 0; beat < 4; ++beat) {
      drums.push_back({{"note", "C4"}, {"beats", 0.25}});
      drums.push_back({{"note", "rest"}, {"beats", 0.75}});
    }
  }
  return {{"name", "GamePlay"},
          {"music",
           {{"tempo_bpm", 120},
            {"tracks",
             {{{"wave", "square"}, {"volume", 0.25}, {"notes", lead}},
              {{"wave", "triangle"}, {"volume", 0.5}, {"notes", bass}},
              {{"wave", "noise"}, {"volume", 0.3}, {"highpass_hz", 3000}, {"notes", drums}}}}}}};
}

// The recipe is parsed once, before the timed loop, so only synthesis and the release of the clip
// are measured.
void BM_Synthesise(benchmark::State& state, nlohmann::json data) {
  std::vector<std::string> errors;
  const std::optional<engine::SoundRecipe> recipe =
      engine::ParseSoundRecipe(data, "bench", "", errors);
  // Stops before the loop, since there is no recipe to dereference; the benchmark is reported as
  // failed.
  if (!recipe) {
    state.SkipWithError("recipe did not parse");
    return;
  }
  float seconds = 0.0f;
  for (auto _ : state) {
    engine::AudioClip clip = engine::Synthesise(*recipe);
    seconds = clip.LengthSeconds();
    // Marks the samples as used, so the compiler cannot discard the synthesis.
    benchmark::DoNotOptimize(clip.samples.data());
  }
  state.counters["clip_s"] = seconds;
}
// The units differ because the clips do: a fraction of a second here, a 64 s loop below.
BENCHMARK_CAPTURE(BM_Synthesise, effect, Effect())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Synthesise, music_64s, MusicLoop())->Unit(benchmark::kMillisecond);

}  // namespace
