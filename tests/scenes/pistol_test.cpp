// The human's pistol in the real gameplay scene: the button draws it, the clip fires its bullets
// and puts it back.

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/ui/ui_system.h"
#include "game/heroes/bullet_fire.h"
#include "scene_world.h"

namespace {

using Pistol = scenetest::SceneWorld;

TEST_F(Pistol, TheButtonDrawsThePistolAndFires) {
  Load(1, 2);
  Seconds(11.0);
  auto* ui = world.GetSystem<engine::UiSystem>();
  ASSERT_TRUE(ui->ClickByName("OnUnderstandClick"));
  Seconds(0.5);
  ASSERT_TRUE(ui->ClickByName("OnPistolFire:true"));
  bool drawn = false;
  int bullets = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    const engine::Object* pistol = world.FindByPath("/PlayerRig/NormalHero/HandPistol");
    drawn |= pistol != nullptr && pistol->ActiveInHierarchy();
    bullets = std::max(bullets, static_cast<int>(world.FindComponents<game::BulletFire>().size()));
  }
  const auto* animator =
      world.FindByPath("/PlayerRig/NormalHero")->GetComponent<engine::Animator>();
  EXPECT_TRUE(drawn);
  EXPECT_GT(bullets, 0);
  EXPECT_EQ(animator->GetCurrentStateName(1), "PistolFire");
}

}  // namespace
