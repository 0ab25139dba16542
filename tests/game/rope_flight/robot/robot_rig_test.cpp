// The robot in the player rig, reached the way the HUD reaches it: the form button switches to it
// in place, its punch and kick land on an enemy with both hands and both feet, the one fly button
// takes off while held and lets the robot land once let go, flight blocks strikes and switching
// until it lands, its take-off plays its own effect, and its tilting model shows its animation.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/burst_effect.h"
#include "engine/render/figure_renderer.h"
#include "game/core/player_type.h"
#include "game/core/ui_manager.h"
#include "game/rope_flight/robot/robot_scene.h"

namespace {

using game::PlayerManager;
using game::PlayerType;
using game::UiManager;

class RobotRig : public robottest::RobotScene {};

TEST_F(RobotRig, TheFormButtonSwitchesToTheRobotWhoseStrikesHitWithBothHandsAndBothFeet) {
  Ground("Floor");
  StartRig(/*withRobot=*/false);
  engine::Object* human = rig->Find("NormalHero");
  ASSERT_TRUE(human->ActiveSelf());
  const engine::Vec3 stood = human->GetTransform().Position();
  roster->SwitchPlayer(static_cast<int>(PlayerType::FlyingHero));
  Steps(30);
  ASSERT_EQ(PlayerManager::currentPlayerType, PlayerType::FlyingHero);
  EXPECT_TRUE(robotObject->ActiveSelf());
  EXPECT_FALSE(human->ActiveSelf());
  EXPECT_LT(engine::Distance(RobotPosition(), stood), 0.05f) << "in the human's place";

  game::EnemyFSM& enemy = Enemy(RobotPosition() + engine::Vec3{0.0f, 0.9f, 0.95f});
  game::ui::GameplayHud& buttons = Hud();
  Step();
  buttons.OnPunch_Clicked(true);
  Steps(10);
  buttons.OnPunch_Clicked(false);
  Steps(45);
  EXPECT_FLOAT_EQ(RobotAnimator().GetFloat("PunchType"), 2.0f);
  EXPECT_FLOAT_EQ(enemy.fsmSettings.totalHealth, 900.0f) << "a right and a left punch";

  buttons.OnKick_Clicked(true);
  Steps(10);
  buttons.OnKick_Clicked(false);
  Steps(50);
  EXPECT_FLOAT_EQ(RobotAnimator().GetFloat("KickType"), 2.0f);
  EXPECT_FLOAT_EQ(enemy.fsmSettings.totalHealth, 800.0f) << "a right and a left kick";
  for (engine::ObjectRef* limb :
       {&robot->playerUtility.leftHand, &robot->playerUtility.rightHand,
        &robot->playerUtility.leftFoot, &robot->playerUtility.rightFoot}) {
    ASSERT_NE(robot->Limb(*limb), nullptr) << limb->path;
    EXPECT_FALSE(robot->Limb(*limb)->Enabled()) << limb->path << " is live only during a strike";
  }
}

TEST_F(RobotRig, FlightIgnoresStrikesAndSwitchingUntilTheRobotLands) {
  Ground("Floor");
  StartRig();
  game::ui::GameplayHud& buttons = Hud();
  Step();
  PressFly();
  ASSERT_TRUE(UiManager::IsFly);
  buttons.OnPunch_Clicked(true);
  buttons.OnKick_Clicked(true);
  EXPECT_FALSE(RobotAnimator().GetBool("IsPunch"));
  EXPECT_FALSE(RobotAnimator().GetBool("IsKick"));
  roster->SwitchPlayer(static_cast<int>(PlayerType::Normal));
  Steps(30);
  EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::FlyingHero);

  ReleaseFly();
  for (int i = 0; i < 200 && UiManager::IsFly; ++i)
    Step();
  ASSERT_FALSE(UiManager::IsFly);
  roster->SwitchPlayer(static_cast<int>(PlayerType::Normal));
  Steps(30);
  EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::Normal) << "switching works again";
}

