// The player rig and the HUD as the data assembles them, built in a world with every system and
// type of the game: the rig shows the human form once the level activates it, the HUD's buttons
// reach the active form through their names and land strikes, a form button switches forms in
// place, and every form's button set fits a phone screen without overlaps.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/core/player_type.h"
#include "game/core/rope_manager.h"
#include "game/heroes/human_manager.h"
#include "game/heroes/player_manager.h"
#include "game/npc/enemy_fsm.h"
#include "game/ui/gameplay_hud.h"
#include "game/ui/loading_level_manager.h"
#include "packages/character/third_person_camera.h"
#include "scenes/content.h"
#include "scenes/systems.h"

namespace {

using game::PlayerManager;
using game::PlayerType;

const char* const kForms[] = {"NormalHero", "RopeHero", "FlyingHero", "MonsterHero"};

class RigHud : public ::testing::Test {
 protected:
  RigHud() {
    engine::Log::SetQuiet(true);
    // The shared flags live for the process; start every case from a fresh scene's values.
    game::UiManager::IsPlayerAlive = false;
    game::UiManager::IsFly = false;
    game::UiManager::IsSuperJump = false;
    game::UiManager::IsClimbing = false;
    game::RopeManager::IsRopeCreated = false;
    PlayerManager::currentPlayerType = PlayerType::Normal;

    world.SetSettings(&settings);
    scenes::InstallSystems(world, {.headless = true});
    scenes::RegisterTypes(world);
    scenes::NameLayers(world.Layers());
    loadErrors = scenes::LoadData(world);

    engine::Object& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
    camera = &world.CreateObject("Main Camera").AddComponent<packages::ThirdPersonCamera>();

    engine::Log::ClearCapture();
    // The rig first, so the HUD's references to the form objects resolve as it is built.
    if (const engine::ObjectTemplate* t = world.Templates().Find("PlayerRig")) {
      rig = &world.Instantiate(*t);
    }
    if (const engine::ObjectTemplate* t = world.Templates().Find("Hud")) {
      hud = &world.Instantiate(*t);
    }
    buildWarnings = engine::Log::CapturedWarnings();
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i)
      world.Frame(0.02);
  }
  // Activates the rig as the level set-up does and lets the scene start.
  void StartLevel() {
    rig->SetActive(true);
    Steps(3);
  }
  engine::Object* Form(int index) { return rig->Find(kForms[index]); }
  engine::Object* HudObject(const char* path) { return hud->Find(path); }
  bool HudShows(const char* path) {
    engine::Object* object = HudObject(path);
    return object != nullptr && object->ActiveInHierarchy();
  }
  engine::UiSystem& Ui() { return *world.GetSystem<engine::UiSystem>(); }
  game::ui::GameplayHud& Manager() { return *hud->GetComponent<game::ui::GameplayHud>(); }
  PlayerManager& Roster() { return *rig->GetComponent<PlayerManager>(); }

  std::vector<std::string> loadErrors;
  std::vector<std::string> buildWarnings;
  // In memory only, as the application binds one before any scene runs.
  engine::SettingsStore settings;
  engine::World world;
  packages::ThirdPersonCamera* camera = nullptr;
  engine::Object* rig = nullptr;
  engine::Object* hud = nullptr;
};

