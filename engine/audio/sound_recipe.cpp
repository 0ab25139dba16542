/*
 * Reads sound recipes from JSON and renders them to 16-bit mono samples. ParseSoundRecipe runs a
 * Parser that checks the node and fills a SoundRecipe, collecting errors in the caller's list and
 * giving no recipe if it found one. Synthesise sizes a float mix by the recipe's length, adds the
 * layers and then the music notes through Render, scales the sum down if it is too loud and
 * converts it. Noise is seeded from the recipe's name, so the same recipe gives the same noise.
 * NoteFrequency serves the parser, which turns note names into Hz before synthesis.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "engine/core/checked_json_reader.h"

namespace engine {
namespace {

using nlohmann::json;

// Half the sample rate, the highest frequency that samples at that rate can represent; it bounds
// the frequencies and cutoffs read below.
constexpr float kNyquist = AudioClip::kSampleRate / 2.0f;
constexpr float kMaxDurationS = 600.0f;

struct WaveName {
  std::string_view name;
  Waveform wave;
};
constexpr WaveName kWaves[] = {{"sine", Waveform::Sine},
                               {"square", Waveform::Square},
                               {"saw", Waveform::Saw},
                               {"triangle", Waveform::Triangle},
                               {"noise", Waveform::Noise}};

// --- parsing -----------------------------------------------------------------------------------

class Parser {
 public:
  Parser(const std::string& file, std::vector<std::string>& errors) : read_(file, errors) {}

  bool Recipe(const json& node, const std::string& path, SoundRecipe& out) {
    // Success is judged by the errors added from here on, so the count the reader starts with does
    // not matter.
    const std::size_t before = read_.ErrorCount();
    // Gives up just when the node is not an object. If Object fails on an actual object, reading
    // goes on, so one pass can report further mistakes.
    if (!read_.Object(node, path, {"name", "layers", "music"}) && !node.is_object()) return false;
    read_.String(node, path, "name", out.name, true);
    const json* layers = read_.List(node, path, "layers", false);
    if (layers != nullptr) {
      for (std::size_t i = 0; i < layers->size(); ++i) {
        // The layer is added before it is read and stays even if faulty; the error then makes
        // ParseSoundRecipe discard the whole recipe.
        out.layers.emplace_back();
        Layer((*layers)[i], path + "/layers/" + std::to_string(i), out.layers.back());
      }
    }
    auto music = node.find("music");
    if (music != node.end()) {
      out.hasMusic = true;
      Music(*music, path + "/music", out);
    }
    if ((layers == nullptr || layers->empty()) && music == node.end()) {
      read_.Error(path, "expected \"layers\" (a non-empty list) or \"music\", or both");
    }
    return read_.ErrorCount() == before;
  }

 private:
  // Reads the voice keys of `node` (which the caller has checked for unknown keys).
  void Voice(const json& node, const std::string& path, SoundVoice& voice) {
    std::string wave;
    // When the wave is missing or unknown, voice.wave keeps its default and the other keys are
    // still read.
    if (read_.String(node, path, "wave", wave, true)) {
      auto it = std::find_if(std::begin(kWaves), std::end(kWaves),
                             [&](const WaveName& w) { return w.name == wave; });
      if (it == std::end(kWaves)) {
        read_.Error(path + "/wave",
                    "expected sine, square, saw, triangle or noise, not \"" + wave + "\"");
      } else {
        voice.wave = it->wave;
      }
    }
    read_.Number(node, path, "volume", voice.volume, false, 0.0f, 1.0f);
    read_.Number(node, path, "lowpass_hz", voice.lowpassHz, false, 1.0f, kNyquist);
    read_.Number(node, path, "highpass_hz", voice.highpassHz, false, 1.0f, kNyquist);
    auto envelope = node.find("envelope");
    // Without an envelope the defaults of SoundEnvelope stand.
    if (envelope == node.end()) return;
    const std::string at = path + "/envelope";
    if (!read_.Object(*envelope, at, {"attack_s", "decay_s", "sustain", "release_s"}) &&
        !envelope->is_object()) {
      return;
    }
    SoundEnvelope& e = voice.envelope;
    read_.Number(*envelope, at, "attack_s", e.attackS, false, 0.0f, kMaxDurationS);
    read_.Number(*envelope, at, "decay_s", e.decayS, false, 0.0f, kMaxDurationS);
    read_.Number(*envelope, at, "sustain", e.sustain, false, 0.0f, 1.0f);
    read_.Number(*envelope, at, "release_s", e.releaseS, false, 0.0f, kMaxDurationS);
  }

  void Layer(const json& node, const std::string& path, ToneLayer& layer) {
    if (!read_.Object(node, path,
                      {"wave", "freq_hz", "freq_end_hz", "duration_s", "start_s", "volume",
                       "envelope", "lowpass_hz", "highpass_hz"}) &&
        !node.is_object()) {
      return;
    }
    // Must come before the frequency is read, because the wave decides whether freq_hz is
    // required.
    Voice(node, path, layer.voice);
    const bool noise = layer.voice.wave == Waveform::Noise;
    // Noise does not use the phase, so its frequency may be left out; other waves need one.
    read_.Number(node, path, "freq_hz", layer.freqHz, !noise, 1.0f, kNyquist);
    read_.Number(node, path, "freq_end_hz", layer.freqEndHz, false, 1.0f, kNyquist);
    read_.Number(node, path, "start_s", layer.startS, false, 0.0f, kMaxDurationS);
    read_.Number(node, path, "duration_s", layer.durationS, true, 1e-3f, kMaxDurationS);
  }

  void Music(const json& node, const std::string& path, SoundRecipe& out) {
    if (!read_.Object(node, path, {"tempo_bpm", "tracks"}) && !node.is_object()) return;
    read_.Number(node, path, "tempo_bpm", out.tempoBpm, true, 1.0f, 1000.0f);
    const json* tracks = read_.List(node, path, "tracks", true);
    if (tracks == nullptr) return;
    if (tracks->empty()) read_.Error(path + "/tracks", "expected at least one track");
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      const std::string at = path + "/tracks/" + std::to_string(i);
      const json& t = (*tracks)[i];
      if (!read_.Object(t, at,
                        {"wave", "volume", "envelope", "lowpass_hz", "highpass_hz", "notes",
                         "pattern", "step_beats", "repeat", "sweep_ratio"}) &&
          !t.is_object()) {
        continue;
      }
      MusicTrack track;
      Voice(t, at, track.voice);
      read_.Number(t, at, "sweep_ratio", track.sweepRatio, false, 0.01f, 100.0f);
      // Equal answers mean both keys or neither are present, and exactly one is wanted.
      if (t.contains("pattern") == t.contains("notes")) {
        read_.Error(at, "expected either \"notes\" (a list) or \"pattern\" (a text of steps)");
      } else if (t.contains("pattern")) {
        Pattern(t, at, track.notes);
      } else {
        const json* notes = read_.List(t, at, "notes", true);
        if (notes != nullptr && notes->empty()) read_.Error(at + "/notes", "expected a note");
        if (notes != nullptr) {
          for (std::size_t n = 0; n < notes->size(); ++n) {
            track.notes.push_back(Note((*notes)[n], at + "/notes/" + std::to_string(n)));
          }
        }
      }
      out.tracks.push_back(std::move(track));
    }
  }

  // A pattern text of steps (see the header) as notes, repeated.
  void Pattern(const json& node, const std::string& path, std::vector<MusicNote>& notes) {
    // With step_beats 0.5, "C4 - . x" becomes C4 for 1 beat, a rest of 0.5 and a 440 Hz note of
    // 0.5, 2 beats in total. Steps are gathered in bar first and copied to notes at the end, so an
    // error leaves notes as it was.
    std::string text;
    float stepBeats = 0.5f;
    float repeats = 1.0f;
    read_.String(node, path, "pattern", text, true);
    read_.Number(node, path, "step_beats", stepBeats, false, 1e-3f, 64.0f);
    read_.Number(node, path, "repeat", repeats, false, 1.0f, 256.0f);
    // The fraction is cut off: a repeat of 2.7 plays twice.
    const int repeat = static_cast<int>(repeats);
    std::vector<MusicNote> bar;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t begin = text.find_first_not_of(" \t\n", at);
      if (begin == std::string::npos) break;
      std::size_t end = text.find_first_of(" \t\n", begin);
      if (end == std::string::npos) end = text.size();
      const std::string step = text.substr(begin, end - begin);
      at = end;
      // A bar line takes no time and is there for the reader of the text.
      if (step == "|") continue;
      if (step == "-") {
        if (bar.empty()) {
          read_.Error(path + "/pattern", "a \"-\" needs a step before it to hold");
          return;
        }
        // Lengthens the latest step, whether it is a note or a rest; several in a row add up.
        bar.back().beats += stepBeats;
        continue;
      }
      MusicNote note;
      note.beats = stepBeats;
      if (step == "x") {
        // Noise ignores the pitch, but Synthesise skips notes at or below 0 Hz, so a hit needs a
        // positive frequency. On a pitched wave it sounds as A4.
        note.freqHz = 440.0f;
      } else if (step != ".") {
        note.freqHz = NoteFrequency(step);
        // NoteFrequency answers -1 for a malformed name; a well-formed one may still lie too high
        // for the sample rate.
        if (note.freqHz <= 0.0f || note.freqHz > kNyquist) {
          read_.Error(path + "/pattern",
                      "expected steps like \"C4\", \".\", \"-\", \"x\" or "
                      "\"|\", not \"" +
                          step + "\"");
          return;
        }
      }
      bar.push_back(note);
    }
    if (bar.empty()) {
      read_.Error(path + "/pattern", "expected at least one step");
      return;
    }
    // Copies the finished bar in sequence: 4 steps with a repeat of 3 give 12 steps, less those
    // merged by "-".
    for (int i = 0; i < repeat; ++i)
      notes.insert(notes.end(), bar.begin(), bar.end());
  }

  MusicNote Note(const json& node, const std::string& path) {
    MusicNote note;
    if (!read_.Object(node, path, {"note", "freq_hz", "beats"}) && !node.is_object()) return note;
    read_.Number(node, path, "beats", note.beats, true, 1e-3f, 1e4f);
    const bool named = node.contains("note");
    // The same exactly-one test as for pattern and notes: equal answers mean both or neither.
    if (named == node.contains("freq_hz")) {
      read_.Error(path, "expected either \"note\" (like \"C4\" or \"rest\") or \"freq_hz\"");
      return note;
    }
    if (!named) {
      read_.Number(node, path, "freq_hz", note.freqHz, true, 1.0f, kNyquist);
      return note;
    }
    std::string name;
    // A rest returns with its beats read and the default frequency of MusicNote.
    if (!read_.String(node, path, "note", name, true) || name == "rest") return note;
    note.freqHz = NoteFrequency(name);
    if (note.freqHz <= 0.0f || note.freqHz > kNyquist) {
      read_.Error(
          path + "/note",
          "expected a note like \"C4\", \"F#3\", \"Bb2\" or \"rest\", not \"" + name + "\"");
      // Clears the -1 or the too high value, so the returned note holds no unusable frequency.
      note.freqHz = 0.0f;
    }
    return note;
  }

  CheckedJsonReader read_;
};

// --- synthesis ---------------------------------------------------------------------------------

// Small, fast and the same everywhere (std distributions are not): xorshift32.
class Noise {
 public:
  // Xorshift can never leave state 0, so a zero seed is replaced by a fixed non-zero one.
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 maps the 32-bit state to 0..2 before the shift: 3221225472 gives 1.5 and so
    // 0.5.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

uint32_t Hash(std::string_view text) {  // FNV-1a
  uint32_t h = 2166136261u;
  for (char c : text) {
    // The cast makes bytes above 127 hash alike whether char is signed or not.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

float EnvelopeAt(const SoundEnvelope& e, float t, float duration) {
  float level = e.sustain;
  // An attack of 0 fails this test for t from 0 up, so the division by it is not reached; the
  // decay branch is guarded the same way.
  if (t < e.attackS) {
    level = t / e.attackS;
  } else if (t < e.attackS + e.decayS) {
    level = 1.0f - (1.0f - e.sustain) * (t - e.attackS) / e.decayS;
  }
  if (e.releaseS > 0.0f && t > duration - e.releaseS) {
    // Scales the level instead of replacing it, so in a sound too short for its attack and decay
    // the release fades from wherever the level stands.
    level *= std::max(0.0f, (duration - t) / e.releaseS);
  }
  return level;
}

// Expects a phase in cycles, from 0 up to 1, and gives values from -1 to 1.
float WaveAt(Waveform wave, float phase, Noise& noise) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Waveform::Square:
      // High for the first half of the cycle and low for the second.
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f;
    case Waveform::Triangle:
      // Starts at -1 for phase 0, passes 0 at 0.25, peaks at 1 at 0.5 and falls back.
      return 1.0f - 4.0f * std::abs(phase - 0.5f);
    case Waveform::Noise:
      // Draws a new number per call, so the result depends on how many samples this generator has
      // already given.
      return noise.Next();
  }
  return 0.0f;
}

// Adds one voice sounding from sample `first` for `count` samples, its pitch sliding linearly
// from f0 to f1 Hz.
void Render(std::vector<float>& mix, std::size_t first, std::size_t count, const SoundVoice& voice,
            float f0, float f1, Noise& noise) {
  constexpr float kRate = AudioClip::kSampleRate;
  const float duration = static_cast<float>(count) / kRate;
  // Share of the remaining difference that a one-pole filter closes per sample. A cutoff at a
  // tenth of the sample rate gives 1 - exp(-0.628), about 0.47; lower cutoffs give smaller, slower
  // steps.
  auto coefficient = [&](float cutoffHz) {
    return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHz / kRate);
  };
  // A cutoff of 0 turns a filter off: at 1 the low-pass state equals the input, and at 0 the
  // high-pass state stays 0 and takes nothing away.
  const float lowpass = voice.lowpassHz > 0.0f ? coefficient(voice.lowpassHz) : 1.0f;
  const float highpass = voice.highpassHz > 0.0f ? coefficient(voice.highpassHz) : 0.0f;
  float lowState = 0.0f;
  float highState = 0.0f;
  // Kept in double because many tiny steps are summed, and rounding errors would build up as a
  // pitch error.
  double phase = 0.0;
  // The bound on the mix matters because its length was rounded separately, through a float, and a
  // sound's last sample may fall just past it.
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float x = WaveAt(voice.wave, static_cast<float>(phase), noise);
    lowState += lowpass * (x - lowState);
    x = lowState;
    highState += highpass * (x - highState);
    x -= highState;  // what the high-pass lets through: the signal minus its low part
    // Added to what is already there, so layers and tracks overlap; the sum may exceed 1 until
    // Synthesise scales it.
    mix[first + i] += x * voice.volume * EnvelopeAt(voice.envelope, t, duration);
    // Halfway through a slide from 440 to 880 Hz the frequency is 660. It is fed into the phase
    // step by step, so the wave stays continuous while the pitch moves.
    const float f = f0 + (f1 - f0) * (duration > 0.0f ? t / duration : 0.0f);
    phase += static_cast<double>(f) / kRate;  // under half a cycle a sample: f <= Nyquist
    if (phase >= 1.0) phase -= 1.0;
  }
}

// Rounds to the nearest sample, so equal times give the same index wherever they are used as an
// edge.
std::size_t SampleAt(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * AudioClip::kSampleRate));
}

}  // namespace

// Layers and tracks play side by side, so the latest end counts, not the sum. A layer from 0.5 s
// lasting 1 s ends at 1.5; a track of 8 beats at 120 bpm ends at 8 * 60 / 120 = 4, so the two
// together last 4 s.
float SoundRecipe::LengthSeconds() const {
  double length = 0.0;
  for (const ToneLayer& layer : layers) {
    length = std::max(length, static_cast<double>(layer.startS) + layer.durationS);
  }
  if (hasMusic) {
    for (const MusicTrack& track : tracks) {
      double beats = 0.0;
      for (const MusicNote& note : track.notes)
        beats += note.beats;
      // Needs a tempo other than 0; the parser accepts 1 to 1000.
      length = std::max(length, beats * 60.0 / tempoBpm);
    }
  }
  return static_cast<float>(length);
}

std::optional<SoundRecipe> ParseSoundRecipe(const nlohmann::json& node, const std::string& file,
                                            const std::string& path,
                                            std::vector<std::string>& errors) {
  SoundRecipe recipe;
  Parser parser(file, errors);
  if (!parser.Recipe(node, path, recipe)) return std::nullopt;
  return recipe;
}

// An empty recipe gives a clip without samples.
AudioClip Synthesise(const SoundRecipe& recipe) {
  std::vector<float> mix(SampleAt(recipe.LengthSeconds()), 0.0f);
  // Layers and then tracks take consecutive seeds, so their noise differs within a sound yet
  // repeats from run to run. Renaming a recipe or reordering its parts changes the noise.
  uint32_t seed = Hash(recipe.name);
  for (const ToneLayer& layer : recipe.layers) {
    Noise noise(seed++);
    // Without an end frequency the pitch stays constant.
    const float end = layer.freqEndHz > 0.0f ? layer.freqEndHz : layer.freqHz;
    const std::size_t first = SampleAt(layer.startS);
    // The count is the difference of two rounded edges, so the layer ends on the sample nearest
    // its end time instead of adding up two roundings.
    Render(mix, first, SampleAt(static_cast<double>(layer.startS) + layer.durationS) - first,
           layer.voice, layer.freqHz, end, noise);
  }
  if (recipe.hasMusic) {
    const double beatS = 60.0 / recipe.tempoBpm;
    for (const MusicTrack& track : recipe.tracks) {
      // One generator serves the whole track, so successive noise notes do not repeat the same
      // samples.
      Noise noise(seed++);
      double beat = 0.0;
      for (const MusicNote& note : track.notes) {
        // Note edges from the running beat count, so long loops do not drift off the tempo.
        const std::size_t first = SampleAt(beat * beatS);
        // Moved on before the rest check, as a rest must take up its time too.
        beat += note.beats;
        if (note.freqHz <= 0.0f) continue;
        // The note ends on the very sample where the next begins, which leaves neither gap nor
        // overlap.
        Render(mix, first, SampleAt(beat * beatS) - first, track.voice, note.freqHz,
               note.freqHz * track.sweepRatio, noise);
      }
    }
  }
  float peak = 0.0f;
  for (float v : mix)
    peak = std::max(peak, std::abs(v));
  // Scales down but not up: a peak at twice kHeadroom halves the samples, while a quiet recipe
  // keeps its level. One gain for the whole clip preserves the balance between its parts.
  if (peak > kHeadroom) {
    const float gain = kHeadroom / peak;
    for (float& v : mix)
      v *= gain;
  }
  AudioClip clip;
  clip.name = recipe.name;
  clip.music = recipe.hasMusic;
  clip.samples.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Full scale is 32767 on both sides, so -1 gives -32767 and 0.5 gives 16384. The clamp guards
    // the narrowing to int16_t.
    clip.samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
  }
  return clip;
}

// Takes a capital letter, an optional # or b, and an octave of one digit with an optional minus;
// other text gives -1. A4 is 12 * 5 + 9 = 69 and so 440 Hz; C4 is 60, nine semitones lower, about
// 261.6 Hz.
float NoteFrequency(std::string_view note) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return -1.0f;
  int semitone = kSemitones[note[0] - 'A'];
  std::size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    // The semitone may leave 0..11 and still come out right: Cb4 gives 59, the same as B3, and B#4
    // gives 72, the same as C5.
    --semitone;
    ++i;
  }
  bool negative = false;
  // The size is checked again because "C#" has already been used up at this point.
  if (i < note.size() && note[i] == '-') {
    negative = true;
    ++i;
  }
  // Exactly one character must remain and it must be a digit, so "C#" and "C10" both fail. The
  // length test comes first and keeps note[i] within the text.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return -1.0f;
  const int octave = (negative ? -1 : 1) * (note[i] - '0');
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace engine
