/*
 * Copies the state of the running game into a JSON report, reading components found in the world
 * and static game state. AddGameSections is the entry: it calls one helper per topic, and the
 * helpers share nothing but the report object they write to. Player, Mission and Menu add nothing
 * when the component they start from is not found, so a missing section means the scene has no
 * such part.
 */
#include "scenes/report.h"

#include <set>
#include <string>

#include "engine/platform/settings_store.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/car_wreck.h"
#include "game/core/enemy_type.h"
#include "game/core/player_type.h"
#include "game/core/rope_manager.h"
#include "game/core/state.h"
#include "game/heroes/player_manager.h"
#include "game/mission/game_controller.h"
#include "game/npc/car_fsm.h"
#include "game/npc/enemy_behavior_manager.h"
#include "game/npc/enemy_fsm.h"
#include "game/ui/gameplay_hud.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/swipe_manager.h"
#include "packages/tween/rotation_tween.h"

namespace scenes {
namespace {

// Gives a three-number array in the order x, y, z.
nlohmann::json Vec(const engine::Vec3& v) {
  return {v.x, v.y, v.z};
}

// A reference that resolves to no object counts as not active, so callers can always report a
// plain bool.
bool Active(const engine::ObjectRef& ref) {
  const engine::Object* o = ref.Get();
  return o != nullptr && o->ActiveInHierarchy();
}

void Player(const engine::World& world, nlohmann::json& report) {
  auto* roster = world.FindComponent<game::PlayerManager>(true);
  if (roster == nullptr) return;
  // Indexing creates the key, so this must follow the null check; otherwise a scene without a
  // roster would report an empty player section.
  nlohmann::json& p = report["player"];
  p["form"] = game::PlayerTypeName(game::PlayerManager::currentPlayerType);
  // Without a current player transform the section still has form and alive, but no position or
  // euler; health likewise depends on the HUD.
  if (const engine::Transform* t = roster->GetCurrentPlayer()) {
    p["position"] = Vec(t->Position());
    p["euler"] = Vec(t->EulerAngles());
  }
  if (const auto* hud = world.FindComponent<game::ui::GameplayHud>(true)) {
    p["health"] = hud->uiManagerproperties.playerHealth;
  }
  p["alive"] = game::UiManager::IsPlayerAlive;
}

void Flags(nlohmann::json& report) {
  using F = game::UiManager;
  // The JSON library turns a list into an object when each item is a pair that starts with a
  // string. One item of another shape would make the whole section an array.
  report["flags"] = {{"IsRopeCreating", F::IsRopeCreating},
                     {"IsFly", F::IsFly},
                     {"IsSuperJump", F::IsSuperJump},
                     {"IsFastMove", F::IsFastMove},
                     {"IsClimbing", F::IsClimbing},
                     {"IsPick", F::IsPick},
                     {"IsPlayerAlive", F::IsPlayerAlive},
                     {"IsStart", F::IsStart},
                     {"IsRopeCreated", game::RopeManager::IsRopeCreated},
                     {"totalEnemies", F::totalEnemies},
                     {"timeLeft", F::timeLeft}};
}

void Mission(const engine::World& world, nlohmann::json& report) {
  const auto* controller = world.FindComponent<game::GameController>(true);
  if (controller == nullptr) return;
  nlohmann::json& m = report["mission"];
  m["mission"] = world.Settings().GetInt("MISSION", 0);
  m["level"] = controller->_currentLevel;
  m["kills"] = game::GameController::enemiesKilled;
  // The same counter that the flags section shows as totalEnemies.
  m["total_kill"] = game::UiManager::totalEnemies;
  if (const auto* hud = world.FindComponent<game::ui::GameplayHud>(true)) {
    if (const engine::Object* timer = hud->uiManagerproperties.timer.Get()) {
      if (const auto* text = timer->GetComponent<engine::UiText>()) m["timer_text"] = text->text;
    }
    const auto& menus = hud->uiManagerproperties.menus;
    nlohmann::json& panels = report["panels"];
    // The panels are known by their place in the menus list: 0 complete, 1 failed, 2 pause. The
    // size is tested first, so with only two menus pause reads false instead of indexing past the
    // end. Reordering that list would swap these results silently.
    panels["complete"] = menus.size() > 0 && Active(menus[0]);
    panels["failed"] = menus.size() > 1 && Active(menus[1]);
    panels["pause"] = menus.size() > 2 && Active(menus[2]);
    panels["message"] = Active(controller->messagePopup);
  }
}

// Two unrelated component types go into one array with the same keys, so a reader can treat them
// alike. The EnemyFSM entries come first, then the guards.
void Enemies(const engine::World& world, nlohmann::json& report) {
  nlohmann::json enemies = nlohmann::json::array();
  for (const game::EnemyFSM* e : world.FindComponents<game::EnemyFSM>(true)) {
    enemies.push_back({{"type", game::EnemyTypeName(e->enemyType)},
                       {"state", game::StateName(e->state)},
                       {"health", e->fsmSettings.totalHealth},
                       {"alive", e->alive},
                       {"position", Vec(e->GetTransform().Position())}});
  }
  for (const game::EnemyBehaviorManager* g :
       world.FindComponents<game::EnemyBehaviorManager>(true)) {
    // A guard has separate flags and no single state, so the first match wins: one that is both
    // dead and alerted reports Die.
    const char* state = g->isDead                          ? "Die"
                        : g->enemyProperties.IsAlerted     ? "ALERTED"
                        : g->enemyProperties.IsSwitchPoint ? "POST"
                                                           : "PATROL";
    enemies.push_back({{"type", "Guard"},
                       {"state", state},
                       {"health", g->health},
                       {"alive", !g->isDead},
                       {"position", Vec(g->GetTransform().Position())}});
  }
  // An empty array and a missing key differ: with a controller and no enemies found the report
  // says [], while with neither the key is left out.
  if (!enemies.empty() || world.FindComponent<game::GameController>(true) != nullptr) {
    report["enemies"] = enemies;
  }
}

// Traffic cars: their state, whether they still drive, whether their wheels spin, whether they
// are wrecked; and the names of all wrecked cars.
void Traffic(const engine::World& world, nlohmann::json& report) {
  // Made an array explicitly, because a default JSON value with nothing pushed to it would be
  // written as null, not [].
  nlohmann::json cars = nlohmann::json::array();
  for (const game::CarFSM* car : world.FindComponents<game::CarFSM>(true)) {
    const engine::Object* wheel = car->carSettings.leftFW.Get();
    // One wheel stands for the whole car. A tween found here implies the wheel exists, so the test
    // below may use the wheel once spin is known not to be null.
    const auto* spin = wheel != nullptr ? wheel->GetComponent<packages::RotationTween>() : nullptr;
    cars.push_back(
        {{"name", car->GetObject().Name()},
         {"state", game::CarStateName(car->carSettings.currentState)},
         {"drivable", car->carSettings.IsDrivable},
         {"wrecked", game::IsWrecked(car->GetObject())},
         {"wheels_spinning", spin != nullptr && spin->Enabled() && wheel->ActiveInHierarchy()},
         {"position", Vec(car->GetTransform().Position())}});
  }
  report["traffic"] = cars;
  // Every wrecked car, parked ones included.
  nlohmann::json wrecks = nlohmann::json::array();
  for (const game::CarWreck* wreck : world.FindComponents<game::CarWreck>(true)) {
    if (!wreck->Wrecked()) continue;
    // The entry takes the name and position of the wreck component's direct parent, or of its own
    // object when it has no parent.
    const engine::Object* car = wreck->GetObject().Parent();
    const engine::Object& at = car != nullptr ? *car : wreck->GetObject();
    wrecks.push_back({{"name", at.Name()}, {"position", Vec(at.GetTransform().Position())}});
  }
  report["wrecked_cars"] = wrecks;
}

// The main menu: the panel shown, the exit question, and where each level list has been swiped.
void Menu(const engine::World& world, nlohmann::json& report) {
  const auto* menu = world.FindComponent<game::ui::MainMenuManager>(true);
  if (menu == nullptr) return;
  nlohmann::json& m = report["menu"];
  m["panel"] = menu->currentMenu;
  const auto& menus = menu->menuProperties.menus;
  // The exit question is the entry at index 7; a shorter list reads as not shown.
  m["exit_question"] = menus.size() > 7 && Active(menus[7]);
  nlohmann::json lists = nlohmann::json::array();
  for (const game::ui::SwipeManager* swipe : world.FindComponents<game::ui::SwipeManager>(true)) {
    const engine::Object* list = swipe->levelUi.Get();
    // A swipe manager whose list does not resolve gets no entry, so level_lists can be shorter
    // than the number of managers.
    if (list == nullptr) continue;
    const auto* rect = list->GetComponent<engine::UiRect>();
    // The two sources of x need not share a scale, so compare x only between reports of the same
    // list.
    lists.push_back(
        {{"name", swipe->GetObject().Name()},
         {"shown", list->ActiveInHierarchy()},
         {"x", rect != nullptr ? rect->anchoredPosition.x : list->GetTransform().Position().x}});
  }
  m["level_lists"] = lists;
}

}  // namespace

// The menu comes before the scene check because it decides for itself, by whether a
// MainMenuManager is found. The other sections need the scene named exactly "Gameplay"; elsewhere
// even the flags and counts are left out.
void AddGameSections(const engine::World& world, nlohmann::json& report) {
  Menu(world, report);
  if (world.Scenes().ActiveScene().name != "Gameplay") return;
  Player(world, report);
  Flags(report);
  Mission(world, report);
  Enemies(world, report);
  Traffic(world, report);
  int pickables = 0;
  // One sum over four tags; a tag that no object carries adds 0.
  for (const char* tag : {"Bin", "ConcreteBlock", "RoadBlockA", "RoadBlockB"}) {
    pickables += static_cast<int>(world.FindAllWithTag(tag).size());
  }
  report["counts"]["pickables"] = pickables;
  // Civilians carry no tag of their own: count the copies of the scene's civilian templates.
  int civilians = 0;
  if (const auto* controller = world.FindComponent<game::GameController>(true)) {
    // Several humanInfo entries may name the same template. Objects are counted rather than
    // entries, so two entries for one template with three active copies give 3, not 6.
    std::set<std::string> templates;
    for (const game::HumanInfo& human : controller->humanInfo)
      templates.insert(human.humanTemplate);
    // A copy is recognised by bearing its template's name, and only at the root: one that is
    // renamed or put under a parent drops out of the count.
    for (const engine::Object* o : world.RootObjects()) {
      // The condition adds 0 or 1.
      civilians += o->ActiveInHierarchy() && templates.count(o->Name()) > 0;
    }
  }
  report["counts"]["civilians"] = civilians;
}

}  // namespace scenes
