/*
 * Checks when audio sources start, restart and stop, how many voices they hold, and how time scale
 * and pausing affect them. The fixture adds an AudioSystem and loads three short clips; the tests
 * then step frames of 0.05 s and compare the source's state with the system's voice count and its
 * log of started clips. Where a device is open, its own count of playing sounds must match too. A
 * separate test covers a device that fails to open.
 */
#include "engine/audio/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/core/object_template.h"
#include "engine/platform/log.h"
#include "support/world_fixture.h"

namespace test {
namespace {

using engine::AudioSource;
using engine::AudioSystem;
using engine::StartedClip;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Every case runs twice: with no device (a headless run) and with OpenAL Soft's null device,
// which really mixes but plays nowhere. The playing state must agree in both.
enum class Device { None, Null };

// The system is added in SetUp rather than in a member initializer, because the driver must be
// chosen through the environment first.
class AudioSourceTest : public WorldTest, public testing::WithParamInterface<Device> {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearCapture();
    // Must come before the AudioSystem is created, since OpenAL Soft reads the variable when it
    // loads its drivers. It stays set for the rest of the process.
    if (GetParam() == Device::Null) setenv("ALSOFT_DRIVERS", "null", 1);
    audio = &world.AddSystem<AudioSystem>(GetParam() == Device::Null);
    if (GetParam() == Device::Null) {
      ASSERT_TRUE(audio->HasDevice()) << "the null device should always open";
    }
    // The tests count frames against these lengths. Theme is 2 beats at 120 beats per minute, 2 *
    // 60 / 120 = 1 s; Blip lasts 10 frames and Click one.
    const std::vector<std::string> errors = audio->Clips().Load(
        {{"clips",
          {{{"name", "Blip"},  // exactly 0.5 s
            {"layers", {{{"wave", "sine"}, {"freq_hz", 660}, {"duration_s", 0.5}}}}},
           {{"name", "Click"},
            {"layers", {{{"wave", "square"}, {"freq_hz", 1000}, {"duration_s", 0.05}}}}},
           {{"name", "Theme"},
            {"music",
             {{"tempo_bpm", 120},
              {"tracks",
               {{{"wave", "triangle"}, {"notes", {{{"note", "E4"}, {"beats", 2}}}}}}}}}}}}},
        "sounds.json");
    ASSERT_THAT(errors, IsEmpty());
  }
  void TearDown() override { engine::Log::SetQuiet(false); }

  // The fields are set after AddComponent, so adding the component starts no sound here and the
  // log of started clips holds just what the test itself plays.
  AudioSource& Source(const std::string& clip, bool loop = false, float pitch = 1.0f) {
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    source.pitch = pitch;
    return source;
  }

  // Checks the device agrees with the kept state (nothing to check without one).
  void ExpectDevicePlaying(std::size_t count) {
    if (audio->HasDevice()) {
      EXPECT_EQ(audio->DevicePlayingCount(), count);
    }
  }

  // Owned by the world; set in SetUp.
  AudioSystem* audio = nullptr;
};

// At pitch 1 the clip takes 10 frames: still playing after 9 (0.45 s), over at the 10th. At pitch
// 2 it takes 5. The voice must be released as well, or the second round would count two.
TEST_P(AudioSourceTest, NonLoopingClipPlaysForItsLengthOverPitch) {
  for (float pitch : {1.0f, 2.0f}) {
    AudioSource& source = Source("Blip", false, pitch);
    source.Play();
    const int frames = static_cast<int>(10 / pitch);  // 0.5 s / pitch in frames of 0.05 s
    Steps(frames - 1, 0.05f);
    EXPECT_TRUE(source.IsPlaying()) << "pitch " << pitch;
    ExpectDevicePlaying(1);
    Step(0.05f);
    EXPECT_FALSE(source.IsPlaying()) << "pitch " << pitch;
    ExpectDevicePlaying(0);
    EXPECT_EQ(audio->VoiceCount(), 0u);
  }
}

TEST_P(AudioSourceTest, LoopingClipKeepsPlayingAndWraps) {
  AudioSource& source = Source("Blip", true);
  source.Play();
  Steps(45, 0.05f);  // 2.25 s: four and a half loops
  EXPECT_TRUE(source.IsPlaying());
  // 2.25 s into a 0.5 s loop is four full loops and 0.25 s. The tolerance is wider here because 45
  // added frames gather rounding error.
  EXPECT_NEAR(source.PlaybackSeconds(), 0.25f, 1e-3f);
  ExpectDevicePlaying(1);
}

TEST_P(AudioSourceTest, PlayRestartsFromTheStartAndStopStopsEverything) {
  AudioSource& source = Source("Blip");
  source.Play();
  Steps(6, 0.05f);
  EXPECT_NEAR(source.PlaybackSeconds(), 0.3f, 1e-4f);
  source.Play();
  EXPECT_FLOAT_EQ(source.PlaybackSeconds(), 0.0f);
  EXPECT_EQ(audio->VoiceCount(), 1u) << "a restart reuses the voice";
  // Six frames before the restart and nine after make 0.75 s, longer than the clip, so it can
  // still be playing only if Play really went back to the start.
  Steps(9, 0.05f);
  EXPECT_TRUE(source.IsPlaying()) << "0.45 s after the restart";
  source.PlayOneShot("Click", 0.5f);
  EXPECT_EQ(audio->VoiceCount(), 2u);
  // Stop ends the one-shot along with the main clip, though IsPlaying speaks for the main clip
  // alone.
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio->VoiceCount(), 0u);
  ExpectDevicePlaying(0);
  // The log keeps clips that have since ended and counts a restart as a new start. The flag is
  // true for clips built from music, such as Theme, and false for these.
  EXPECT_THAT(audio->StartedClips(),
              ElementsAre(StartedClip{"Blip", false}, StartedClip{"Blip", false},
                          StartedClip{"Click", false}));
}