TEST_F(RobotRig, HoldingTheFlyButtonTakesOffAndClimbsAndLettingGoSinksAndLands) {
  Ground("Floor");
  StartRig();
  Hud();
  Step();
  const float start = Height();
  const double t0 = world.GetTime().GameTime();
  PressFly();
  EXPECT_TRUE(UiManager::IsFly) << "pressing takes off";
  RunUntil(t0 + 2.0);
  EXPECT_GT(Height() - start, 4.5f) << "held: the boost, then 2.5 units per second";
  const float held = Height();
  RunUntil(t0 + 2.4);
  EXPECT_NEAR(Height() - held, 1.0f, 0.06f) << "still climbing while held";

  ReleaseFly();
  EXPECT_EQ(flight->currentFS, game::FlyingState::FlyingIdle);
  const float top = Height();
  RunUntil(t0 + 2.9);
  EXPECT_NEAR(top - Height(), 2.0f, 0.09f) << "let go: sinks at 4 units per second";
  while (UiManager::IsFly && world.GetTime().GameTime() < t0 + 6.0)
    Step();
  EXPECT_FALSE(UiManager::IsFly) << "landed on the floor";
  EXPECT_FALSE(RobotAnimator().GetBool("IsFlying"));
  EXPECT_LT(Height() - start, 0.41f);
}

TEST_F(RobotRig, TakeOffPlaysTheRobotsOwnBurstWhichRemovesItselfOncePlayedOut) {
  Ground("Floor");
  StartRig();
  EXPECT_EQ(flight->startingEffect, "RobotFlyEffect");
  robot->OnFlyingDown();
  ASSERT_EQ(LiveEffects(), 1);
  engine::Object* effect = nullptr;
  for (engine::Object* o : world.RootObjects()) {
    if (o->Name() == "RobotFlyEffect") effect = o;
  }
  ASSERT_NE(effect, nullptr);
  const auto* burst = effect->GetComponent<engine::BurstEffect>();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->style, engine::BurstStyle::Blast);
  EXPECT_EQ(burst->count, 20);
  EXPECT_TRUE(burst->IsPlaying());
  Steps(10);
  EXPECT_EQ(LiveEffects(), 1) << "plays for its 0.6 s lifetime";
  Steps(25);
  EXPECT_EQ(LiveEffects(), 0) << "gone once played out, before the 2 s removal";
}

// The model is a child of the robot so it can tilt on its own; its figure is posed by the robot's
// own Animator, the one the strikes and the flight drive.
TEST_F(RobotRig, TheTiltingModelShowsTheRobotsAnimation) {
  Ground("Floor");
  StartRig();
  engine::Object* figure = rig->Find("FlyingHero/RobotModel/Figure");
  ASSERT_NE(figure, nullptr);
  auto* look = figure->GetComponent<engine::FigureRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->animatorObject.Get(), robotObject);
  EXPECT_EQ(figure->GetComponent<engine::Animator>(), nullptr) << "no second animator to follow";
  EXPECT_TRUE(RobotAnimator().BindErrors().empty()) << "every strike event has its receiver";
  for (const std::string& w : Warnings()) {
    // The other forms' references to the camera and the HUD have no objects in this scene.
    if (w.find("Robot") != std::string::npos || w.find("Flying") != std::string::npos ||
        w.find("Figure") != std::string::npos)
      ADD_FAILURE() << w;
  }

  robot->On_Punch(2, true);
  Steps(10);
  EXPECT_EQ(look->CurrentAction(), engine::FigureAction::Punch);
  robot->On_Punch(2, false);
  Steps(50);

  robot->OnFlyingDown();
  Stick(1.0f);
  Steps(40);
  EXPECT_EQ(RobotAnimator().GetCurrentStateName(0), "Flying");
  EXPECT_EQ(look->CurrentAction(), engine::FigureAction::Fly);
  const engine::Transform& model = flight->PlayerMesh()->GetTransform();
  EXPECT_GT(engine::Angle(model.Up(), robotObject->GetTransform().Up()), 5.0f)
      << "the model tilts into the flight while its figure shows the robot's animation";
}

}  // namespace
