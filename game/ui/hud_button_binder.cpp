/*
 * Turns a button's object name into a listener that calls the matching operation. One parser reads
 * the name into a small description, and both the runtime binding and the check of the HUD
 * template go through it, so the two agree on which names are valid. Bind then attaches a press or
 * click listener suited to the description. The listeners look up their HUD or roster when the
 * button is used, not when it is bound.
 */
#include "game/ui/hud_button_binder.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/core/object_template.h"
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

// The tables are function-local statics, built on first use, so they don't depend on the
// initialization order of other globals. std::less<> lets find take the string_view cut from a
// name without building a std::string.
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

// On_Flying_Up can be bound alone as a click, but On_Flying_Down is left out on purpose:
// ParseBinding gives that name its own kind, which needs both press and release.
const std::map<std::string, VoidOperation, std::less<>>& VoidOperations() {
  static const std::map<std::string, VoidOperation, std::less<>> table = {
      {"OnFastMove", &GameplayHud::OnFastMove},
      {"On_Flying_Up", &GameplayHud::On_Flying_Up},
      {"CreateRope", &GameplayHud::CreateRope},
      {"Eyes", &GameplayHud::Eyes},
      {"OnPauseAndResume", &GameplayHud::OnPauseAndResume},
      {"OnSettingsClick", &GameplayHud::OnSettingsClick},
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

// What a button's name asks for, read once by both the binder and the load check.
struct Binding {
  // None is the "binds to nothing" answer that Binds and Bind test for. The kind also tells which
  // of the fields below is filled in; the others keep their defaults.
  enum class Kind { None, BoolHold, BoolClick, Void, Int, FlyButton, Jump, SwitchPlayer };
  Kind kind = Kind::None;
  BoolOperation boolOp = nullptr;
  VoidOperation voidOp = nullptr;
  IntOperation intOp = nullptr;
  bool boolValue = false;
  int intValue = 0;
};

// Splits at the first colon and tries the bool table, then the void table, then the names that
// need a number. "OnLoadMenu:2" gives Int with value 2, "OnPunchAttack:true" gives BoolClick with
// true, and "OnPunch_Clicked" gives BoolHold.
Binding ParseBinding(std::string_view name) {
  using Kind = Binding::Kind;
  const std::size_t colon = name.find(':');
  const std::string_view operation = name.substr(0, colon);
  const std::string_view argument =
      colon == std::string_view::npos ? std::string_view{} : name.substr(colon + 1);
  Binding b;
  if (auto it = BoolOperations().find(operation); it != BoolOperations().end()) {
    b.boolOp = it->second;
    // An empty argument counts as none, so a name ending in a bare colon is still a start/stop
    // pair.
    b.kind = argument.empty() ? Kind::BoolHold : Kind::BoolClick;
    // Only the exact text "true" sends true; every other non-empty argument sends false.
    b.boolValue = argument == "true";
    return b;
  }
  if (auto it = VoidOperations().find(operation); it != VoidOperations().end()) {
    b.voidOp = it->second;
    b.kind = Kind::Void;
    return b;
  }
  // from_chars reports an error for an empty argument, so hasInt is false when the colon or the
  // number is missing.
  const bool hasInt =
      std::from_chars(argument.data(), argument.data() + argument.size(), b.intValue).ec ==
      std::errc{};
  // An int operation without its number falls through this chain and stays None, so a plain
  // "OnLoadMenu" is reported by the check instead of loading menu 0.
  if (auto it = IntOperations().find(operation); it != IntOperations().end() && hasInt) {
    b.intOp = it->second;
    b.kind = Kind::Int;
  } else if (operation == "On_Flying_Down") {
    b.kind = Kind::FlyButton;
  } else if (operation == "Jump") {
    b.kind = Kind::Jump;
  } else if (operation == "SwitchPlayer" && hasInt) {
    b.kind = Kind::SwitchPlayer;
  }
  return b;
}

// Walks the template depth first and appends to `errors` instead of stopping, so one load reports
// every unbound button in the tree.
void CheckButtons(const engine::ObjectTemplate& node, const std::string& file,
                  std::span<const std::string_view> boundElsewhere,
                  std::vector<std::string>& errors) {
  for (const engine::ObjectTemplate::ComponentData& component : node.components) {
    if (component.type != "UiButton") continue;
    if (HudButtonBinder::Binds(node.name)) continue;
    // The whole object name is compared, including any colon and argument.
    if (std::find(boundElsewhere.begin(), boundElsewhere.end(), node.name) !=
        boundElsewhere.end()) {
      continue;
    }
    errors.push_back(file + ": " + component.path + ": the button \"" + node.name +
                     "\" binds to nothing; name it after a HUD operation (\"Operation\" or "
                     "\"Operation:argument\", see hud_button_binder.h)");
  }
  for (const engine::ObjectTemplate& child : node.children) {
    CheckButtons(child, file, boundElsewhere, errors);
  }
}

}  // namespace

void HudButtonBinder::OnStart() {
  for (engine::UiButton* button : GetObject().GetComponentsInChildren<engine::UiButton>(true)) {
    // The result is dropped because a button that another component binds gives false here, which
    // is no error.
    Bind(*button);
  }
}

bool HudButtonBinder::Binds(std::string_view name) {
  return ParseBinding(name).kind != Binding::Kind::None;
}

// Adds a listener on each call and removes none, so binding the same button twice would run its
// operation twice per click.
bool HudButtonBinder::Bind(engine::UiButton& button) {
  using Kind = Binding::Kind;
  const Binding b = ParseBinding(button.GetObject().Name());
  if (b.kind == Kind::None) return false;
  // The HUD beside the binder is preferred, and the world is searched only when there is none. The
  // listeners capture the handle, not a pointer, and do nothing once it no longer resolves.
  engine::Handle<GameplayHud> hud = GetComponent<GameplayHud>();
  if (!hud) hud = GetWorld().FindComponent<GameplayHud>(true);
  // Without a HUD nothing is bound, not even the jump and switch buttons, which don't call it.
  if (!hud) return false;
  // The jump and switch listeners capture this reference, so the world must outlive the buttons.
  engine::World& world = GetWorld();

  switch (b.kind) {
    case Kind::BoolHold:
      button.AddPressListener([hud, op = b.boolOp](bool pressed) {
        if (GameplayHud* h = hud.Get()) (h->*op)(pressed);
      });
      break;
    case Kind::BoolClick:
      button.AddListener([hud, op = b.boolOp, value = b.boolValue] {
        if (GameplayHud* h = hud.Get()) (h->*op)(value);
      });
      break;
    case Kind::Void:
      button.AddListener([hud, op = b.voidOp] {
        if (GameplayHud* h = hud.Get()) (h->*op)();
      });
      break;
    case Kind::Int:
      button.AddListener([hud, op = b.intOp, value = b.intValue] {
        if (GameplayHud* h = hud.Get()) (h->*op)(value);
      });
      break;
    case Kind::FlyButton:
      // The fly button: holding it takes off and climbs, letting go lets the robot sink.
      button.AddPressListener([hud](bool pressed) {
        GameplayHud* h = hud.Get();
        if (h == nullptr) return;
        // The operations' names run opposite to the gesture: pressing calls On_Flying_Down and
        // releasing calls On_Flying_Up. Swapping them to match their names would reverse the
        // button.
        if (pressed) {
          h->On_Flying_Down();
        } else {
          h->On_Flying_Up();
        }
      });
      break;
    case Kind::Jump:
      // Jumping is the active form's controller's, not an operation of the HUD.
      button.AddListener([&world] {
        // Tested at the click, not at binding, so a button bound while the hero lived stops
        // jumping after death.
        if (!UiManager::IsPlayerAlive) return;
        auto* roster = world.FindComponent<PlayerManager>();
        // Looked up on each click so that the jump goes to the form active at that moment, even
        // after a switch.
        engine::Transform* form = roster != nullptr ? roster->GetCurrentPlayer() : nullptr;
        if (form == nullptr) return;
        if (auto* controller = form->GetObject().GetComponent<HeroController>()) {
          controller->Jump();
        }
      });
      break;
    case Kind::SwitchPlayer:
      button.AddListener([&world, value = b.intValue] {
        if (auto* roster = world.FindComponent<PlayerManager>()) roster->SwitchPlayer(value);
      });
      break;
    // Already returned above; listed so that the switch names every kind.
    case Kind::None:
      break;
  }
  return true;
}

std::vector<std::string> CheckHudBindings(const engine::ObjectTemplate& hud,
                                          std::span<const std::string_view> boundElsewhere) {
  std::vector<std::string> errors;
  // Children are checked with the root's file name, so each message starts with the same file.
  CheckButtons(hud, hud.file, boundElsewhere, errors);
  return errors;
}

}  // namespace game::ui
