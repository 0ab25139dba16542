/*
 * Turns JSON recipes into samples and checks what they sound like. Good recipes go through Make,
 * which loads each one into a library of its own and hands back the clip; Peak and ZeroCrossings
 * then measure loudness and pitch, so no stored sample data is needed. Bad recipes go straight to
 * Load, where the error text and the library's count are checked. Tables of rows drive the length
 * checks and the refusals.
 */
#include "engine/audio/sound_recipe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip_library.h"

namespace engine {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// GoogleTest wants case names that are unique in a suite and free of spaces, so the name field of
// each row must be too.
template <class Row>
std::string RowName(const testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

// The library dies on return and the shared pointer keeps the clip alive. Load errors are reported
// with EXPECT, since ASSERT cannot be used in a function that returns a value; a caller has to
// test the result for null before reading samples.
std::shared_ptr<const AudioClip> Make(const json& recipe) {
  AudioClipLibrary library;
  const std::vector<std::string> errors = library.Load({{"clips", {recipe}}}, "sounds.json");
  EXPECT_THAT(errors, IsEmpty());
  return library.Find(recipe.at("name").get<std::string>());
}

// Covers [from, to), with the end cut back to the clip's. An empty range gives 0, the same as
// silence. Work is in int because int16_t cannot hold 32768.
int Peak(const std::vector<int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  return peak;
}

// Unlike Peak, this does not limit the range, so to must not exceed the sample count. Zero counts
// as positive: 5, 0, -3 is one crossing, not two.
int ZeroCrossings(const std::vector<int16_t>& samples, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

struct LengthRow {
  const char* name;
  const char* recipe;  // JSON
  float seconds;
  bool music;
};

class RecipeLengthTest : public testing::TestWithParam<LengthRow> {};

// The sample count must match exactly; LengthSeconds gets a tolerance because a clip holds whole
// samples. A peak of 3000 is about a tenth of full scale.
TEST_P(RecipeLengthTest, SynthesisLastsUntilTheLastLayerOrTrackEndsAndIsAudible) {
  const LengthRow& row = GetParam();
  const auto clip = Make(json::parse(row.recipe));
  ASSERT_NE(clip, nullptr) << row.name;
  EXPECT_EQ(clip->samples.size(),
            static_cast<std::size_t>(std::lround(row.seconds * AudioClip::kSampleRate)))
      << row.name;
  EXPECT_NEAR(clip->LengthSeconds(), row.seconds, 1e-4f) << row.name;
  EXPECT_GT(Peak(clip->samples), 3000) << row.name << ": silent";
  EXPECT_EQ(clip->music, row.music) << row.name;
}

// In late_filtered_noise the noise ends last, at 0.1 + 0.2 = 0.3 s. An envelope's release lies
// inside the layer's duration and adds nothing to it. At 120 bpm a beat is 0.5 s, so the first
// track's 1 + 1 + 2 beats make 2 s and outlast the second track's 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecipeLengthTest,
    testing::Values(LengthRow{"sine", R"({ "name": "Blip",
          "layers": [ { "wave": "sine", "freq_hz": 880, "duration_s": 0.25 } ] })",
                              0.25f, false},
                    LengthRow{"late_filtered_noise", R"({ "name": "Hit", "layers": [
          { "wave": "noise", "start_s": 0.1, "duration_s": 0.2, "lowpass_hz": 2500 },
          { "wave": "square", "freq_hz": 110, "duration_s": 0.05 } ] })",
                              0.3f, false},
                    LengthRow{"sweep_with_envelope", R"({ "name": "Whoosh", "layers": [
          { "wave": "saw", "freq_hz": 200, "freq_end_hz": 800, "duration_s": 0.4,
            "envelope": { "attack_s": 0.05, "decay_s": 0.1, "sustain": 0.5, "release_s": 0.1 } } ] })",
                              0.4f, false},
                    LengthRow{"music_two_tracks",
                              R"({ "name": "Theme", "music": { "tempo_bpm": 120, "tracks": [
          { "wave": "square", "volume": 0.4, "notes": [ { "note": "C4", "beats": 1 },
            { "note": "rest", "beats": 1 }, { "freq_hz": 392, "beats": 2 } ] },
          { "wave": "triangle", "notes": [ { "note": "C3", "beats": 3 } ] } ] } })",
                              2.0f, true}),
    RowName<LengthRow>);

