#include "game/ui/hud_button_binder.h"

#include <charconv>
#include <functional>
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "game/heroes/hero_controller.h"
#include "game/heroes/player_manager.h"
#include "game/ui/gameplay_hud.h"

namespace game::ui {

namespace {

using BoolOperation = void (GameplayHud::*)(bool);
using IntOperation = void (GameplayHud::*)(int);
using VoidOperation = void (GameplayHud::*)();

const std::map<std::string, BoolOperation, std::less<>>& BoolOperations() {
  static const std::map<std::string, BoolOperation, std::less<>> table = {
      {"OnPunch_Clicked", &GameplayHud::OnPunch_Clicked},
      {"OnKick_Clicked", &GameplayHud::OnKick_Clicked},
      {"OnJumpAttack", &GameplayHud::OnJumpAttack},
      {"OnPistolFire", &GameplayHud::OnPistolFire},
      {"OnBombThrow", &GameplayHud::OnBombThrow},
      {"OnSuperJump", &GameplayHud::OnSuperJump},
      {"OnPunchAttack", &GameplayHud::OnPunchAttack},
      {"OnPickItem", &GameplayHud::OnPickItem},
      {"OnThrowItem", &GameplayHud::OnThrowItem},
  };
  return table;
}

const std::map<std::string, VoidOperation, std::less<>>& VoidOperations() {
  static const std::map<std::string, VoidOperation, std::less<>> table = {
      {"OnFastMove", &GameplayHud::OnFastMove},
      {"On_Flying_Up", &GameplayHud::On_Flying_Up},
      {"CreateRope", &GameplayHud::CreateRope},
      {"Eyes", &GameplayHud::Eyes},
      {"OnPauseAndResume", &GameplayHud::OnPauseAndResume},
      {"OnReplayClicked", &GameplayHud::OnReplayClicked},
      {"OnNextClicked", &GameplayHud::OnNextClicked},
      {"OnHomeClicked", &GameplayHud::OnHomeClicked},
      {"OnClick", &GameplayHud::OnClick},
  };
  return table;
}

const std::map<std::string, IntOperation, std::less<>>& IntOperations() {
  static const std::map<std::string, IntOperation, std::less<>> table = {
      {"OnLoadMenu", &GameplayHud::OnLoadMenu},
      {"OnUnloadMenu", &GameplayHud::OnUnloadMenu},
  };
  return table;
}

}  // namespace

void HudButtonBinder::OnStart() {
  for (engine::UiButton* button : GetObject().GetComponentsInChildren<engine::UiButton>(true)) {
    Bind(*button);
  }
}

bool HudButtonBinder::Bind(engine::UiButton& button) {
  const std::string& name = button.GetObject().Name();
  const std::size_t colon = name.find(':');
  const std::string_view operation = std::string_view(name).substr(0, colon);
  const std::string_view argument =
      colon == std::string::npos ? std::string_view{} : std::string_view(name).substr(colon + 1);
  engine::Handle<GameplayHud> hud = GetComponent<GameplayHud>();
  if (!hud) hud = GetWorld().FindComponent<GameplayHud>(true);
  if (!hud) return false;

  if (auto it = BoolOperations().find(operation); it != BoolOperations().end()) {
    const BoolOperation op = it->second;
    if (argument.empty()) {
      button.AddPressListener([hud, op](bool pressed) {
        if (GameplayHud* h = hud.Get()) (h->*op)(pressed);
      });
    } else {
      const bool value = argument == "true";
      button.AddListener([hud, op, value] {
        if (GameplayHud* h = hud.Get()) (h->*op)(value);
      });
    }
    return true;
  }
  if (auto it = VoidOperations().find(operation); it != VoidOperations().end()) {
    const VoidOperation op = it->second;
    button.AddListener([hud, op] {
      if (GameplayHud* h = hud.Get()) (h->*op)();
    });
    return true;
  }
  int value = 0;
  const bool hasInt =
      std::from_chars(argument.data(), argument.data() + argument.size(), value).ec == std::errc{};
  if (auto it = IntOperations().find(operation); it != IntOperations().end() && hasInt) {
    const IntOperation op = it->second;
    button.AddListener([hud, op, value] {
      if (GameplayHud* h = hud.Get()) (h->*op)(value);
    });
    return true;
  }
  if (operation == "On_Flying_Down") {
    // The fly button: holding it takes off and climbs, letting go lets the robot sink.
    button.AddPressListener([hud](bool pressed) {
      GameplayHud* h = hud.Get();
      if (h == nullptr) return;
      if (pressed) {
        h->On_Flying_Down();
      } else {
        h->On_Flying_Up();
      }
    });
    return true;
  }
  if (operation == "Jump") {
    // Jumping is the active form's controller's, not an operation of the HUD.
    engine::World& world = GetWorld();
    button.AddListener([&world] {
      if (!UiManager::IsPlayerAlive) return;
      auto* roster = world.FindComponent<PlayerManager>();
      engine::Transform* form = roster != nullptr ? roster->GetCurrentPlayer() : nullptr;
      if (form == nullptr) return;
      if (auto* controller = form->GetObject().GetComponent<HeroController>()) controller->Jump();
    });
    return true;
  }
  if (operation == "SwitchPlayer" && hasInt) {
    engine::World& world = GetWorld();
    button.AddListener([&world, value] {
      if (auto* roster = world.FindComponent<PlayerManager>()) roster->SwitchPlayer(value);
    });
    return true;
  }
  return false;
}

}  // namespace game::ui
