// The HUD's scene references and health value (scene data). Object references name objects of
// the HUD's own template ("Panels/Complete") or, with a leading "/", root objects of the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace game::ui {

struct UiManagerProperties {
  // Panels by index: 0 level completed, 1 level failed, 2 pause. The loading panel (index 3 of
  // the panel set) is an object template, named by `loadingPanel`, since each use makes a copy.
  std::vector<engine::ObjectRef> menus;
  std::string loadingPanel = "LoadingPanel";
  engine::ObjectRef canvas;  // created loading panels go under it
  engine::ObjectRef CameraEffect;
  bool IsCamEffect = false;
  engine::ObjectRef clownUi;
  engine::ObjectRef ropeHeroUi;
  engine::ObjectRef robotUi;
  engine::ObjectRef monsterUi;
  engine::ObjectRef punchUi;
  engine::ObjectRef kickUi;
  engine::ObjectRef pickUi;
  engine::ObjectRef throwUi;
  // Hero form objects; each carries its form component.
  engine::ObjectRef humanManager;
  engine::ObjectRef ropeHeroManager;
  engine::ObjectRef robotManager;
  engine::ObjectRef monsterManager;
  engine::ObjectRef switchUi;
  std::string joyStick = "PlayerControl";  // the movement joystick's virtual control
  engine::ObjectRef playerHealthBar;       // objects carrying the UiText of each display
  float playerHealth = 100.0f;
  engine::ObjectRef timer;
  engine::ObjectRef enemyInfo;

  void Fields(engine::FieldVisitor& f) {
    f.Field("menus", menus);
    f.Field("loadingPanel", loadingPanel);
    f.Field("canvas", canvas);
    f.Field("CameraEffect", CameraEffect);
    f.Field("IsCamEffect", IsCamEffect);
    f.Field("clownUi", clownUi);
    f.Field("ropeHeroUi", ropeHeroUi);
    f.Field("robotUi", robotUi);
    f.Field("monsterUi", monsterUi);
    f.Field("punchUi", punchUi);
    f.Field("kickUi", kickUi);
    f.Field("pickUi", pickUi);
    f.Field("throwUi", throwUi);
    f.Field("humanManager", humanManager);
    f.Field("ropeHeroManager", ropeHeroManager);
    f.Field("robotManager", robotManager);
    f.Field("monsterManager", monsterManager);
    f.Field("switchUi", switchUi);
    f.Field("joyStick", joyStick);
    f.Field("playerHealthBar", playerHealthBar);
    f.Field("playerHealth", playerHealth);
    f.Field("timer", timer);
    f.Field("enemyInfo", enemyInfo);
  }
};

}  // namespace game::ui