TEST(SoundRecipeTest, ToneSoundsAtItsFrequencyAndSweepsUpward) {
  const auto steady =
      Make({{"name", "A"}, {"layers", {{{"wave", "sine"}, {"freq_hz", 441}, {"duration_s", 1}}}}});
  ASSERT_NE(steady, nullptr);
  // Two zero crossings per cycle.
  EXPECT_NEAR(ZeroCrossings(steady->samples, 0, steady->samples.size()), 882, 3);

  const auto sweep =
      Make({{"name", "Up"},
            {"layers",
             {{{"wave", "square"}, {"freq_hz", 100}, {"freq_end_hz", 300}, {"duration_s", 1}}}}});
  ASSERT_NE(sweep, nullptr);
  // Each half lasts 0.5 s with two crossings per cycle, so the count equals the mean frequency.
  // This holds for a straight-line sweep; one rising by a constant ratio would give about 133 and
  // 231.
  const std::size_t half = sweep->samples.size() / 2;
  // Mean frequency over each half: 150 Hz, then 250 Hz.
  EXPECT_NEAR(ZeroCrossings(sweep->samples, 0, half), 150, 4);
  EXPECT_NEAR(ZeroCrossings(sweep->samples, half, sweep->samples.size()), 250, 4);
}

// At 60 bpm half a beat is 0.5 s, so the rest is the second half, and it must be 0 from its first
// sample. Each Make has its own library, so equal samples show that the noise does not carry on
// from an earlier synthesis.
TEST(SoundRecipeTest, RestsAreSilentAndNoiseIsTheSameEveryTime) {
  const json recipe = {
      {"name", "Beat"},
      {"music",
       {{"tempo_bpm", 60},
        {"tracks",
         {{{"wave", "noise"},
           {"notes", {{{"note", "C4"}, {"beats", 0.5}}, {{"note", "rest"}, {"beats", 0.5}}}}}}}}}};
  const auto a = Make(recipe);
  const auto b = Make(recipe);
  ASSERT_NE(a, nullptr);
  const std::size_t half = a->samples.size() / 2;
  EXPECT_GT(Peak(a->samples, 0, half), 3000);
  EXPECT_EQ(Peak(a->samples, half), 0);
  EXPECT_EQ(a->samples, b->samples);
}

TEST(SoundRecipeTest, LowpassTakesTheHighsOutOfNoise) {
  // Both sums grow with the square of the volume, so the ratio ignores loudness. A constant signal
  // gives 0, one flipping between +a and -a about 4. Silence gives NaN, which fails the comparison
  // below.
  auto roughness = [](const AudioClip& clip) {  // energy of sample-to-sample change over energy
    double change = 0.0;
    double energy = 0.0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
      const double d = clip.samples[i] - clip.samples[i - 1];
      change += d * d;
      energy += static_cast<double>(clip.samples[i]) * clip.samples[i];
    }
    return change / energy;
  };
  const auto raw = Make({{"name", "Raw"}, {"layers", {{{"wave", "noise"}, {"duration_s", 0.5}}}}});
  const auto dull =
      Make({{"name", "Dull"},
            {"layers", {{{"wave", "noise"}, {"duration_s", 0.5}, {"lowpass_hz", 500}}}}});
  ASSERT_TRUE(raw && dull);
  EXPECT_LT(roughness(*dull), roughness(*raw) / 5.0);
}

// A semitone is a factor of 2^(1/12): C4 is nine below A4, 440 * 2^(-9/12) = 261.63. Octaves may
// be negative: A-1 is 440 / 32 = 13.75.
TEST(SoundRecipeTest, NoteNamesGiveEqualTemperedFrequencies) {
  EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.0f);
  EXPECT_NEAR(NoteFrequency("C4"), 261.63f, 0.01f);
  EXPECT_NEAR(NoteFrequency("F#3"), 185.00f, 0.01f);
  EXPECT_NEAR(NoteFrequency("Bb2"), 116.54f, 0.01f);
  EXPECT_NEAR(NoteFrequency("A-1"), 13.75f, 0.01f);
  // A negative result means no such note. "rest" gets one too, although recipes accept it, so
  // rests have to be told apart from bad names elsewhere.
  for (const char* bad : {"H4", "C", "C#", "c4", "C44", "rest"}) {
    EXPECT_LT(NoteFrequency(bad), 0.0f) << bad;
  }
}

struct BadRow {
  const char* name;
  const char* clips;  // JSON: the file's "clips" list
  const char* path;   // JSON path the first error names
  const char* what;
};

class BadRecipeTest : public testing::TestWithParam<BadRow> {};

