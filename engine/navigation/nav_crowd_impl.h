// Private to the navigation module: the crowd of agents over one NavMesh, a thin layer over
// dtCrowd that adds what it lacks (warp, remaining distance, placement near the mesh). Agents are
// named by their slot index in the crowd. Included only by the module's .cpp files.
#pragma once

#include <DetourCrowd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

// What the crowd is told about one agent. Compared field by field so the system pushes a change
// to Detour only when something differs.
struct CrowdAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float maxSpeed = 3.5f;  // 0 halts the agent and keeps its path
  float acceleration = 8.0f;
  bool avoidance = true;
  // Far from the player: no avoidance and no corridor shortcuts (the agent follows the corners
  // of the path it was given, which is already the shortest).
  bool cheap = false;

  bool operator==(const CrowdAgentParams&) const = default;
};

class NavCrowd {
 public:
  // `placementExtents` are the half extents searched around a position for the mesh when an
  // agent is placed, warped or given a target.
  NavCrowd(std::shared_ptr<NavMesh> mesh, int maxAgents, float maxAgentRadius,
           const Vec3& placementExtents);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  bool Valid() const { return crowd_ != nullptr; }
  int Capacity() const;
  const std::shared_ptr<NavMesh>& Mesh() const { return mesh_; }

  // The mesh point nearest `position` within the placement extents.
  std::optional<Vec3> Snap(const Vec3& position) const;

  // A slot index, or -1 when no mesh is near `position` or the crowd is full (`full` says which).
  int Add(const Vec3& position, const CrowdAgentParams& params, bool& full);
  void Remove(int index);
  void SetParams(int index, const CrowdAgentParams& params);

  // Starts an asynchronous path request to the mesh point nearest `target`; returns that point,
  // or nothing (and no change) when `target` is not near the mesh.
  std::optional<Vec3> RequestTarget(int index, const Vec3& target);
  void ResetTarget(int index);
  // Moves the agent to the mesh point nearest `position` at once, with zero velocity, keeping its
  // target (a new path is requested from there). Returns the point, or nothing (and no change).
  std::optional<Vec3> Warp(int index, const Vec3& position);

  // Advances every agent by `seconds` (> 0).
  void Update(float seconds);

  Vec3 Position(int index) const;
  Vec3 Velocity(int index) const;
  // A target is set and its path is found, being found or being replanned (not failed).
  bool HasTarget(int index) const;
  bool PathPending(int index) const;
  bool HasPath(int index) const;
  bool PathPartial(int index) const;
  // Metres along the path still to walk: from the agent through the crowd's next corners, then
  // the straight path through the rest of the corridor to its end. +infinity while a path is
  // pending, 0 without a target. Most calls cost only the corners (see TailCache).
  float RemainingDistance(int index) const;
  // True when the path's end is among the agent's next few corners and no farther than
  // `distance`. Cheap enough for every agent every frame.
  bool EndWithin(int index, float distance) const;

 private:
  // The straight-path length from the agent's last known corner to the end, kept per agent: it
  // changes only when the agent passes a corner or its path changes, so most frames a remaining
  // distance costs a few additions instead of string pulling through the whole corridor.
  struct TailCache {
    dtPolyRef from = 0;
    float start[3] = {0, 0, 0};
    float target[3] = {0, 0, 0};
    int count = -1;
    uint32_t hash = 0;
    float length = 0.0f;
  };

  const dtCrowdAgent& Agent(int index) const;
  float TailLength(int index, const dtCrowdAgent& agent, const float* corner, dtPolyRef from) const;

  std::shared_ptr<NavMesh> mesh_;
  dtCrowd* crowd_ = nullptr;
  Vec3 placementExtents_;
  mutable std::vector<float> straightPath_;  // scratch for TailLength
  mutable std::vector<TailCache> tails_;     // by slot
};

}  // namespace engine
