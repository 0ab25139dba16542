/*
 * Drives a navigation agent and an animator from one state value. A routine reads currentState
 * each frame and runs the matching step; walk and run differ only in speed and animation value and
 * share OnMove, which steers the agent round the way points. Both components are held by handles
 * checked before use, so a step carries on without whichever is missing.
 */
#include "game/npc/human_fsm.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/platform/log.h"

namespace game {

void HumanFSM::HumanSetting::Fields(engine::FieldVisitor& f) {
  f.Field("idleSpeed", idleSpeed);
  f.Field("wayPoints", wayPoints);
  f.Field("walkSpeed", walkSpeed);
  f.Field("wayPointIndx", wayPointIndx);
  f.Field("runSpeed", runSpeed);
  f.Field("BehaveType", BehaveType);
}

void HumanFSM::Fields(engine::FieldVisitor& f) {
  f.Field("currentState", currentState);
  f.Field("humanSettings", humanSettings);
}

void HumanFSM::OnStart() {
  anim = GetComponent<engine::Animator>();
  agent = GetComponent<engine::NavAgent>();
  if (!agent) {
    engine::Log::Warning("HumanFSM on \"", GetObject().Name(),
                         "\": no NavAgent on the object; the civilian stands where it is");
  }
  currentState = HState::WALK;
  // Set before the routine starts, since its loop tests the flag ahead of the first step and would
  // end at once.
  IsAlive = true;
  StartRoutine(HumanFSMBehaviour());
}

engine::Routine HumanFSM::HumanFSMBehaviour() {
  // One state step per frame; the loop is the routine starting itself afresh while alive.
  while (IsAlive) {
    switch (currentState) {
      case HState::IDLE:
        OnIdleBehave();
        break;
      case HState::WALK:
        OnWalkBehave();
        break;
      case HState::RUN:
        OnRunBehave();
        break;
      case HState::DIE:
        OnDieBehave();
        break;
    }
    co_await engine::NextFrame();
  }
}

// Leaves wayPointIndx and requested_ as they are, so a later walk or run step heads for the same
// way point once Resume lifts the stop.
void HumanFSM::OnIdleBehave() {
  if (engine::NavAgent* a = agent.Get()) {
    a->SetSpeed(humanSettings.idleSpeed);
    a->SetStopped(true);
  }
}

void HumanFSM::OnWalkBehave() {
  Resume(humanSettings.walkSpeed);
  SetBehave(kBehaveWalk);
  OnMove();
}

void HumanFSM::OnRunBehave() {
  Resume(humanSettings.runSpeed);
  SetBehave(kBehaveRun);
  OnMove();
}

// Clearing IsAlive ends the loop at its next test, so it takes no further step.
void HumanFSM::OnDieBehave() {
  IsAlive = false;
  SetBehave(kBehaveDeath);
  if (engine::NavAgent* a = agent.Get()) a->SetStopped(true);
}

void HumanFSM::OnMove() {
  const std::vector<Placement>& points = humanSettings.wayPoints;
  if (points.empty()) {
    warnedNoPoints_.Warn("HumanFSM on \"", GetObject().Name(),
                         "\": no way points; the civilian stands where it is");
    return;
  }
  const int count = static_cast<int>(points.size());
  if (humanSettings.wayPointIndx < 0 || humanSettings.wayPointIndx >= count) {
    humanSettings.wayPointIndx = 0;  // a start index from data that this loop does not have
  }
  const engine::Vec3 point = points[static_cast<std::size_t>(humanSettings.wayPointIndx)].position;
  const float d = CalculateDistance(GetTransform().Position(), point);
  if (d >= kSwitchPointDistance) {
    engine::NavAgent* a = agent.Get();
    // requested_ starts empty and so differs from any point. It is stored only when SetDestination
    // returns true, so a refused request is tried again on the next step.
    if (a != nullptr && requested_ != point && a->SetDestination(point)) requested_ = point;
  } else {
    // Only the index moves here; the next step asks for the new destination. With three points the
    // index goes 0, 1, 2 and back to 0.
    ++humanSettings.wayPointIndx;
    if (humanSettings.wayPointIndx >= count) humanSettings.wayPointIndx = 0;
  }
}

float HumanFSM::CalculateDistance(const engine::Vec3& _current, const engine::Vec3& _target) const {
  return engine::Distance(_current, _target);
}

void HumanFSM::SetBehave(float value) {
  if (engine::Animator* animator = anim.Get()) animator->SetFloat(humanSettings.BehaveType, value);
}

void HumanFSM::Resume(float speed) {
  if (engine::NavAgent* a = agent.Get()) {
    a->SetStopped(false);
    a->SetSpeed(speed);
  }
}

}  // namespace game
