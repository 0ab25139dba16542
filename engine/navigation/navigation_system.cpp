/*
 * Keeps a registered agent either in the crowd, where crowdIndex_ names its entry in slots_, or in
 * waiting_ until it can be placed on the mesh. A frame first retries the waiting agents, then
 * takes in moved objects, the focus and changed agent fields, then advances the crowd and writes
 * the results to the objects. The position written last is remembered in lastWritten_, which is
 * how the next frame tells a move made by code from the system's own. A crowd belongs to one mesh,
 * so a new mesh sends its agents through waiting_ again.
 */
#include "engine/navigation/navigation_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_crowd_impl.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// An object farther than this (m) from where the system last put it has been moved by code.
constexpr float kMovedByCode = 1e-3f;
// Below this speed (m/s) an agent keeps its heading instead of turning to a jittery velocity.
constexpr float kTurnSpeed = 0.1f;
// Focus hysteresis: an agent goes cheap beyond radius x this, and back within the radius.
constexpr float kFocusHysteresis = 1.1f;

}  // namespace

struct NavigationSystem::Slot {
  Handle<NavAgent> agent;
  // Compared with the wanted parameters on each sync, so an unchanged agent costs no call into the
  // crowd.
  CrowdAgentParams pushed;
  // Kept from frame to frame, because the focus test depends on which side the agent was on
  // before.
  bool cheap = false;
};

NavigationSystem::NavigationSystem(NavigationSettings settings) : settings_(settings) {
  assert(settings_.maxAgents > 0 && settings_.maxAgentRadius > 0.0f &&
         "navigation settings: maxAgents and maxAgentRadius must be positive");
}

// Defined here because the header only declares NavCrowd and Slot, and destroying the members
// needs both types complete.
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
  for (Slot& slot : slots_) {
    if (NavAgent* agent = slot.agent.Get()) {
      // The index refers to the old crowd, so it is cleared before that crowd goes; a stale one
      // would later pick a wrong entry in slots_.
      agent->crowdIndex_ = -1;
      waiting_.push_back(agent);
    }
  }
  slots_.clear();
  agentCount_ = 0;
  crowd_.reset();
  mesh_ = std::move(mesh);
  if (!mesh_) return;

  crowd_ = std::make_unique<NavCrowd>(mesh_, settings_.maxAgents, settings_.maxAgentRadius,
                                      settings_.placementExtents);
  if (!crowd_->Valid()) {
    Log::Warning("Navigation: could not set up a crowd of ", settings_.maxAgents, " agents");
    crowd_.reset();
    return;
  }
  // One entry for each crowd index, sized once per crowd, so references into slots_ stay valid
  // while agents join and leave. It must be done before JoinWaiting, which writes to it.
  slots_.resize(static_cast<std::size_t>(crowd_->Capacity()));
  JoinWaiting();
}

std::optional<Vec3> NavigationSystem::SamplePosition(const Vec3& point, float maxDistance) const {
  if (!mesh_) return std::nullopt;
  return mesh_->SamplePosition(point, maxDistance);
}

NavPath NavigationSystem::FindPath(const Vec3& from, const Vec3& to) const {
  if (!mesh_) return {};
  return mesh_->FindPath(from, to);
}

std::optional<NavRaycastHit> NavigationSystem::Raycast(const Vec3& from, const Vec3& to) const {
  if (!mesh_) return std::nullopt;
  return mesh_->Raycast(from, to);
}

void NavigationSystem::SetFocus(const Vec3& point, float radius) {
  focus_ = point;
  // A negative radius counts as 0, which makes every agent not exactly at the point cheap.
  focusRadius_ = std::max(0.0f, radius);
  hasFocus_ = true;
}

int NavigationSystem::AgentCount() const {
  return agentCount_;
}

int NavigationSystem::CheapAgentCount() const {
  // An entry counts only while its handle still refers to an agent, since cheap alone may be left
  // over from one that is gone.
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) {
    return s.cheap && static_cast<bool>(s.agent);
  }));
}

// --- membership --------------------------------------------------------------------------------

void NavigationSystem::Register(NavAgent& agent) {
  if (agent.crowdIndex_ >= 0) return;
  const Handle<NavAgent> handle(&agent);
  if (std::find(waiting_.begin(), waiting_.end(), handle) != waiting_.end()) return;
  // No warning yet: code often creates the object, adds the agent and only then places it.
  if (!TryJoin(agent, false)) waiting_.push_back(handle);
}

