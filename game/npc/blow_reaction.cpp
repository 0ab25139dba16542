/*
 * Gives a struck enemy its sound, flash and push, and reports the blow to the scene. Land plays
 * the effects and only works out the push; the caller passes that result to KnockBack, which moves
 * the enemy over several frames. Report reads health and life from the target, so it must come
 * after the damage has been taken off.
 */
#include "game/npc/blow_reaction.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/render/figure_renderer.h"
#include "game/core/combat_target.h"
#include "game/core/hit_observer.h"
#include "game/core/sound_name_manager.h"
#include "game/heroes/hero_sound.h"

namespace game {

namespace {

constexpr float kFlashSeconds = 0.18f;  // a struck figure's light fades over this
constexpr float kReelSeconds = 0.3f;    // a figure that cannot be moved reels back and returns
constexpr float kPushAtOnce = 0.45f;    // the share of the push left that each frame moves

bool AgentLive(const engine::Object& object) {
  const auto* agent = object.GetComponent<engine::NavAgent>();
  return agent != nullptr && agent->IsActiveAndEnabled() && agent->IsOnNavMesh();
}

}  // namespace

float BlowReaction::KnockBackDistance(float damage, bool killing) {
  // The doubling comes after the clamp, so a killing blow can pass kKnockBackMax. Damage 50 gives
  // 0.45 m, or 0.9 m when killing; damage 200 gives 1.8, cut to 1.2 m, or 2.4 m when killing;
  // damage 5 gives 0.045, raised to 0.1 m.
  const float metres = std::clamp(damage / 50.0f * kKnockBackPer50, kKnockBackMin, kKnockBackMax);
  return killing ? metres * 2.0f : metres;
}

BlowReaction::Push BlowReaction::Land(engine::Component& enemy, float damage,
                                      const engine::Vec3& from, bool killing) {
  PlaySceneSound(enemy, killing ? SoundNameManager::EnemyDie : SoundNameManager::EnemyHit);
  engine::Object& object = enemy.GetObject();
  auto* figure = object.GetComponentInChildren<engine::FigureRenderer>();
  if (figure != nullptr) {
    figure->Flash(killing ? engine::Vec3(1.0f, 0.35f, 0.2f) : engine::Vec3(1.0f),
                  killing ? 0.9f : 0.75f, kFlashSeconds);
  }
  engine::Vec3 away = enemy.GetTransform().Position() - from;
  away.y = 0.0f;
  // A blow from straight above or from the same spot has no direction along the ground, and a zero
  // vector cannot be normalised. Sound and flash have already played.
  if (engine::Length(away) <= 1e-3f) return {};
  away = engine::Normalized(away);
  const float metres = KnockBackDistance(damage, killing);
  // A killing blow throws the body however it stands; a living enemy moves only on its mesh.
  if (killing || AgentLive(object)) return {away, metres};
  if (figure != nullptr) figure->Recoil(away * metres, kReelSeconds);
  return {};
}

engine::Routine BlowReaction::KnockBack(engine::Component* enemy, engine::Vec3 direction,
                                        float distance) {
  // Most of the way at once, then easing out: a shove, not a glide.
  float left = distance;
  // A push of 1 m moves 0.45 m, then about 0.25 m, then 0.14 m; after 8 frames less than 1 cm is
  // left and is dropped. A distance of 0 takes no step.
  for (int step = 0; step < kKnockBackFrames && left > 1e-3f; ++step) {
    const float move = left * kPushAtOnce;
    left -= move;
    engine::Transform& transform = enemy->GetTransform();
    const engine::Vec3 to = transform.Position() + direction * move;
    auto* agent = enemy->GetComponent<engine::NavAgent>();
    // The transform is set directly when there is no active agent or when the warp is refused.
    if (agent == nullptr || !agent->IsActiveAndEnabled() || !agent->Warp(to)) {
      transform.SetPosition(to);
    }
    co_await engine::NextFrame();
  }
}

void BlowReaction::Report(engine::Component& enemy, const CombatTarget& target, float damage) {
  auto* observer = enemy.GetWorld().FindComponent<HitObserver>();
  if (observer == nullptr) return;
  HitReport hit;
  hit.target = &enemy.GetObject();
  hit.damage = damage;
  hit.healthFraction = target.HealthFraction();
  hit.killed = !target.IsTargetAlive();
  hit.figureHeight = target.TargetHeight();
  // Six tenths up the figure: 1.08 m above the target's position for a height of 1.8 m.
  hit.at = target.TargetPosition() + engine::kUp * (hit.figureHeight * 0.6f);
  observer->OnHit(hit);
}

float BlowReaction::FigureHeight(const engine::Object& root) {
  if (const auto* figure = root.GetComponentInChildren<engine::FigureRenderer>()) {
    return figure->style.height;
  }
  return 1.8f;
}

}  // namespace game
