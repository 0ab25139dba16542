// The navigation module's system: the current scene's navigation mesh, the crowd of NavAgents
// walking on it, and path queries.
//
// Frame contract: OnFrameUpdate advances every agent by the frame's game time (so at time scale 0
// agents stand still) and writes their positions, and if they ask for it their rotations, to their
// objects' transforms. Game code reads agents after that, in OnLateFrame, or in the next frame's
// steps. An object moved by code since the last position the system wrote is warped there (snapped
// to the mesh) before the crowd moves.
//
// Lifetime: add the system to the world before any NavAgent is enabled. The mesh is set by the
// scene build (SetNavMesh) and cleared when a scene is unloaded. Agents enabled while there is no
// mesh wait and join the crowd, at their objects' positions, when one is set.
//
// Cheaper updates for a big city: with a focus set (the player), agents farther than its radius
// skip obstacle avoidance (they still keep apart by collision and follow their paths). That is the
// costly part of a crowd update; a player does not see it missing at that distance.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavAgent;
class NavCrowd;
struct CrowdAgentParams;

struct NavigationSettings {
  // Crowd slots; an agent enabled when all are taken stays off the crowd with a warning.
  int maxAgents = 512;
  // The largest agent radius the crowd is tuned for (m); cars are about 1.5.
  float maxAgentRadius = 2.0f;
  // Half extents (m) searched around a point for the mesh when an agent is placed, warped or
  // given a destination. A destination farther from the mesh than this is refused.
  Vec3 placementExtents{3.0f, 4.0f, 3.0f};
  // A frame longer than this (s of game time) moves the crowd in several updates, so avoidance
  // and corners stay stable at low frame rates or high time scales.
  float maxUpdateSeconds = 0.1f;
};

class NavigationSystem : public System {
 public:
  explicit NavigationSystem(NavigationSettings settings = {});
  ~NavigationSystem() override;

  // Replaces the mesh. Agents in the crowd move over to the new mesh at their current positions
  // (those off it wait), and keep their destinations (a new path is requested). Null clears.
  void SetNavMesh(std::shared_ptr<NavMesh> mesh);
  void ClearNavMesh() { SetNavMesh(nullptr); }
  const std::shared_ptr<NavMesh>& GetNavMesh() const { return mesh_; }
  bool HasNavMesh() const { return mesh_ != nullptr; }

  // Queries on the current mesh; with no mesh they find nothing.
  std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) const;
  NavPath FindPath(const Vec3& from, const Vec3& to) const;
  std::optional<NavRaycastHit> Raycast(const Vec3& from, const Vec3& to) const;

  // Agents farther than `radius` (m) from `point` skip obstacle avoidance until they come back
  // within it. Call once a frame with the player's position; ClearFocus gives every agent full
  // updates again.
  void SetFocus(const Vec3& point, float radius);
  void ClearFocus() { hasFocus_ = false; }

  // Agents in the crowd, and of those, the ones on cheap updates this frame.
  int AgentCount() const;
  int CheapAgentCount() const;
  const NavigationSettings& Settings() const { return settings_; }

  void OnFrameUpdate(float deltaTime) override;
  void OnSceneUnloading() override { ClearNavMesh(); }

  // For NavAgent. Register in OnEnable, Unregister in OnDisable; both are idempotent.
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  // The crowd of the current mesh, or null.
  NavCrowd* Crowd() const { return crowd_.get(); }
  // Pushes the agent's fields and state to the crowd now (after SetStopped, SetSpeed, ...).
  void SyncAgent(NavAgent& agent);
  // Moves an agent to the mesh point nearest `position` (its object is then at that point plus
  // its base offset). Returns false, leaving it where it was, when no mesh is near.
  bool WarpAgent(NavAgent& agent, const Vec3& position);

 private:
  struct Slot;  // one crowd slot: its agent and what was last pushed to Detour

  bool TryJoin(NavAgent& agent, bool warn);
  void JoinWaiting();
  CrowdAgentParams WantedParams(const NavAgent& agent, const Slot& slot) const;
  void WriteBack(NavAgent& agent, float deltaTime);
  void PlaceObject(NavAgent& agent, const Vec3& meshPoint);

  NavigationSettings settings_;
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<Slot> slots_;  // by crowd index; complete in the .cpp
  std::vector<Handle<NavAgent>> waiting_;
  Vec3 focus_{0.0f};
  float focusRadius_ = 0.0f;
  bool hasFocus_ = false;
  int agentCount_ = 0;
};

}  // namespace engine
