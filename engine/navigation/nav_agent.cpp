/*
 * Ties a component to its agent in the navigation system's crowd: enabling registers it, disabling
 * unregisters it, and orders and queries go to the crowd by crowdIndex_. A negative index means
 * there is no crowd agent, so calls into the crowd test it first and otherwise fall back to false,
 * zero or no action. The destination and the stopped flag are also kept here.
 */
#include "engine/navigation/nav_agent.h"

#include "engine/core/component_types.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_crowd_impl.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/log.h"

namespace engine {

NavigationSystem* NavAgent::System() const {
  return GetWorld().GetSystem<NavigationSystem>();
}

void NavAgent::Fields(FieldVisitor& fields) {
  fields.Field("speed", speed);
  fields.Field("acceleration", acceleration);
  fields.Field("angularSpeed", angularSpeed);
  fields.Field("stoppingDistance", stoppingDistance);
  fields.Field("radius", radius);
  fields.Field("height", height);
  fields.Field("baseOffset", baseOffset);
  fields.Field("obstacleAvoidance", obstacleAvoidance);
  fields.Field("updateRotation", updateRotation);
}

void NavAgent::OnEnable() {
  NavigationSystem* system = System();
  if (system == nullptr) {
    Log::Warning("NavAgent on \"", GetObject().Name(),
                 "\": the world has no NavigationSystem; add it before enabling agents");
    return;
  }
  system->Register(*this);
}

void NavAgent::OnDisable() {
  if (NavigationSystem* system = System()) system->Unregister(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
  NavigationSystem* system = System();
  if (system == nullptr || crowdIndex_ < 0) return false;
  // Asking again for the same target, say every frame, returns here without a new request to the
  // crowd.
  if (IsHeadingFor(target)) return true;
  const std::optional<Vec3> accepted = system->Crowd()->RequestTarget(crowdIndex_, target);
  // A refused target leaves the earlier destination and request as they were.
  if (!accepted) return false;
  destination_ = *accepted;
  // Kept apart from destination_ because the accepted point may differ from the one asked for.
  // IsHeadingFor compares with the request; against the accepted point, a repeated call might
  // never match.
  requested_ = target;
  hasDestination_ = true;
  return true;
}

bool NavAgent::IsHeadingFor(const Vec3& target) const {
  // The comparison is exact, so a target that moved even slightly counts as new. The crowd is
  // asked too, since the flag here only records that a request was accepted.
  return crowdIndex_ >= 0 && hasDestination_ && target == requested_ &&
         System()->Crowd()->HasTarget(crowdIndex_);
}

Vec3 NavAgent::Destination() const {
  if (hasDestination_) return destination_;
  // Without a destination this is the agent's own position, lowered by baseOffset: a height of 1.5
  // with an offset of 0.5 gives 1.0.
  return GetTransform().Position() - Vec3(0.0f, baseOffset, 0.0f);
}

void NavAgent::SetStopped(bool stopped) {
  // Stored even when there is no crowd agent; the sync runs only when there is one.
  stopped_ = stopped;
  if (NavigationSystem* system = System(); system != nullptr && crowdIndex_ >= 0) {
    system->SyncAgent(*this);
  }
}

float NavAgent::RemainingDistance() const {
  if (crowdIndex_ < 0) return 0.0f;
  return System()->Crowd()->RemainingDistance(crowdIndex_);
}

bool NavAgent::HasPath() const {
  return crowdIndex_ >= 0 && System()->Crowd()->HasPath(crowdIndex_);
}

bool NavAgent::PathPending() const {
  return crowdIndex_ >= 0 && System()->Crowd()->PathPending(crowdIndex_);
}

bool NavAgent::IsPathPartial() const {
  return crowdIndex_ >= 0 && System()->Crowd()->PathPartial(crowdIndex_);
}

Vec3 NavAgent::Velocity() const {
  if (crowdIndex_ < 0) return Vec3(0.0f);
  return System()->Crowd()->Velocity(crowdIndex_);
}

bool NavAgent::Warp(const Vec3& position) {
  NavigationSystem* system = System();
  // Tests the enabled state rather than crowdIndex_, so an enabled agent without a crowd index
  // still reaches WarpAgent.
  return system != nullptr && IsActiveAndEnabled() && system->WarpAgent(*this, position);
}

void NavAgent::SetSpeed(float metresPerSecond) {
  speed = metresPerSecond;
  if (NavigationSystem* system = System(); system != nullptr && crowdIndex_ >= 0) {
    system->SyncAgent(*this);
  }
}

void NavAgent::ResetPath() {
  // Cleared with or without a crowd agent, so Destination() goes back to the agent's own position.
  hasDestination_ = false;
  if (crowdIndex_ >= 0) System()->Crowd()->ResetTarget(crowdIndex_);
}

void RegisterNavigationTypes(ComponentTypes& types) {
  types.Register<NavAgent>("NavAgent");
}

}  // namespace engine
