#include "app/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/input/input_system.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_system.h"
#include "game/heroes/player_manager.h"
#include "game/mission/game_controller.h"
#include "game/npc/enemy_fsm.h"
#include "game/ui/ui_manager.h"
#include "packages/character/third_person_camera.h"

namespace app {
namespace {

// Close enough to strike, in metres between the hero's and the enemy's origins.
constexpr float kStrikeRange = 1.4f;
constexpr double kStrikeInterval = 0.45;  // seconds between strikes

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
  if (world.Scenes().ActiveScene().name == "MainMenu") return Menu(world);
  if (world.Scenes().ActiveScene().name != "Gameplay") return;
  auto* hud = world.FindComponent<game::ui::UiManager>(true);
  auto* controller = world.FindComponent<game::GameController>(true);
  if (hud == nullptr || controller == nullptr) return;
  const auto& menus = hud->uiManagerproperties.menus;
  if (menus.size() > 0 && Visible(menus[0])) return Click(world, "OnNextClicked");
  if (menus.size() > 1 && Visible(menus[1])) return Click(world, "OnReplayClicked");
  if (menus.size() > 2 && Visible(menus[2])) return Click(world, "OnPauseAndResume");
  if (Visible(controller->messagePopup)) return Click(world, "OnUnderstandClick");
  Fight(world);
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
  auto* input = world.GetSystem<engine::InputSystem>();
  auto* roster = world.FindComponent<game::PlayerManager>();
  if (input == nullptr || roster == nullptr) return;
  engine::VirtualControl& stick = input->Control("PlayerControl");
  const engine::Transform* hero = roster->GetCurrentPlayer();
  if (hero == nullptr || !game::UiManager::IsPlayerAlive) {
    stick.SetAxes(0.0f, 0.0f);
    return;
  }
  const engine::Vec3 from = hero->Position();
  const game::EnemyFSM* target = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const game::EnemyFSM* enemy : world.FindComponents<game::EnemyFSM>()) {
    if (!enemy->alive) continue;
    const float d = engine::Distance(from, enemy->GetTransform().Position());
    if (d < best) {
      best = d;
      target = enemy;
    }
  }
  if (target == nullptr) {
    stick.SetAxes(0.0f, 0.0f);
    return;
  }
  // The stick moves the hero relative to the follow camera's view, flattened on the ground.
  engine::Vec3 toward = target->GetTransform().Position() - from;
  toward.y = 0.0f;
  engine::Vec3 forward = engine::kForward, right = engine::kRight;
  if (const auto* camera = world.FindComponent<packages::ThirdPersonCamera>()) {
    forward = camera->GetTransform().Forward();
    forward.y = 0.0f;
    forward = engine::Normalized(forward);
    right = engine::Vec3(forward.z, 0.0f, -forward.x);
  }
  const engine::Vec3 direction = engine::Normalized(toward);
  {
    static double lastTrace = 0.0;
    const double t = world.GetTime().UnscaledTime();
    if (std::getenv("AP_TRACE") && t - lastTrace >= 1.0) {
      lastTrace = t;
      auto* h = world.FindComponent<game::ui::UiManager>(true);
      std::fprintf(
          stderr,
          "TR t=%.0f hero=(%.1f,%.1f) hp=%.0f tgt=%d st=%d thp=%.0f tpos=(%.1f,%.1f) d=%.1f\n", t,
          from.x, from.z, h ? h->uiManagerproperties.playerHealth : -1.0f,
          static_cast<int>(target->enemyType), static_cast<int>(target->state),
          target->fsmSettings.totalHealth, target->GetTransform().Position().x,
          target->GetTransform().Position().z, best);
    }
  }
  if (best > kStrikeRange) {
    stick.SetAxes(glm::dot(direction, right), glm::dot(direction, forward));
    return;
  }
  // In range: a light touch keeps the hero facing the enemy; strike on a steady beat.
  stick.SetAxes(glm::dot(direction, right) * 0.05f, glm::dot(direction, forward) * 0.05f);
  const double now = world.GetTime().UnscaledTime();
  if (now < nextStrike_) return;
  nextStrike_ = now + kStrikeInterval;
  Click(world, (strikes_++ % 3 == 2) ? "OnKick_Clicked" : "OnPunch_Clicked");
}

}  // namespace app
