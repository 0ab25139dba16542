/*
 * Checks that a list of sound entries becomes a set of audio sources, and that the sound and music
 * switches in the settings store decide whether a call by name starts anything. The fixture gives
 * the world an audio system with clips built from recipes, and `CreateManager` fills the entry
 * list before the manager comes to life. A test then calls the manager and reads three traces: the
 * clips the audio system started, whether an entry's source still plays, and the warnings logged.
 * The switch cases run from a table, one row per case. The remaining tests cover duplicate names,
 * restarts and the life of the sources.
 */
#include "game/ui/audio_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio_system.h"
#include "game/core/settings_keys.h"
#include "game/core/sound_name_manager.h"
#include "game/game_world.h"

namespace gametest {
namespace {

using game::AudioManager;
using game::SettingsKeys;
using game::SoundInfo;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Volume 0.5 and pitch 1.25 are fixed here because the creation test looks for exactly these
// values in the source; changing them means changing that test too.
SoundInfo Entry(const std::string& name, const std::string& clip, bool loop = false,
                bool playOnAwake = false) {
  SoundInfo info;
  info.Name = name;
  info.clip = clip;
  info.volume = 0.5f;
  info.pitch = 1.25f;
  info.isLoop = loop;
  info.isPlayOnAwake = playOnAwake;
  return info;
}

// A world with the audio system (no device) and four short clips.
class AudioManagerTest : public GameWorld {
 protected:
  // The world belongs to the base class, so it exists before this initialiser runs and the
  // reference can be bound here.
  AudioManagerTest() : audio(world.AddSystem<engine::AudioSystem>(false)) {
    // The recipes differ in name and length alone. "Theme" lasts 2 s so that it is still playing
    // after the steps some tests take.
    const auto recipe = [](const char* name, float seconds) {
      return nlohmann::json{
          {"name", name},
          {"layers", {{{"wave", "sine"}, {"freq_hz", 440}, {"duration_s", seconds}}}}};
    };
    const std::vector<std::string> errors =
        audio.Clips().Load({{"clips",
                             {recipe("Hit", 0.1f), recipe("Theme", 2.0f), recipe("First", 0.5f),
                              recipe("Second", 0.5f)}}},
                           "test recipes");
    // A constructor cannot use the ASSERT macros, which return from the function, so a bad recipe
    // is reported here and the test body still runs.
    EXPECT_THAT(errors, IsEmpty());
  }

  // The object is inactive while the component is added and its list filled, and activation then
  // creates the sources from that list. With an active object the manager would be created while
  // `sounds` is still empty. The returned reference belongs to the world and ends with the object.
  AudioManager& CreateManager(std::vector<SoundInfo> sounds) {
    engine::Object& object = world.CreateObject("Audio");
    object.SetActive(false);
    auto& manager = object.AddComponent<AudioManager>();
    manager.sounds = std::move(sounds);
    object.SetActive(true);
    return manager;
  }

  // Clip names in the order they started, since creation or the last `ClearStartedClips`. A clip
  // started twice is listed twice, which is how the tests see a restart.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (const engine::StartedClip& clip : audio.StartedClips())
      names.push_back(clip.name);
    return names;
  }

