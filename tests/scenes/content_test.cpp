// Every data file loads cleanly with every type registered: a typo in a key, a type or a field
// fails here, with its file and JSON path.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "game/core/sound_name_manager.h"
#include "game/ui/audio_manager.h"
#include "scenes/content.h"
#include "scenes/systems.h"

namespace {

TEST(ContentTest, AllDataLoadsWithoutProblems) {
  engine::World world;
  scenes::InstallSystems(world, {.headless = true});
  scenes::RegisterTypes(world);
  scenes::NameLayers(world.Layers());
  const std::vector<std::string> errors = scenes::LoadData(world);
  for (const std::string& e : errors)
    ADD_FAILURE() << e;
  for (const char* name : {"SimpleApe", "BatApe", "Monster", "BatMonster", "Robot"}) {
    EXPECT_NE(world.Templates().Find(name), nullptr) << name;
  }
}

// Every sound the game plays has an entry in the gameplay sound list and a clip that is no beep:
// it lasts longer than a blip.
TEST(ContentTest, EveryGameplaySoundIsARealClip) {
  engine::World world;
  scenes::InstallSystems(world, {.headless = true});
  scenes::RegisterTypes(world);
  scenes::NameLayers(world.Layers());
  ASSERT_TRUE(scenes::LoadData(world).empty());
  const engine::ObjectTemplate* list = world.Templates().Find("GameplayAudio");
  ASSERT_NE(list, nullptr);
  auto* audio = world.Instantiate(*list).GetComponent<game::AudioManager>();
  ASSERT_NE(audio, nullptr);
  using S = game::SoundNameManager;
  for (const char* name :
       {S::ButtonClick, S::CarCrash,   S::PickItem,     S::ThrowItem, S::SuperJump,
        S::FloorHit,    S::JumpAttack, S::PunchAttack,  S::Flying,    S::Kick,
        S::Hammer,      S::PistolShot, S::Blast,        S::EnemyHit,  S::EnemyDie,
        S::PlayerHurt,  S::PlayerDie,  S::Rope,         S::Ambience,  S::LevelComplete,
        S::LevelFailed, "Punch",       S::GamePlaySound}) {
    const auto it = std::find_if(audio->sounds.begin(), audio->sounds.end(),
                                 [&](const auto& s) { return s.Name == name; });
    ASSERT_NE(it, audio->sounds.end()) << name;
    const auto clip = world.GetSystem<engine::AudioSystem>()->Clips().Find(it->clip);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GE(clip->LengthSeconds(), name == std::string(S::ButtonClick) ? 0.04f : 0.15f) << name;
  }
}

}  // namespace