TEST_F(RigHud, TemplatesBuildWithEveryReferenceResolved) {
  for (const std::string& e : loadErrors)
    ADD_FAILURE() << e;
  ASSERT_NE(rig, nullptr);
  ASSERT_NE(hud, nullptr);
  for (const std::string& w : buildWarnings)
    ADD_FAILURE() << w;
  EXPECT_FALSE(rig->ActiveSelf()) << "the rig waits for the level set-up";

  // The roster's positional contract: child 0 the effect height, child 4 the switch effect,
  // the follower's child 0 the exit point and child 2 its effect.
  ASSERT_GE(rig->ChildCount(), 5u);
  EXPECT_EQ(rig->Child(0)->Name(), "EffectHeight");
  EXPECT_EQ(rig->Child(4)->Name(), "SwitchEffect");
  EXPECT_FALSE(rig->Child(4)->ActiveSelf());
  PlayerManager& roster = Roster();
  ASSERT_EQ(roster.players.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(roster.players[static_cast<std::size_t>(i)].Get(), Form(i)) << kForms[i];
  }
  engine::Object* follower = roster.playerFollower.Get();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower, rig->Find("PlayerFollower")) << "the scene builder finds it by this name";
  ASSERT_GE(follower->ChildCount(), 3u);
  EXPECT_EQ(follower->Child(0)->Name(), "ExitPoint");
  EXPECT_EQ(follower->Child(2)->Name(), "TagEffect");
  ASSERT_EQ(roster.cameraSettings.size(), 2u);

  auto& p = Manager().uiManagerproperties;
  struct Ref {
    const char* field;
    engine::ObjectRef& ref;
  };
  const Ref refs[] = {
      {"canvas", p.canvas},
      {"CameraEffect", p.CameraEffect},
      {"clownUi", p.clownUi},
      {"ropeHeroUi", p.ropeHeroUi},
      {"robotUi", p.robotUi},
      {"monsterUi", p.monsterUi},
      {"punchUi", p.punchUi},
      {"kickUi", p.kickUi},
      {"pickUi", p.pickUi},
      {"throwUi", p.throwUi},
      {"humanManager", p.humanManager},
      {"ropeHeroManager", p.ropeHeroManager},
      {"robotManager", p.robotManager},
      {"monsterManager", p.monsterManager},
      {"switchUi", p.switchUi},
      {"playerHealthBar", p.playerHealthBar},
      {"timer", p.timer},
      {"enemyInfo", p.enemyInfo},
  };
  for (const Ref& r : refs)
    EXPECT_NE(r.ref.Get(), nullptr) << r.field << " = " << r.ref.path;
  EXPECT_EQ(p.canvas.Get(), hud);
  EXPECT_EQ(p.humanManager.Get(), Form(0));
  ASSERT_EQ(p.menus.size(), 3u);
  for (const engine::ObjectRef& menu : p.menus) {
    ASSERT_NE(menu.Get(), nullptr) << menu.path;
    EXPECT_FALSE(menu.Get()->ActiveSelf()) << menu.path;
  }
  for (engine::ObjectRef* text : {&p.playerHealthBar, &p.timer, &p.enemyInfo}) {
    EXPECT_NE(text->Get()->GetComponent<engine::UiText>(), nullptr) << text->path;
  }
  EXPECT_NE(world.Templates().Find(p.loadingPanel), nullptr);

  // What the level controller's message fields are pointed at.
  EXPECT_NE(hud->Find("MessagePopup/Title"), nullptr);
  EXPECT_NE(hud->Find("MessagePopup/Description"), nullptr);
  EXPECT_NE(hud->Find("MessagePopup/OnUnderstandClick"), nullptr);
}

TEST_F(RigHud, ActivatedRigShowsTheHumanWithItsButtonsAndFullHealth) {
  ASSERT_TRUE(rig != nullptr && hud != nullptr);
  StartLevel();
  EXPECT_TRUE(Form(0)->ActiveInHierarchy());
  for (int i = 1; i < 4; ++i)
    EXPECT_FALSE(Form(i)->ActiveInHierarchy()) << kForms[i];
  EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::Normal);
  EXPECT_EQ(Roster().playerFollower.Get()->Parent(), Form(0));
  EXPECT_FALSE(Form(0)->GetComponent<engine::Body>()->IsKinematic());

  EXPECT_TRUE(HudShows("Actions/HumanButtons"));
  EXPECT_TRUE(HudShows("Actions/OnPunch_Clicked"));
  EXPECT_TRUE(HudShows("Actions/OnKick_Clicked"));
  for (const char* hidden :
       {"Actions/RopeHeroButtons", "Actions/RobotButtons", "Actions/MonsterButtons", "MessagePopup",
        "Panels/LevelComplete", "Panels/LevelFailed", "Panels/Pause"}) {
    EXPECT_FALSE(HudShows(hidden)) << hidden;
  }
  EXPECT_TRUE(HudShows("SwitchButtons")) << "the joystick is still";

  engine::Object* bar = Manager().uiManagerproperties.playerHealthBar.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->GetComponent<engine::UiImage>()->FillAmount(), 1.0f);
  EXPECT_EQ(bar->GetComponent<engine::UiText>()->text, "100");

  // Every hit collider waits for its strike.
  for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
    EXPECT_FALSE(Form(0)->Find(limb)->GetComponent<engine::BoxCollider>()->Enabled()) << limb;
  }
}