// One fault may bring further errors, so only the first is compared. The ": " after the path keeps
// a deeper path from matching its parent. In the row "twice" the first clip is good by itself and
// must still not be added.
TEST_P(BadRecipeTest, IsRefusedWithFileAndJsonPath) {
  const BadRow& row = GetParam();
  AudioClipLibrary library;
  const std::vector<std::string> errors =
      library.Load({{"clips", json::parse(row.clips)}}, "sounds.json");
  ASSERT_FALSE(errors.empty()) << row.name;
  EXPECT_THAT(errors.front(), StartsWith(std::string("sounds.json: ") + row.path + ": "))
      << row.name;
  EXPECT_THAT(errors.front(), HasSubstr(row.what)) << row.name;
  EXPECT_EQ(library.Count(), 0u) << row.name << ": nothing of a bad file is added";
}

// The fields of a valid tone, without braces, so a row adds only what it gets wrong. The compiler
// joins the neighbouring string literals into one.
#define TONE R"("wave": "sine", "freq_hz": 440, "duration_s": 0.1)"

// A missing key is reported at the path it would have had. A clash between two keys belongs to
// neither, so it is reported at the object holding both.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadRecipeTest,
    testing::Values(
        BadRow{"wave", R"([{ "name": "X", "layers": [{ "wave": "sqare", "duration_s": 1 }] }])",
               "/clips/0/layers/0/wave", "\"sqare\""},
        BadRow{"no_duration",
               R"([{ "name": "X", "layers": [{ "wave": "sine", "freq_hz": 440 }] }])",
               "/clips/0/layers/0/duration_s", "missing"},
        BadRow{"tone_without_freq",
               R"([{ "name": "X", "layers": [{ "wave": "saw", "duration_s": 1 }] }])",
               "/clips/0/layers/0/freq_hz", "missing"},
        BadRow{
            "freq_above_nyquist",
            R"([{ "name": "X", "layers": [{ "wave": "sine", "freq_hz": 20000, "duration_s": 1 }] }])",
            "/clips/0/layers/0/freq_hz", "from 1 to 11025"},
        BadRow{"volume", R"([{ "name": "X", "layers": [{ )" TONE R"(, "volume": 2 }] }])",
               "/clips/0/layers/0/volume", "from 0 to 1"},
        BadRow{"envelope_key",
               R"([{ "name": "X", "layers": [{ )" TONE R"(, "envelope": { "attack": 0.1 } }] }])",
               "/clips/0/layers/0/envelope/attack", "unknown key"},
        BadRow{"sustain",
               R"([{ "name": "X", "layers": [{ )" TONE R"(, "envelope": { "sustain": 1.5 } }] }])",
               "/clips/0/layers/0/envelope/sustain", "from 0 to 1"},
        BadRow{"clip_key", R"([{ "name": "X", "pitch": 2, "layers": [{ )" TONE R"( }] }])",
               "/clips/0/pitch", "unknown key"},
        BadRow{"empty", R"([{ "name": "X" }])", "/clips/0", "\"layers\""},
        BadRow{"twice",
               R"([{ "name": "X", "layers": [{ )" TONE R"( }] }, { "name": "X", "layers": [{ )" TONE
               R"( }] }])",
               "/clips/1/name", "declared twice"},
        BadRow{
            "no_tempo",
            R"([{ "name": "X", "music": { "tracks": [{ "wave": "sine", "notes": [{ "note": "C4", "beats": 1 }] }] } }])",
            "/clips/0/music/tempo_bpm", "missing"},
        BadRow{
            "note_name",
            R"([{ "name": "X", "music": { "tempo_bpm": 90, "tracks": [{ "wave": "sine", "notes": [{ "note": "H2", "beats": 1 }] }] } }])",
            "/clips/0/music/tracks/0/notes/0/note", "\"H2\""},
        BadRow{
            "note_and_freq",
            R"([{ "name": "X", "music": { "tempo_bpm": 90, "tracks": [{ "wave": "sine", "notes": [{ "note": "C4", "freq_hz": 262, "beats": 1 }] }] } }])",
            "/clips/0/music/tracks/0/notes/0", "either"},
        BadRow{
            "beats",
            R"([{ "name": "X", "music": { "tempo_bpm": 90, "tracks": [{ "wave": "sine", "notes": [{ "note": "C4", "beats": 0 }] }] } }])",
            "/clips/0/music/tracks/0/notes/0/beats", "from 0.001"},
        BadRow{
            "pattern_step",
            R"([{ "name": "X", "music": { "tempo_bpm": 90, "tracks": [{ "wave": "sine", "pattern": "C4 Q9" }] } }])",
            "/clips/0/music/tracks/0/pattern", "\"Q9\""},
        BadRow{
            "pattern_hold_first",
            R"([{ "name": "X", "music": { "tempo_bpm": 90, "tracks": [{ "wave": "sine", "pattern": "- C4" }] } }])",
            "/clips/0/music/tracks/0/pattern", "\"-\""},
        BadRow{
            "pattern_and_notes",
            R"([{ "name": "X", "music": { "tempo_bpm": 90, "tracks": [{ "wave": "sine", "pattern": "C4", "notes": [{ "note": "C4", "beats": 1 }] }] } }])",
            "/clips/0/music/tracks/0", "either"}),
    RowName<BadRow>);

