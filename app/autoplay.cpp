#include "app/autoplay.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/input/input_system.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_system.h"
#include "game/heroes/player_manager.h"
#include "game/mission/game_controller.h"
#include "game/npc/enemy_behavior_manager.h"
#include "game/npc/enemy_fsm.h"
#include "game/ui/gameplay_hud.h"
#include "packages/character/third_person_camera.h"

namespace app {
namespace {

// A melee enemy or a guard that still fights.
bool Living(const engine::Component& enemy) {
  if (const auto* fsm = engine::ComponentCast<game::EnemyFSM>(&enemy)) return fsm->alive;
  if (const auto* guard = engine::ComponentCast<game::EnemyBehaviorManager>(&enemy)) {
    return !guard->isDead;
  }
  return false;
}

// Close enough to strike, in metres between the hero's and the enemy's origins: a player starts
// swinging as the enemy steps into reach, not once it stands nose to nose.
constexpr float kStrikeRange = 2.0f;
// The hero keeps closing in to this distance (m): the hands reach about that far, and enemies
// stop to attack a little farther out.
constexpr float kCloseIn = 1.2f;
// A path corner nearer than this (m) counts as reached: steer for the one after it.
constexpr float kCornerReached = 0.4f;
// How much shorter than the straight line across the ground a route may measure: each of its ends
// is put on the mesh within the search box, up to its corner (and a centimetre for rounding).
constexpr float kSnapSlack = 2.0f * 1.4143f * engine::NavMesh::kQueryHorizontal + 0.01f;
constexpr double kStrikeInterval = 0.45;  // seconds between strikes
constexpr double kLeavePatience = 3.0;    // seconds between taps on next or replay
constexpr double kReadPanel = 2.5;        // seconds spent reading an end panel
// Forms are switched only with no enemy nearer than this (m, along the way): a switch takes half
// a second in which the hero cannot strike.
constexpr float kSwitchClearance = 8.0f;
constexpr double kSwitchRetry = 1.0;     // seconds before asking again for a refused switch
constexpr double kSwitchPatience = 0.3;  // seconds to wait for the form buttons to show
// Headway: the hero counts as blocked once it has moved less than kHeadway (m) in kBlockedAfter
// seconds of pushing the stick; it then steps aside for kAsideFor seconds, the other way each time.
constexpr float kHeadway = 0.3f;
constexpr double kBlockedAfter = 0.8;
constexpr double kAsideFor = 0.7;

bool Visible(const engine::ObjectRef& ref) {
  const engine::Object* o = ref.Get();
  return o != nullptr && o->ActiveInHierarchy();
}

}  // namespace

void Autoplay::Click(engine::World& world, const char* name) {
  auto* ui = world.GetSystem<engine::UiSystem>();
  if (ui != nullptr && ui->PressByName(name)) held_ = name;
}

void Autoplay::Act(engine::World& world) {
  auto* ui = world.GetSystem<engine::UiSystem>();
  if (ui == nullptr) return;
  if (held_ != nullptr || !menuHeld_.empty()) {
    ui->ReleaseByName(held_ != nullptr ? std::string(held_) : menuHeld_);
    held_ = nullptr;
    menuHeld_.clear();
    return;  // one action a frame, as fingers do
  }
  // A house ad covers the screen: close it, as a player would.
  if (ui->FindReachableByName("HouseAdClose") != nullptr) return Click(world, "HouseAdClose");
  if (world.Scenes().ActiveScene().name == "MainMenu") return Menu(world);
  if (world.Scenes().ActiveScene().name != "Gameplay") return;
  Refresh(world);
  auto* hud = hud_.Get();
  auto* controller = controller_.Get();
  if (hud == nullptr || controller == nullptr) return;
  const auto& menus = hud->uiManagerproperties.menus;
  const bool won = menus.size() > 0 && Visible(menus[0]);
  const bool lost = !won && menus.size() > 1 && Visible(menus[1]);
  // A player reads the end panel (stars, or why the level was lost) before tapping on.
  const double now = world.GetTime().UnscaledTime();
  if (!won && !lost) {
    panelSince_ = -1.0;
  } else if (panelSince_ < 0.0) {
    panelSince_ = now;
  }
  if ((won || lost) && now - panelSince_ < kReadPanel) return;
  if (won) return Leave(world, "OnNextClicked");
  if (lost) return Leave(world, "OnReplayClicked");
  if (menus.size() > 2 && Visible(menus[2])) return Click(world, "OnPauseAndResume");
  if (Visible(controller->messagePopup)) return Click(world, "OnUnderstandClick");
  Fight(world);
}

void Autoplay::Leave(engine::World& world, const char* name) {
  // One tap, then patience while the loading panel works, as a player would wait.
  const double now = world.GetTime().UnscaledTime();
  if (now < nextLeave_) return;
  nextLeave_ = now + kLeavePatience;
  Click(world, name);
}

void Autoplay::Refresh(engine::World& world) {
  // The scene's parts are looked up once per scene (and again while one is missing): searching
  // every object each frame would cost more than the rest of a headless frame.
  const std::size_t scenes = world.Scenes().SwitchCount();
  if (scenes == scenesSeen_ && hud_ && controller_ && roster_) return;
  scenesSeen_ = scenes;
  killsSeen_ = 0;
  wantedForm_ = -1;
  hud_ = world.FindComponent<game::ui::GameplayHud>(true);
  controller_ = world.FindComponent<game::GameController>(true);
  roster_ = world.FindComponent<game::PlayerManager>();
  camera_ = world.FindComponent<packages::ThirdPersonCamera>();
  enemies_.clear();
  for (game::EnemyFSM* enemy : world.FindComponents<game::EnemyFSM>(true)) {
    enemies_.emplace_back(enemy);
  }
  // The level's guards are enemies to beat as well.
  for (game::EnemyBehaviorManager* guard : world.FindComponents<game::EnemyBehaviorManager>(true)) {
    enemies_.emplace_back(guard);
  }
}

void Autoplay::Menu(engine::World& world) {
  // The highest unlocked level, reached the way a player taps through: the furthest step whose
  // button is on screen now.
  const int unlocked = std::clamp(world.Settings().GetInt("UnLocked", 1), 1, 10);
  const std::string level = unlocked <= 5 ? "LoadLevelM1:" + std::to_string(unlocked)
                                          : "OnLoadLevelM2:" + std::to_string(unlocked);
  const char* mission = unlocked <= 5 ? "OnMission1_Clicked" : "OnMission2_Clicked";
  auto* ui = world.GetSystem<engine::UiSystem>();
  if (ui->PressByName(level)) {
    menuHeld_ = level;
    return;
  }
  for (const char* step : {mission, "OnPlayClick"}) {
    if (ui->PressByName(step)) {
      menuHeld_ = step;
      return;
    }
  }
}

void Autoplay::Fight(engine::World& world) {
  auto* ui = world.GetSystem<engine::UiSystem>();
  auto* input = world.GetSystem<engine::InputSystem>();
  auto* roster = roster_.Get();
  if (input == nullptr || roster == nullptr) return;
  engine::VirtualControl& stick = input->Control("PlayerControl");
  const engine::Transform* hero = roster->GetCurrentPlayer();
  if (hero == nullptr || !game::UiManager::IsPlayerAlive) {
    stick.SetAxes(0.0f, 0.0f);
    return;
  }
  const engine::Vec3 from = hero->Position();
  // The nearest living enemy by the way a player walks there: along the streets, around the
  // buildings. Without a mesh (or when an end is off it) the straight line stands in.
  const auto* navigation = straight_ ? nullptr : world.GetSystem<engine::NavigationSystem>();
  // A route is never shorter than the straight line across the ground, less what puts each end
  // on the mesh: enemies are tried nearest that way first, and the search stops at the first that
  // cannot beat the best route found (the first in the list wins a tie, as ever).
  candidates_.clear();
  for (std::size_t i = 0; i < enemies_.size(); ++i) {
    const engine::Component* enemy = enemies_[i].Get();
    if (enemy == nullptr || !Living(*enemy)) continue;
    const engine::Vec3 at = enemy->GetTransform().Position();
    const float across = glm::length(engine::Vec2(at.x - from.x, at.z - from.z));
    candidates_.push_back({across - kSnapSlack, i});
  }
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.atLeast < b.atLeast; });
  const engine::Component* target = nullptr;
  std::size_t targetIndex = 0;
  engine::NavPath route;
  float best = std::numeric_limits<float>::max();
  for (const Candidate& candidate : candidates_) {
    if (candidate.atLeast > best) break;
    const engine::Component* enemy = enemies_[candidate.index].Get();
    const engine::Vec3 at = enemy->GetTransform().Position();
    engine::NavPath path;
    if (navigation != nullptr) path = navigation->FindPath(from, at);
    const float d = path.Valid() && !path.partial ? path.Length() : engine::Distance(from, at);
    if (d < best || (d == best && candidate.index < targetIndex)) {
      best = d;
      target = enemy;
      targetIndex = candidate.index;
      route = std::move(path);
    }
  }
  if (target == nullptr) {
    stick.SetAxes(0.0f, 0.0f);
    return;
  }
  // The stick moves the hero relative to the follow camera's view, flattened on the ground.
  const engine::Vec3 enemyAt = target->GetTransform().Position();
  const float reach = engine::Distance(from, enemyAt);
  // Walk for the next corner of the route; near the enemy, straight at it.
  engine::Vec3 waypoint = enemyAt;
  if (reach > kCloseIn && route.Valid()) {
    for (std::size_t i = 1; i < route.corners.size(); ++i) {
      engine::Vec3 flat = route.corners[i] - from;
      flat.y = 0.0f;
      if (engine::Length(flat) > kCornerReached) {
        waypoint = route.corners[i];
        break;
      }
    }
  }
  engine::Vec3 toward = waypoint - from;
  toward.y = 0.0f;
  engine::Vec3 forward = engine::kForward, right = engine::kRight;
  if (const auto* camera = camera_.Get()) {
    forward = camera->GetTransform().Forward();
    forward.y = 0.0f;
    forward = engine::Normalized(forward);
    right = engine::Vec3(forward.z, 0.0f, -forward.x);
  }
  const double now = world.GetTime().UnscaledTime();
  if (SwitchForm(world, stick, best)) return;
  engine::Vec3 direction = engine::Normalized(toward);
  if (reach > kCloseIn) {
    // Pushing into the enemy it is about to fight is not being blocked.
    if (reach > kStrikeRange * 2.0f) {
      direction = Unblock(from, direction, now);
    } else {
      headwayAt_ = now;
    }
    stick.SetAxes(glm::dot(direction, right), glm::dot(direction, forward));
  } else {
    // Close: a light touch keeps the hero facing the enemy.
    stick.SetAxes(glm::dot(direction, right) * 0.05f, glm::dot(direction, forward) * 0.05f);
    headwayAt_ = now;
  }
  if (reach > kStrikeRange) return;
  // In reach: strike on a steady beat with the punch the form shows. Punches only: a kick holds
  // the hero in place for longer and lands once where a punch lands twice.
  if (now < nextStrike_) return;
  nextStrike_ = now + kStrikeInterval;
  Click(world, ui->FindReachableByName("OnPunch_Clicked") != nullptr ? "OnPunch_Clicked"
                                                                     : "OnPunchAttack");
}

