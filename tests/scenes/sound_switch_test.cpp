// The sound switch in the real scenes: with "SOUND_VOL" off nothing starts, neither a named effect
// nor the menu's click nor a traffic car's engine loop, and with it on each of them plays.

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/ui/ui_system.h"
#include "game/core/settings_keys.h"
#include "game/ui/audio_manager.h"
#include "scene_world.h"

namespace {

enum class Source { NamedEffect, MenuClick, TrafficEngine };

struct SwitchRow {
  const char* name;
  bool soundOn;
  Source source;
  const char* clip;  // what the source starts
};

class SoundSwitch : public scenetest::SceneWorld,
                    public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(SoundSwitch, NothingStartsWhileTheSwitchIsOff) {
  const SwitchRow& row = GetParam();
  ASSERT_TRUE(problems.empty()) << problems.front();
  store_.SetString(game::SettingsKeys::SOUND_VOL, game::SwitchText(row.soundOn));
  auto* audio = world.GetSystem<engine::AudioSystem>();
  switch (row.source) {
    case Source::NamedEffect:
      Load(1, 1);
      audio->ClearStartedClips();
      world.FindComponent<game::AudioManager>()->Play("Punch");
      break;
    case Source::MenuClick:
      ASSERT_TRUE(world.Scenes().LoadScene(scenes::kMainMenuScene));
      Seconds(0.5);
      audio->ClearStartedClips();
      ASSERT_TRUE(world.GetSystem<engine::UiSystem>()->ClickByName("OnSettingClick"));
      break;
    case Source::TrafficEngine:
      Load(1, 1);  // the cars start a second in
      break;
  }
  Seconds(3.0);
  const auto& started = audio->StartedClips();
  const bool played = std::any_of(started.begin(), started.end(),
                                  [&](const engine::StartedClip& c) { return c.name == row.clip; });
  EXPECT_EQ(played, row.soundOn);
}

INSTANTIATE_TEST_SUITE_P(
    SwitchTimesSource, SoundSwitch,
    ::testing::Values(SwitchRow{"EffectOn", true, Source::NamedEffect, "Punch"},
                      SwitchRow{"EffectOff", false, Source::NamedEffect, "Punch"},
                      SwitchRow{"MenuClickOn", true, Source::MenuClick, "Click"},
                      SwitchRow{"MenuClickOff", false, Source::MenuClick, "Click"},
                      SwitchRow{"TrafficEngineOn", true, Source::TrafficEngine, "CarEngine"},
                      SwitchRow{"TrafficEngineOff", false, Source::TrafficEngine, "CarEngine"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