// A pattern is steps of step_beats, repeated: a held note sounds through its "-" steps, a rest is
// silent; a drum voice's pitch slides down by its sweep ratio.
TEST(SoundRecipeTest, PatternsHoldRestAndRepeat) {
  // 120 bpm, half-beat steps of 0.25 s: C4 held for 0.5 s, 0.25 s of rest, a hit; twice.
  const auto clip = Make(json::parse(R"({ "name": "P", "music": { "tempo_bpm": 120, "tracks": [
      { "wave": "square", "volume": 0.5, "repeat": 2, "pattern": "C4 - | . x" } ] } })"));
  // Four steps of 0.25 s make a pass of 1 s; the bar sign takes no time.
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->LengthSeconds(), 2.0f, 1e-3f);
  const std::size_t quarter = AudioClip::kSampleRate / 4;
  EXPECT_GT(Peak(clip->samples, quarter / 2, quarter * 2 - quarter / 4), 3000) << "held";
  // Counting from 0, the rest is step 2, from 0.5 to 0.75 s. Step 5, checked next, is the "-" of
  // the second pass.
  EXPECT_EQ(Peak(clip->samples, 2 * quarter + 200, 3 * quarter - 200), 0) << "rest";
  EXPECT_GT(Peak(clip->samples, 5 * quarter, 6 * quarter), 3000) << "repeated";
}

TEST(SoundRecipeTest, ALoudStackIsScaledUnderTheHeadroomInsteadOfClipping) {
  const auto clip = Make(json::parse(R"({ "name": "Loud", "layers": [
      { "wave": "square", "freq_hz": 220, "duration_s": 0.2, "volume": 1 },
      { "wave": "square", "freq_hz": 220, "duration_s": 0.2, "volume": 1 },
      { "wave": "saw", "freq_hz": 330, "duration_s": 0.2, "volume": 1 } ] })"));
  ASSERT_NE(clip, nullptr);
  const int peak = Peak(clip->samples);
  // The two equal squares alone add up to twice one of them. The 1 allows for rounding; the lower
  // bound checks that the clip is not scaled down further than needed.
  EXPECT_LE(peak, static_cast<int>(engine::kHeadroom * 32767.0f) + 1);
  EXPECT_GT(peak, static_cast<int>(engine::kHeadroom * 32767.0f) - 200) << "scaled, not cut";
}

TEST(SoundRecipeTest, ASweepRatioSlidesEachNoteDown) {
  const auto clip = Make(json::parse(R"({ "name": "Kick", "music": { "tempo_bpm": 60, "tracks": [
      { "wave": "sine", "sweep_ratio": 0.25, "pattern": "A4", "step_beats": 1 } ] } })"));
  ASSERT_NE(clip, nullptr);
  const std::size_t tenth = AudioClip::kSampleRate / 10;
  // The pitch slides from 440 Hz towards 440 * 0.25 = 110 Hz in 1 s. On a straight slide the first
  // tenth has about 85 crossings and the ninth about 32.
  EXPECT_GT(ZeroCrossings(clip->samples, 0, tenth),
            2 * ZeroCrossings(clip->samples, 8 * tenth, 9 * tenth));
}

#undef TONE

// Failures come back as text. at(0) throws on an empty list, so a load without errors fails the
// test.
TEST(SoundRecipeTest, FileErrorsNameTheFile) {
  AudioClipLibrary library;
  EXPECT_THAT(library.LoadFile("/nonexistent/sounds.json").at(0),
              HasSubstr("/nonexistent/sounds.json: cannot open"));
  EXPECT_THAT(library.Load({{"sounds", json::array()}}, "sounds.json").at(0),
              StartsWith("sounds.json: /sounds: unknown key"));
}

}  // namespace
}  // namespace engine