void NavigationSystem::Unregister(NavAgent& agent) {
  const Handle<NavAgent> handle(&agent);
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), handle), waiting_.end());
  if (agent.crowdIndex_ < 0) return;
  if (crowd_) {
    crowd_->Remove(agent.crowdIndex_);
    slots_[static_cast<std::size_t>(agent.crowdIndex_)] = Slot{};
    --agentCount_;
  }
  agent.crowdIndex_ = -1;
}

bool NavigationSystem::TryJoin(NavAgent& agent, bool warn) {
  if (!crowd_) return false;
  Slot slot;
  slot.agent = &agent;
  // The agent has no crowd index yet, so the stopping distance is not considered here; the next
  // sync does that.
  slot.pushed = WantedParams(agent, slot);
  const Vec3 foot = agent.GetTransform().Position() - Vec3(0.0f, agent.baseOffset, 0.0f);
  bool full = false;
  const int index = crowd_->Add(foot, slot.pushed, full);
  if (index < 0) {
    // Warns once per agent; the flag is cleared when it joins, so a waiting agent retried each
    // frame does not flood the log.
    if (warn && !agent.warnedOffMesh_) {
      agent.warnedOffMesh_ = true;
      if (full) {
        Log::Warning("NavAgent on \"", agent.GetObject().Name(), "\": the crowd is full (",
                     settings_.maxAgents, " agents); raise NavigationSettings::maxAgents");
      } else {
        Log::Warning("NavAgent on \"", agent.GetObject().Name(), "\": no navigation mesh near (",
                     foot.x, ", ", foot.y, ", ", foot.z, "); it waits off the mesh");
      }
    }
    return false;
  }
  agent.crowdIndex_ = index;
  agent.warnedOffMesh_ = false;
  slots_[static_cast<std::size_t>(index)] = std::move(slot);
  ++agentCount_;
  PlaceObject(agent, crowd_->Position(index));
  // A destination set while waiting, or kept from the previous mesh, is requested now that there
  // is an index to request it for. If the crowd refuses it, the agent forgets it.
  if (agent.hasDestination_ && !crowd_->RequestTarget(index, agent.destination_)) {
    agent.hasDestination_ = false;
  }
  return true;
}

void NavigationSystem::JoinWaiting() {
  if (!crowd_ || waiting_.empty()) return;
  std::vector<Handle<NavAgent>> still;
  for (const Handle<NavAgent>& handle : waiting_) {
    NavAgent* agent = handle.Get();
    // Handles of destroyed agents, and agents that have joined meanwhile, drop out of the list
    // here.
    if (agent == nullptr || agent->crowdIndex_ >= 0) continue;
    if (!TryJoin(*agent, true)) still.push_back(handle);
  }
  waiting_ = std::move(still);
}

// --- per-agent state ---------------------------------------------------------------------------

CrowdAgentParams NavigationSystem::WantedParams(const NavAgent& agent, const Slot& slot) const {
  CrowdAgentParams p;
  // Limited to what the crowd was set up for: with maxAgentRadius 2, a radius of 3 becomes 2, and
  // 0 becomes 0.01.
  p.radius = std::max(0.01f, std::min(agent.radius, settings_.maxAgentRadius));
  p.height = std::max(0.01f, agent.height);
  p.acceleration = std::max(0.0f, agent.acceleration);
  p.avoidance = agent.obstacleAvoidance;
  p.cheap = slot.cheap;
  bool halt = agent.stopped_;
  if (!halt && agent.stoppingDistance > 0.0f && agent.crowdIndex_ >= 0) {
    // Only an agent with an index is asked about, as only then is there surely a crowd. Halting
    // sets the top speed to 0 and leaves the destination alone, so the agent can go on when the
    // condition no longer holds.
    halt = crowd_->EndWithin(agent.crowdIndex_, agent.stoppingDistance);
  }
  p.maxSpeed = halt ? 0.0f : std::max(0.0f, agent.speed);
  return p;
}

void NavigationSystem::SyncAgent(NavAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  Slot& slot = slots_[static_cast<std::size_t>(agent.crowdIndex_)];
  const CrowdAgentParams wanted = WantedParams(agent, slot);
  if (wanted == slot.pushed) return;
  crowd_->SetParams(agent.crowdIndex_, wanted);
  slot.pushed = wanted;
}