  engine::AudioSystem& audio;
};

// The sources are expected in entry order, so index i of the component list pairs with
// `sounds[i]`. Of the two entries only "GamePlay" asks to play on activation, so "Theme" is the
// single clip started before any call.
TEST_F(AudioManagerTest, CreationGivesEveryEntryItsOwnSourceSetFromTheEntry) {
  AudioManager& manager =
      CreateManager({Entry("GamePlay", "Theme", true, true), Entry("Punch", "Hit")});
  const std::vector<engine::AudioSource*> sources =
      manager.GetObject().GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(manager.sounds[0].source.Get(), sources[0]);
  EXPECT_EQ(manager.sounds[1].source.Get(), sources[1]);
  EXPECT_EQ(sources[0]->clip, "Theme");
  EXPECT_TRUE(sources[0]->loop);
  EXPECT_FLOAT_EQ(sources[1]->volume, 0.5f);
  EXPECT_FLOAT_EQ(sources[1]->pitch, 1.25f);
  EXPECT_TRUE(sources[0]->IsPlaying()) << "play on activation";
  EXPECT_FALSE(sources[1]->IsPlaying());
  EXPECT_THAT(Started(), ElementsAre("Theme"));
}

enum class Call { Play, PlayBG, Stop };

// An empty optional leaves the key out of the store, which is a different case from storing
// "False": an absent switch lets the sound through.
struct GateRow {
  const char* name;
  std::optional<const char*> soundSwitch;
  std::optional<const char*> musicSwitch;
  Call call;
  const char* soundName;
  std::vector<std::string> started;  // clips the call started
  bool hitPlaysAfter;                // the "Punch" entry's source, which plays before a Stop
  const char* warning;               // the one warning's start, or null for none
};

class AudioGateTest : public AudioManagerTest, public ::testing::WithParamInterface<GateRow> {};

TEST_P(AudioGateTest, SwitchesGateEffectsAndMusicAndUnknownNamesWarn) {
  const GateRow& row = GetParam();
  // "Punch" has to stay the first entry, because the steps below read `sounds[0]` as its source.
  AudioManager& manager = CreateManager({Entry("Punch", "Hit"), Entry("GamePlay", "Theme", true)});
  // A Stop row needs something to stop. The source is started directly, past the manager, and the
  // list is then cleared so that `started` holds just what the tested call began.
  if (row.call == Call::Stop) manager.sounds[0].source->Play();
  audio.ClearStartedClips();
  if (row.soundSwitch) store.SetString(SettingsKeys::SOUND_VOL, *row.soundSwitch);
  if (row.musicSwitch) store.SetString(SettingsKeys::MUSIC_VOL, *row.musicSwitch);

  switch (row.call) {
    case Call::Play:
      manager.Play(row.soundName);
      break;
    case Call::PlayBG:
      manager.PlayBG(row.soundName);
      break;
    case Call::Stop:
      manager.Stop(row.soundName);
      break;
  }

  // The whole list is compared, so an extra clip fails the row as surely as a missing one.
  EXPECT_EQ(Started(), row.started);
  EXPECT_EQ(manager.sounds[0].source->IsPlaying(), row.hitPlaysAfter);
  if (row.warning == nullptr) {
    EXPECT_THAT(Warnings(), IsEmpty());
  } else {
    // One matcher inside `ElementsAre` also demands exactly one warning.
    EXPECT_THAT(Warnings(), ElementsAre(StartsWith(row.warning)));
  }
}

// Two rows with the unknown name "Kick" and the sound switch off show the difference between the
// calls: Play stays silent, since the switch ends it before a missing name is reported, while Stop
// ignores the switch and warns. The "false" row shows that the case of the stored text does not
// matter, though the case of a sound's name does.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioGateTest,
    ::testing::Values(
        GateRow{"PlayWithSwitchesAbsent", {}, {}, Call::Play, "Punch", {"Hit"}, true, nullptr},
        GateRow{"PlayWithSoundOff", "False", {}, Call::Play, "Punch", {}, false, nullptr},
        GateRow{"PlayUnknownWithSoundOffWarnsNothing",
                "False",
                {},
                Call::Play,
                "Kick",
                {},
                false,
                nullptr},
        GateRow{"PlayIgnoresTheMusicSwitch",
                "True",
                "False",
                Call::Play,
                "Punch",
                {"Hit"},
                true,
                nullptr},
        GateRow{
            "StopIgnoresTheSoundSwitch", "False", "False", Call::Stop, "Punch", {}, false, nullptr},
        GateRow{
            "PlayBGWithMusicAbsent", {}, {}, Call::PlayBG, "GamePlay", {"Theme"}, false, nullptr},
        GateRow{"PlayBGWithMusicOffInLowerCase",
                {},
                "false",
                Call::PlayBG,
                "GamePlay",
                {},
                false,
                nullptr},
        GateRow{"PlayBGIgnoresTheSoundSwitch",
                "False",
                {},
                Call::PlayBG,
                "GamePlay",
                {"Theme"},
                false,
                nullptr},
        GateRow{"PlayUnknown", {}, {}, Call::Play, "Kick", {}, false, "Sound not found..."},
        GateRow{"NamesAreCaseSensitive",
                {},
                {},
                Call::PlayBG,
                "Gameplay",
                {},
                false,
                "Music not found..."},
        GateRow{"StopUnknown", "False", {}, Call::Stop, "Kick", {}, true, "Sound not found..."}),
    RowName{});

// Play, PlayBG and Stop all settle on the first match, so "First" starts twice. The second source
// is started by hand, which leaves Stop as the one call that could have silenced it.
TEST_F(AudioManagerTest, OnlyTheFirstOfTwoEntriesWithTheSameNameIsEverUsed) {
  AudioManager& manager = CreateManager({Entry("Click", "First"), Entry("Click", "Second")});
  manager.Play("Click");
  manager.PlayBG("Click");
  EXPECT_THAT(Started(), ElementsAre("First", "First"));
  manager.sounds[1].source->Play();
  manager.Stop("Click");
  EXPECT_FALSE(manager.sounds[0].source->IsPlaying());
  EXPECT_TRUE(manager.sounds[1].source->IsPlaying()) << "the second entry is never stopped";
}

// No step runs between the second PlayBG and the reading after it, so a drop from over 0.4 s to
// under 0.05 s comes from the restart and not from the loop wrapping round.
TEST_F(AudioManagerTest, PlayingMusicThatIsPlayingStartsItAgainFromTheBeginning) {
  AudioManager& manager =
      CreateManager({Entry(game::SoundNameManager::GamePlaySound, "Theme", true)});
  manager.PlayBG("GamePlay");
  Steps(25);
  engine::AudioSource& source = *manager.sounds[0].source;
  EXPECT_GT(source.PlaybackSeconds(), 0.4f);
  manager.PlayBG("GamePlay");
  EXPECT_LT(source.PlaybackSeconds(), 0.05f);
  EXPECT_TRUE(source.IsPlaying());
}

// The switch is read when Play is called, not while a clip runs: the second Play adds nothing to
// the list, and the 2-second clip from the first goes on.
TEST_F(AudioManagerTest, TurningTheSoundSwitchOffDoesNotStopWhatPlays) {
  AudioManager& manager = CreateManager({Entry("Punch", "Theme")});
  manager.Play("Punch");
  store.SetString(SettingsKeys::SOUND_VOL, game::SwitchText(false));
  manager.Play("Punch");
  EXPECT_TRUE(manager.sounds[0].source->IsPlaying());
  EXPECT_THAT(Started(), ElementsAre("Theme"));
}

// The handle is copied out first because the manager dies with its object. Once the step has
// carried out the destruction, the handle tests false, where a plain pointer would dangle.
TEST_F(AudioManagerTest, TheSourcesGoWithTheObject) {
  AudioManager& manager = CreateManager({Entry("Punch", "Hit")});
  const engine::Handle<engine::AudioSource> source = manager.sounds[0].source;
  world.Destroy(manager.GetObject());
  Step();
  EXPECT_FALSE(source);
  EXPECT_EQ(audio.VoiceCount(), 0u);
}

}  // namespace
}  // namespace gametest