bool Overlap(const engine::UiScreenRect& a, const engine::UiScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// For every form's button set, on a 720p screen, a wide phone, a 4:3 tablet and phones held
// upright: every button stands inside the screen, at least 48 px tall at 720p (in proportion
// elsewhere: the whole 1280x720 layout is fitted to the screen), clear of every other button, and
// takes a press at its centre; every text is at least 18 reference pixels.
TEST_F(RigHud, EveryFormsButtonsFitTheScreenWithoutOverlapping) {
  ASSERT_TRUE(rig != nullptr && hud != nullptr);
  StartLevel();
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{1280, 720}, {2400, 1080}, {1920, 1440}, {720, 1280}, {1080, 2400}};
  for (const Screen& screen : screens) {
    Ui().SetScreenSize(screen.width, screen.height);
    const float fit = std::min(static_cast<float>(screen.width) / 1280.0f,
                               static_cast<float>(screen.height) / 720.0f);
    const float minHeight = 48.0f * fit;
    for (int form = 0; form < 4; ++form) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " +
                   kForms[form]);
      Manager().SetPlayerUi(form == 0, form == 1, form == 2, form == 3, form != 3);
      Manager().Pick_Throw_Ui(form == 3, form == 3);
      std::vector<engine::UiElementView> buttons;
      for (const engine::UiElementView& view : Ui().VisibleElements()) {
        if (view.text != nullptr) {
          EXPECT_GE(view.text->fontSize, 18.0f) << view.object->Name();
        }
        // The camera pad lies under the whole right side by design; buttons above it win.
        if (view.selectable != nullptr && view.object->Name() != "CameraControl") {
          buttons.push_back(view);
        }
      }
      EXPECT_GE(buttons.size(), 7u);
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        const engine::UiElementView& b = buttons[i];
        const std::string& name = b.object->Name();
        EXPECT_GE(b.rect.height, minHeight - 0.01f) << name;
        EXPECT_GE(b.rect.x, 0.0f) << name;
        EXPECT_GE(b.rect.y, 0.0f) << name;
        EXPECT_LE(b.rect.x + b.rect.width, static_cast<float>(screen.width)) << name;
        EXPECT_LE(b.rect.y + b.rect.height, static_cast<float>(screen.height)) << name;
        EXPECT_EQ(Ui().SelectableAt(b.rect.Center()), b.selectable) << name;
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
          EXPECT_FALSE(Overlap(b.rect, buttons[j].rect))
              << name << " / " << buttons[j].object->Name();
        }
      }
    }
  }
}

// Each panel covers the HUD: its own buttons take presses, the action buttons below do not.
TEST_F(RigHud, PanelsTakeThePointerFromTheHudBelow) {
  ASSERT_TRUE(rig != nullptr && hud != nullptr);
  StartLevel();
  const engine::Vec2 punch = Ui().ScreenRectOf(*HudObject("Actions/OnPunch_Clicked")).Center();
  for (const char* path :
       {"MessagePopup", "Panels/LevelComplete", "Panels/LevelFailed", "Panels/Pause"}) {
    SCOPED_TRACE(path);
    engine::Object* panel = HudObject(path);
    panel->SetActive(true);
    int own = 0;
    for (auto* button : panel->GetComponentsInChildren<engine::UiButton>()) {
      ++own;
      const engine::Vec2 centre = Ui().ScreenRectOf(button->GetObject()).Center();
      EXPECT_EQ(Ui().SelectableAt(centre), button) << button->GetObject().Name();
      EXPECT_GE(Ui().ScreenRectOf(button->GetObject()).height, 48.0f);
    }
    EXPECT_GE(own, 1);
    if (std::string_view(path) != "MessagePopup") {
      EXPECT_EQ(Ui().SelectableAt(punch), nullptr) << "the panel hides the punch button";
    }
    panel->SetActive(false);
  }
}