// One-shots take voices of their own and may overlap on one source. They leave IsPlaying false, so
// code that waits for a source to finish does not wait for them.
TEST_P(AudioSourceTest, OneShotsDoNotCountAsTheSourcePlayingAndEndOnTheirOwn) {
  AudioSource& source = Source("Blip");
  source.PlayOneShot("Click");
  source.PlayOneShot("Theme");
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio->VoiceCount(), 2u);
  Steps(2, 0.05f);  // the 0.05 s click is over, the 1 s theme is not
  EXPECT_EQ(audio->VoiceCount(), 1u);
  EXPECT_THAT(audio->StartedClips(),
              ElementsAre(StartedClip{"Click", false}, StartedClip{"Theme", true}));
}

TEST_P(AudioSourceTest, PlayOnAwakePlaysOnEveryActivationAndDeactivationStops) {
  engine::Object& speaker = world.CreateObject("Radio");
  // Deactivated before the source is added, so that clip and loop are in place when activation
  // starts playback.
  speaker.SetActive(false);
  auto& source = speaker.AddComponent<AudioSource>();
  source.clip = "Theme";
  source.loop = true;
  EXPECT_FALSE(source.IsPlaying());
  speaker.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  Steps(3, 0.05f);
  speaker.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  ExpectDevicePlaying(0);
  speaker.SetActive(true);
  // Reactivation starts the clip again from the beginning; it does not resume at the 0.15 s
  // reached before.
  EXPECT_FLOAT_EQ(source.PlaybackSeconds(), 0.0f);
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  // Two activations, two starts: disabling the component stops the sound without logging anything.
  EXPECT_EQ(audio->StartedClips().size(), 2u);
  world.DestroyNow(speaker);
  EXPECT_EQ(audio->VoiceCount(), 0u);
}

TEST_P(AudioSourceTest, TimeScaleZeroDoesNotHoldSoundsButPausingDoes) {
  AudioSource& source = Source("Blip");
  source.Play();
  // The scale stays 0 for the rest of the test, so the second clip also has to end on real time.
  world.GetTime().SetTimeScale(0.0f);
  Steps(10, 0.05f);
  EXPECT_FALSE(source.IsPlaying()) << "sounds run on real time";

  source.Play();
  audio->SetPaused(true);
  // 20 frames are 1 s, twice the clip's length, yet the position must not move while paused.
  Steps(20, 0.05f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(source.PlaybackSeconds(), 0.0f);
  audio->SetPaused(false);
  // No Step has run since the pause was lifted, so the device must resume within SetPaused itself.
  ExpectDevicePlaying(1);
  Steps(10, 0.05f);
  EXPECT_FALSE(source.IsPlaying());
}

// The name is misspelled on purpose. A second Play of the same unknown clip must not warn again.
TEST_P(AudioSourceTest, UnknownClipWarnsOnceAndPlaysNothing) {
  AudioSource& source = Source("Blp");
  source.Play();
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  const std::vector<std::string> warnings = engine::Log::CapturedWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("\"Blp\""));
  EXPECT_THAT(audio->StartedClips(), IsEmpty());
}

TEST_P(AudioSourceTest, SourcesAndListenersBuiltFromTemplateDataPlay) {
  engine::RegisterAudioTypes(world.Types());
  std::vector<std::string> errors;
  const auto car = engine::ParseObjectTemplate(
      {{"name", "Car"},
       {"components",
        {{{"type", "AudioSource"}, {"clip", "Blip"}, {"loop", true}, {"spatialBlend", 1}},
         {{"type", "AudioListener"}}}}},
      "car.json", "/templates/0", world.Types(), world.Layers(), errors);
  ASSERT_TRUE(car.has_value()) << errors.front();
  // Playback starts inside Instantiate, before any frame, so the template's fields must be set
  // before the source wakes. The 30 frames below are 1.5 s, three lengths of the clip, and show
  // that loop was read too.
  engine::Object& object = world.Instantiate(*car, {10, 0, 0}, engine::kIdentity);
  auto* source = object.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsPlaying()) << "playOnAwake is on unless data says otherwise";
  Steps(30, 0.05f);
  EXPECT_TRUE(source->IsPlaying());
  ExpectDevicePlaying(1);
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, testing::Values(Device::None, Device::Null),
                         [](const testing::TestParamInfo<Device>& row) {
                           // Names the cases no_device and null_device instead of by index.
                           // GoogleTest allows only letters, digits and underscores here.
                           return std::string(row.param == Device::None ? "no_device"
                                                                        : "null_device");
                         });

// A fresh process, so OpenAL reads the driver list anew: no usable driver means no device, one
// information line and no error.
TEST(AudioDeviceTest, FailingToOpenTheDeviceRunsSilent) {
  // The threadsafe style runs the test binary again for the child instead of just forking, so
  // nothing OpenAL loaded in earlier tests is inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report back only through its exit code, so the three checks are folded into one:
  // 0 if all hold, 1 otherwise. Its environment change ends with it and does not reach the other
  // tests.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        engine::Log::SetQuiet(true);
        AudioSystem audio(true);
        const bool silent = !audio.HasDevice() && engine::Log::CapturedWarnings().empty() &&
                            engine::Log::Captured().size() == 1;
        std::exit(silent ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace test
