/*
 * Polls the process-wide rope state once a frame and hands its two ending states to the hero,
 * which does the work and sets the following state itself. The only state written here is the
 * reset to Normal at start.
 */
#include "game/rope_flight/rope_hero_state_manager.h"

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "game/core/object_refs.h"
#include "game/rope_flight/rope_hero_manager.h"

namespace game {

void RopeHeroStateManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("ropeHeroManager", ropeHeroManager);
}

void RopeHeroStateManager::OnStart() {
  currentRopeState = RopeState::Normal;
}

RopeHeroManager* RopeHeroStateManager::Hero() {
  return hero_.Get(*this, ropeHeroManager, "RopeHeroManager (ropeHeroManager)",
                   "the rope states are not driven");
}

void RopeHeroStateManager::OnFrame() {
  switch (currentRopeState) {
    case RopeState::EndFly:
      // A null hero skips the step and leaves the state alone, so it is tried again next frame.
      if (RopeHeroManager* hero = Hero()) hero->OnEndFly();
      break;
    case RopeState::EndClimb:
      if (RopeHeroManager* hero = Hero()) hero->OnEndClimb();
      break;
    case RopeState::Normal:
    case RopeState::StartFly:
    case RopeState::Flying:
    case RopeState::Climbing:
      break;
  }
}

}  // namespace game