// The panel the HUD creates under its canvas to leave the level: the whole screen, on top, with
// its fill bar found.
TEST_F(RigHud, LoadingPanelCoversTheScreenAboveTheHud) {
  ASSERT_NE(hud, nullptr);
  const engine::ObjectTemplate* t =
      world.Templates().Find(Manager().uiManagerproperties.loadingPanel);
  ASSERT_NE(t, nullptr);
  engine::Log::ClearCapture();
  engine::Object& panel = world.Instantiate(*t, Manager().uiManagerproperties.canvas.Get());
  EXPECT_TRUE(engine::Log::CapturedWarnings().empty());
  auto* loading = panel.GetComponent<game::ui::LoadingLevelManager>();
  ASSERT_NE(loading, nullptr);
  engine::Object* bar = loading->loadingBar.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetComponent<engine::UiImage>()->fillMethod, engine::UiFillMethod::Horizontal);
  const engine::UiScreenRect r = Ui().ScreenRectOf(panel);
  EXPECT_FLOAT_EQ(r.width, 1280.0f);
  EXPECT_FLOAT_EQ(r.height, 720.0f);
  engine::Object* top =
      Ui().PointerCatcherAt(Ui().ScreenRectOf(*HudObject("Actions/OnPunch_Clicked")).Center());
  EXPECT_TRUE(top != nullptr && (top == &panel || top->IsDescendantOf(panel)))
      << "it takes the pointer";
}

TEST_F(RigHud, StrikeButtonsDriveTheHumansStrikeAndItsHitCollider) {
  ASSERT_TRUE(rig != nullptr && hud != nullptr);
  struct Strike {
    const char* button;
    const char* parameter;
    int layer;
    const char* state;
    const char* limb;
  };
  const Strike strikes[] = {
      {"OnPunch_Clicked", "IsPunch", 1, "Punch", "RightHand"},
      {"OnKick_Clicked", "IsKick", 0, "Kick", "RightFoot"},
  };
  StartLevel();
  auto* animator = Form(0)->GetComponent<engine::Animator>();
  for (const Strike& s : strikes) {
    SCOPED_TRACE(s.button);
    auto* limb = Form(0)->Find(s.limb)->GetComponent<engine::BoxCollider>();
    const float groundY = Form(0)->GetTransform().Position().y;
    // A standing ape just out of the hero's reach but inside the strike's, its own behaviour off.
    const engine::Vec3 front = Form(0)->GetTransform().TransformPoint({0.0f, 0.0f, 1.1f});
    engine::Object& ape = world.Instantiate(*world.Templates().Find("SimpleApe"), front,
                                            engine::FromEuler({0.0f, 180.0f, 0.0f}));
    auto* enemy = ape.GetComponent<game::EnemyFSM>();
    enemy->SetEnabled(false);
    for (auto* limbOfApe : ape.GetComponentsInChildren<engine::BoxCollider>()) {
      limbOfApe->SetEnabled(false);  // its behaviour would hold them off between its attacks
    }
    const float health = enemy->fsmSettings.totalHealth;
    ASSERT_TRUE(Ui().PressByName(s.button));
    EXPECT_TRUE(animator->GetBool(s.parameter));
    bool limbWasLive = false;
    bool entered = false;
    for (int i = 0; i < 25; ++i) {
      Steps(1);
      entered = entered || animator->IsInState(s.layer, s.state);
      limbWasLive = limbWasLive || limb->Enabled();
    }
    EXPECT_TRUE(entered);
    EXPECT_TRUE(limbWasLive) << "the clip's events switch " << s.limb << " on";
    EXPECT_LE(enemy->fsmSettings.totalHealth, health - 50.0f) << "the strike lands";
    ASSERT_TRUE(Ui().ReleaseByName(s.button));
    EXPECT_FALSE(animator->GetBool(s.parameter));
    Steps(40);
    EXPECT_FALSE(limb->Enabled()) << "and off again";
    EXPECT_NEAR(Form(0)->GetTransform().Position().y, groundY, 0.05f)
        << "a live hit collider does not lift the hero";
    world.DestroyNow(ape);
  }
}