bool NavigationSystem::WarpAgent(NavAgent& agent, const Vec3& position) {
  // The crowd works with points on the ground, the object may sit above them: with baseOffset 1,
  // an object at y 3 has its foot at y 2. PlaceObject adds the offset again.
  const Vec3 foot = position - Vec3(0.0f, agent.baseOffset, 0.0f);
  if (agent.crowdIndex_ < 0) {
    // Waiting off the mesh: try to join at the new place.
    if (!crowd_ || !crowd_->Snap(foot)) return false;
    agent.GetTransform().SetPosition(position);
    Register(agent);
    return agent.crowdIndex_ >= 0;
  }
  const std::optional<Vec3> placed = crowd_->Warp(agent.crowdIndex_, foot);
  if (!placed) return false;
  PlaceObject(agent, *placed);
  return true;
}

void NavigationSystem::PlaceObject(NavAgent& agent, const Vec3& meshPoint) {
  Transform& transform = agent.GetTransform();
  transform.SetPosition(meshPoint + Vec3(0.0f, agent.baseOffset, 0.0f));
  // Read back: under a parent the stored position may round differently from what was set.
  agent.lastWritten_ = transform.Position();
}

void NavigationSystem::WriteBack(NavAgent& agent, float deltaTime) {
  // Runs once per frame after all crowd updates, so the turn below is limited by the whole frame's
  // time, not by one update's step.
  PlaceObject(agent, crowd_->Position(agent.crowdIndex_));
  if (!agent.updateRotation) return;
  Vec3 velocity = crowd_->Velocity(agent.crowdIndex_);
  // Slopes must not tilt the object, so only horizontal motion sets the heading and counts towards
  // kTurnSpeed.
  velocity.y = 0.0f;
  if (Length(velocity) < kTurnSpeed) return;
  Transform& transform = agent.GetTransform();
  transform.SetRotation(RotateTowards(transform.Rotation(), LookRotation(velocity),
                                      std::max(0.0f, agent.angularSpeed) * deltaTime));
}

// --- frame -------------------------------------------------------------------------------------

void NavigationSystem::OnFrameUpdate(float deltaTime) {
  if (!crowd_) return;
  JoinWaiting();

  const float nearSq = focusRadius_ * focusRadius_;
  const float farSq = nearSq * kFocusHysteresis * kFocusHysteresis;
  for (Slot& slot : slots_) {
    NavAgent* agent = slot.agent.Get();
    if (agent == nullptr) continue;
    const Vec3 position = agent->GetTransform().Position();
    // Checked before the crowd moves, because WriteBack would otherwise overwrite the position
    // code has set.
    if (SqrLength(position - agent->lastWritten_) > kMovedByCode * kMovedByCode) {
      if (!WarpAgent(*agent, position)) {
        // Moved off the mesh by code: the agent leaves the crowd and waits where the code put
        // it, joining again once it is near the mesh.
        Unregister(*agent);
        waiting_.push_back(agent);
        // Unregister has emptied this slot and set the index to -1, so there is nothing left to
        // sync.
        continue;
      }
    }
    if (hasFocus_) {
      const float d = SqrLength(position - focus_);
      // Two thresholds stop an agent near the edge from switching every frame. With radius 50 it
      // turns cheap beyond 55 m (squared, 3025) and returns to full updates at 50 m (2500) or
      // nearer.
      slot.cheap = slot.cheap ? d > nearSq : d > farSq;
    } else {
      slot.cheap = false;
    }
    SyncAgent(*agent);
  }

  if (deltaTime <= 0.0f) return;  // time scale 0: agents stand still
  // Rounds up so no update exceeds the limit: 0.25 s with a limit of 0.1 s gives 3 updates of
  // about 0.083 s. The small subtraction keeps a frame of just 0.1 s at one update despite float
  // rounding.
  const int updates =
      std::max(1, static_cast<int>(std::ceil(deltaTime / settings_.maxUpdateSeconds - 1e-4f)));
  const float step = deltaTime / static_cast<float>(updates);
  for (int i = 0; i < updates; ++i)
    crowd_->Update(step);

  for (Slot& slot : slots_) {
    if (NavAgent* agent = slot.agent.Get()) WriteBack(*agent, deltaTime);
  }
}

}  // namespace engine