bool Autoplay::SwitchForm(engine::World& world, engine::VirtualControl& stick, float nearestEnemy) {
  auto* roster = roster_.Get();
  const int forms = static_cast<int>(roster->players.size());
  if (forms < 2) return false;
  // Every form fights: after each kill the next one in the roster takes over.
  const int kills = game::GameController::enemiesKilled;
  if (kills > killsSeen_) wantedForm_ = (roster->playerIndex + 1) % forms;
  killsSeen_ = kills;
  if (wantedForm_ < 0 || wantedForm_ == roster->playerIndex) {
    wantedForm_ = -1;
    return false;
  }
  const double now = world.GetTime().UnscaledTime();
  if (nearestEnemy < kSwitchClearance || now < nextSwitch_) return false;
  // The form buttons show only while the stick rests: let go of it, then tap.
  stick.SetAxes(0.0f, 0.0f);
  if (switchAsked_ < 0.0) switchAsked_ = now;
  switchButton_ = "SwitchPlayer:" + std::to_string(wantedForm_);
  if (world.GetSystem<engine::UiSystem>()->FindReachableByName(switchButton_) == nullptr) {
    if (now - switchAsked_ < kSwitchPatience) return true;
  } else {
    Click(world, switchButton_.c_str());
  }
  // A refused switch (mid-switch, in the air, no button) is asked again a little later.
  switchAsked_ = -1.0;
  nextSwitch_ = now + kSwitchRetry;
  return held_ != nullptr;
}

engine::Vec3 Autoplay::Unblock(const engine::Vec3& from, const engine::Vec3& toward, double now) {
  engine::Vec3 moved = from - headwayFrom_;
  moved.y = 0.0f;
  if (engine::Length(moved) >= kHeadway) {
    headwayFrom_ = from;
    headwayAt_ = now;
  } else if (now - headwayAt_ > kBlockedAfter && now >= asideUntil_) {
    asideUntil_ = now + kAsideFor;
    asideSign_ = -asideSign_;
    headwayAt_ = now + kAsideFor;
  }
  if (now >= asideUntil_) return toward;
  // Aside and a little back, away from whatever stands in front.
  const engine::Vec3 side(toward.z * asideSign_, 0.0f, -toward.x * asideSign_);
  return engine::Normalized(side * 0.9f - toward * 0.4f);
}

}  // namespace app