// The gameplay scene builds the HUD before the rig: the HUD's references to the form objects
// find nothing while it is built and resolve on their first use instead.
TEST_F(RigHud, HudBuiltBeforeTheRigStillReachesTheForms) {
  ASSERT_TRUE(rig != nullptr && hud != nullptr);
  world.DestroyNow(*hud);
  world.DestroyNow(*rig);
  hud = &world.Instantiate(*world.Templates().Find("Hud"));
  rig = &world.Instantiate(*world.Templates().Find("PlayerRig"));
  StartLevel();
  ASSERT_TRUE(Ui().PressByName("OnPunch_Clicked"));
  EXPECT_TRUE(Form(0)->GetComponent<engine::Animator>()->GetBool("IsPunch"));
  EXPECT_EQ(Manager().ActiveForm(), Form(0)->GetComponent<game::HumanManager>());
}

TEST_F(RigHud, MonsterButtonSwitchesFormInPlaceAfterTheSwitchDelay) {
  ASSERT_TRUE(rig != nullptr && hud != nullptr);
  StartLevel();
  Steps(20);  // let the human settle on the ground
  const engine::Vec3 stood = Form(0)->GetTransform().Position();

  ASSERT_TRUE(Ui().ClickByName("SwitchPlayer:3"));
  EXPECT_TRUE(Roster().IsSwitching);
  EXPECT_TRUE(rig->Find("SwitchEffect")->ActiveSelf());
  Steps(10);  // 0.2 s: still the human
  EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::Normal);
  Steps(5);  // past 0.25 s: the forms change
  EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::Monster);
  EXPECT_TRUE(Form(3)->ActiveInHierarchy());
  EXPECT_FALSE(Form(0)->ActiveInHierarchy());
  EXPECT_LT(engine::Distance(Form(3)->GetTransform().Position(), stood), 0.05f);
  EXPECT_TRUE(HudShows("Actions/MonsterButtons"));
  EXPECT_FALSE(HudShows("Actions/HumanButtons"));
  EXPECT_FALSE(HudShows("Actions/OnPunch_Clicked"));
  EXPECT_FALSE(Ui().PressByName("OnPunch_Clicked")) << "the monster has no punch button";
  for (int form = 0; form < 4; ++form) {  // the form buttons mark the one in play
    const std::string path = "SwitchButtons/SwitchPlayer:" + std::to_string(form);
    const auto* image = HudObject(path.c_str())->GetComponent<engine::UiImage>();
    EXPECT_EQ(image->color.a == 1.0f, form == 3) << "form " << form;
  }

  Steps(15);  // past 0.5 s: the switch is over and the camera set for the monster
  EXPECT_FALSE(Roster().IsSwitching);
  EXPECT_FALSE(rig->Find("SwitchEffect")->ActiveSelf());
  EXPECT_EQ(Roster().playerFollower.Get()->Parent(), Form(3));
  EXPECT_FLOAT_EQ(camera->defaultDistance, Roster().cameraSettings[1].distance);
  EXPECT_FLOAT_EQ(camera->height, Roster().cameraSettings[1].height);

  ASSERT_TRUE(Ui().ClickByName("SwitchPlayer:0"));
  Steps(30);
  EXPECT_EQ(PlayerManager::currentPlayerType, PlayerType::Normal);
  EXPECT_TRUE(HudShows("Actions/OnPunch_Clicked"));
  EXPECT_FLOAT_EQ(camera->defaultDistance, Roster().cameraSettings[0].distance);
}

}  // namespace
