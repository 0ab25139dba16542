#include <DetourCommon.h>

#include <cassert>
#include <limits>

#include "engine/navigation/nav_crowd_impl.h"
#include "engine/navigation/nav_mesh_impl.h"

namespace engine {
namespace {

constexpr unsigned char kAvoidanceConfig = 0;

dtCrowdAgentParams ToDetour(const CrowdAgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.acceleration;
  d.maxSpeed = p.maxSpeed;
  // Ranges as multiples of the radius: neighbours within 8 radii steer each other (Detour's
  // samples use 12; 8 costs less in dense streets and still reacts a second ahead at walking
  // speed), the corridor is shortcut within 30.
  d.collisionQueryRange = p.radius * 8.0f;
  d.pathOptimizationRange = p.radius * 30.0f;
  d.separationWeight = 2.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
  if (!p.cheap) d.updateFlags |= DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (p.avoidance && !p.cheap) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  d.obstacleAvoidanceType = kAvoidanceConfig;
  d.queryFilterType = 0;
  return d;
}

// Detour replans now and then (a partial path near its end, a blocked corridor) while the agent
// walks on along its old corridor; to the caller that is still the path it has.
bool Replanning(const dtCrowdAgent& a) {
  return a.targetReplan && a.targetState != DT_CROWDAGENT_TARGET_NONE &&
         a.targetState != DT_CROWDAGENT_TARGET_FAILED &&
         a.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool Pending(const dtCrowdAgent& a) {
  return !Replanning(a) && (a.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                            a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                            a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool Holding(const dtCrowdAgent& a) {
  return (a.targetState == DT_CROWDAGENT_TARGET_VALID || Replanning(a)) &&
         a.corridor.getPathCount() > 0;
}

}  // namespace

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, int maxAgents, float maxAgentRadius,
                   const Vec3& placementExtents)
    : mesh_(std::move(mesh)), placementExtents_(placementExtents) {
  crowd_ = dtAllocCrowd();
  if (crowd_ == nullptr || !crowd_->init(maxAgents, maxAgentRadius, mesh_->Internal().mesh)) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  crowd_->getEditableFilter(0)->setIncludeFlags(kWalkablePolyFlag);
  // Medium-quality adaptive sampling: about half the cost of Detour's default for avoidance that
  // still reads well at walking speeds.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(kAvoidanceConfig);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(kAvoidanceConfig, &avoidance);
  straightPath_.resize(static_cast<std::size_t>(NavMesh::kMaxPathPolygons) * 3);
  tails_.resize(static_cast<std::size_t>(maxAgents));
}

NavCrowd::~NavCrowd() {
  dtFreeCrowd(crowd_);
}

int NavCrowd::Capacity() const {
  return crowd_->getAgentCount();
}

const dtCrowdAgent& NavCrowd::Agent(int index) const {
  assert(index >= 0 && index < crowd_->getAgentCount() && "crowd slot out of range");
  return *crowd_->getAgent(index);
}

std::optional<Vec3> NavCrowd::Snap(const Vec3& position) const {
  Vec3 nearest;
  if (mesh_->Internal().FindNearest(position, placementExtents_, nearest) == 0) return std::nullopt;
  return nearest;
}

int NavCrowd::Add(const Vec3& position, const CrowdAgentParams& params, bool& full) {
  full = false;
  const std::optional<Vec3> placed = Snap(position);
  if (!placed) return -1;
  const dtCrowdAgentParams detour = ToDetour(params);
  const int index = crowd_->addAgent(Ptr(*placed), &detour);
  full = index < 0;
  if (index >= 0) tails_[static_cast<std::size_t>(index)] = TailCache{};
  if (index >= 0 && Agent(index).state == DT_CROWDAGENT_STATE_INVALID) {
    // Detour's own placement search is smaller than ours; put it where we found the mesh.
    Warp(index, *placed);
  }
  return index;
}

void NavCrowd::Remove(int index) {
  crowd_->removeAgent(index);
}

void NavCrowd::SetParams(int index, const CrowdAgentParams& params) {
  const dtCrowdAgentParams detour = ToDetour(params);
  crowd_->updateAgentParameters(index, &detour);
}

std::optional<Vec3> NavCrowd::RequestTarget(int index, const Vec3& target) {
  Vec3 nearest;
  const dtPolyRef ref = mesh_->Internal().FindNearest(target, placementExtents_, nearest);
  if (ref == 0 || !crowd_->requestMoveTarget(index, ref, Ptr(nearest))) return std::nullopt;
  return nearest;
}

void NavCrowd::ResetTarget(int index) {
  crowd_->resetMoveTarget(index);
}

std::optional<Vec3> NavCrowd::Warp(int index, const Vec3& position) {
  Vec3 nearest;
  const dtPolyRef ref = mesh_->Internal().FindNearest(position, placementExtents_, nearest);
  if (ref == 0) return std::nullopt;
  // dtCrowd has no teleport: restart the agent's corridor and local state at the new point.
  dtCrowdAgent& a = *crowd_->getEditableAgent(index);
  a.corridor.reset(ref, Ptr(nearest));
  a.boundary.reset();
  a.partial = false;
  a.topologyOptTime = 0.0f;
  a.targetReplanTime = 0.0f;
  a.nneis = 0;
  a.ncorners = 0;
  a.desiredSpeed = 0.0f;
  dtVset(a.dvel, 0.0f, 0.0f, 0.0f);
  dtVset(a.nvel, 0.0f, 0.0f, 0.0f);
  dtVset(a.vel, 0.0f, 0.0f, 0.0f);
  dtVcopy(a.npos, Ptr(nearest));
  a.state = DT_CROWDAGENT_STATE_WALKING;
  if (a.targetState != DT_CROWDAGENT_TARGET_NONE &&
      a.targetState != DT_CROWDAGENT_TARGET_VELOCITY && a.targetRef != 0) {
    const float target[3] = {a.targetPos[0], a.targetPos[1], a.targetPos[2]};
    crowd_->requestMoveTarget(index, a.targetRef, target);
  }
  return nearest;
}

void NavCrowd::Update(float seconds) {
  crowd_->update(seconds, nullptr);
}

Vec3 NavCrowd::Position(int index) const {
  return ToVec3(Agent(index).npos);
}
Vec3 NavCrowd::Velocity(int index) const {
  return ToVec3(Agent(index).vel);
}

bool NavCrowd::HasTarget(int index) const {
  const dtCrowdAgent& a = Agent(index);
  return a.targetState != DT_CROWDAGENT_TARGET_NONE && a.targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavCrowd::PathPending(int index) const {
  return Pending(Agent(index));
}

bool NavCrowd::HasPath(int index) const {
  return Holding(Agent(index));
}

bool NavCrowd::PathPartial(int index) const {
  const dtCrowdAgent& a = Agent(index);
  return Holding(a) && a.partial;
}

float NavCrowd::RemainingDistance(int index) const {
  const dtCrowdAgent& a = Agent(index);
  if (Pending(a)) return std::numeric_limits<float>::infinity();
  if (!Holding(a)) return 0.0f;
  const float* position = a.npos;
  if (a.ncorners == 0) {
    // No corners since the last warp or path change: pull the string now.
    constexpr int kHead = 4;
    float points[kHead * 3];
    unsigned char flags[kHead];
    dtPolyRef refs[kHead];
    int count = 0;
    mesh_->Internal().query->findStraightPath(a.corridor.getPos(), a.corridor.getTarget(),
                                              a.corridor.getPath(), a.corridor.getPathCount(),
                                              points, flags, refs, &count, kHead);
    float total = 0.0f;
    for (int i = 1; i < count; ++i)
      total += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    if (count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END) != 0) return total;
    return total + TailLength(index, a, &points[(count - 1) * 3], refs[count - 1]);
  }
  // The crowd's corners (found at the start of its last update, before the agent moved), then
  // the rest of the path from the cache. A first corner the move has just carried the agent past
  // is skipped, so the distance does not grow for a frame at each corner.
  int first = 0;
  if (a.ncorners > 1) {
    float toAgent[3];
    float onward[3];
    dtVsub(toAgent, position, &a.cornerVerts[0]);
    dtVsub(onward, &a.cornerVerts[3], &a.cornerVerts[0]);
    if (dtVdot2D(toAgent, onward) > 0.0f) first = 1;
  }
  float total = dtVdist(position, &a.cornerVerts[first * 3]);
  for (int i = first + 1; i < a.ncorners; ++i) {
    total += dtVdist(&a.cornerVerts[(i - 1) * 3], &a.cornerVerts[i * 3]);
  }
  const int last = a.ncorners - 1;
  if ((a.cornerFlags[last] & DT_STRAIGHTPATH_END) != 0) return total;
  return total + TailLength(index, a, &a.cornerVerts[last * 3], a.cornerPolys[last]);
}

float NavCrowd::TailLength(int index, const dtCrowdAgent& a, const float* corner,
                           dtPolyRef from) const {
  const dtPathCorridor& corridor = a.corridor;
  const dtPolyRef* path = corridor.getPath();
  const int pathCount = corridor.getPathCount();
  int first = 0;
  while (first < pathCount && path[first] != from)
    ++first;
  if (first == pathCount) first = 0;  // not found: pull through the whole corridor
  uint32_t hash = 2166136261u;        // FNV-1a over the polygons left to cross
  for (int i = first; i < pathCount; ++i)
    hash = (hash ^ static_cast<uint32_t>(path[i])) * 16777619u;

  TailCache& cache = tails_[static_cast<std::size_t>(index)];
  if (cache.from == from && cache.count == pathCount - first && cache.hash == hash &&
      dtVequal(cache.start, corner) && dtVequal(cache.target, corridor.getTarget())) {
    return cache.length;
  }
  int count = 0;
  mesh_->Internal().query->findStraightPath(corner, corridor.getTarget(), path + first,
                                            pathCount - first, straightPath_.data(), nullptr,
                                            nullptr, &count, NavMesh::kMaxPathPolygons);
  float length = 0.0f;
  for (int i = 1; i < count; ++i) {
    length += dtVdist(&straightPath_[(i - 1) * 3u], &straightPath_[i * 3u]);
  }
  cache = {from, {corner[0], corner[1], corner[2]}, {0, 0, 0}, pathCount - first, hash, length};
  dtVcopy(cache.target, corridor.getTarget());
  return length;
}

bool NavCrowd::EndWithin(int index, float distance) const {
  const dtCrowdAgent& a = Agent(index);
  if (!Holding(a) || a.ncorners == 0) return false;
  if ((a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) return false;
  float total = 0.0f;
  Vec3 previous = ToVec3(a.npos);
  for (int i = 0; i < a.ncorners; ++i) {
    const Vec3 corner = ToVec3(&a.cornerVerts[i * 3]);
    total += Distance(previous, corner);
    previous = corner;
  }
  return total <= distance;
}

}  // namespace engine
