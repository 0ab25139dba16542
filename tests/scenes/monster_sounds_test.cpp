// The monster's strikes and loads in the real gameplay scene are heard: a street bin picked up
// with the HUD's pick button plays "PickItem" as the monster grabs it and "ThrowItem" as it throws,
// and the human's kick landing on an ape plays "Kick".

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/player_type.h"
#include "game/core/tag_manager.h"
#include "game/heroes/player_manager.h"
#include "game/npc/enemy_fsm.h"
#include "scene_world.h"

namespace {

class HeardInPlay : public scenetest::SceneWorld {
 protected:
  engine::UiSystem& Ui() { return *world.GetSystem<engine::UiSystem>(); }
  engine::Transform& Hero() {
    return *world.FindComponent<game::PlayerManager>()->GetCurrentPlayer();
  }
  long Started(const std::string& name) {
    const auto& clips = world.GetSystem<engine::AudioSystem>()->StartedClips();
    return std::count_if(clips.begin(), clips.end(),
                         [&](const auto& clip) { return clip.name == name; });
  }
  // Frames until `name` has started `count` times, at most `seconds`.
  bool Until(const std::string& name, long count, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0) && Started(name) < count; ++frame)
      Frames(1);
    return Started(name) >= count;
  }
  void Begin() {
    Load(1, 1);
    Seconds(11.0);
    ASSERT_TRUE(Ui().ClickByName("OnUnderstandClick"));
    Seconds(0.5);
  }
};

TEST_F(HeardInPlay, TheMonsterPicksUpABinAndThrowsIt) {
  Begin();
  ASSERT_TRUE(Ui().ClickByName("SwitchPlayer:3"));
  Seconds(2.0);
  ASSERT_EQ(game::PlayerManager::currentPlayerType, game::PlayerType::Monster);
  const auto bins = world.FindAllWithTag(game::TagManager::Bin);
  ASSERT_FALSE(bins.empty()) << "the city has street bins";
  const engine::Vec3 bin = bins.front()->GetTransform().Position();
  // The monster walks up to the bin from the street side and faces it.
  engine::Vec3 side{1.0f, 0.0f, 0.0f};
  Hero().SetPositionAndRotation({bin.x - side.x * 1.6f, 0.0f, bin.z}, engine::LookRotation(side));
  Seconds(0.3);
  ASSERT_TRUE(Ui().ClickByName("OnPickItem:true")) << "the pick button shows by the bin";
  EXPECT_TRUE(Until("PickItem", 1, 2.0)) << "the grab is heard";
  Seconds(1.0);
  ASSERT_TRUE(Ui().ClickByName("OnThrowItem:true")) << "the throw button shows with the load";
  EXPECT_TRUE(Until("ThrowItem", 1, 1.0)) << "the throw is heard";
}

TEST_F(HeardInPlay, AKickLandingOnAnApeIsHeard) {
  Begin();
  auto* ape = world.FindComponent<game::EnemyFSM>();
  ASSERT_NE(ape, nullptr);
  const long before = Started("Kick");
  for (int kick = 0; kick < 6 && Started("Kick") == before; ++kick) {
    const engine::Vec3 at = ape->GetTransform().Position();
    Hero().SetPositionAndRotation(at + engine::kForward * 1.2f,
                                  engine::LookRotation(-engine::kForward));
    ASSERT_TRUE(Ui().PressByName("OnKick_Clicked"));
    Until("Kick", before + 1, 0.8);
    Ui().ReleaseByName("OnKick_Clicked");
    Seconds(0.3);
  }
  EXPECT_GT(Started("Kick"), before);
}

}  // namespace
