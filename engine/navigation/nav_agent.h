// An agent that walks its object over the navigation mesh: enemies, civilians, cars.
//
// The agent joins the NavigationSystem's crowd when enabled, at its object's position snapped to
// the mesh, and leaves it when disabled (a disabled agent no longer moves its object). While in
// the crowd the system moves the object once a frame, after the routines; code that moves the
// object itself (spawning, teleporting) makes the agent warp there on the next update. Enabled
// again, it rejoins where its object stands and plans anew to the destination it had. An agent
// whose object is off the mesh waits off the crowd (with one warning) until it is near the mesh.
//
// Paths are found asynchronously: after SetDestination the agent may show PathPending() for a few
// frames while it already walks along the first part found. Every operation may be called in any
// frame phase; reads reflect the last crowd update.
#pragma once

#include <limits>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ComponentTypes;
class NavigationSystem;

class NavAgent : public Component {
 public:
  // Tuning, also set from data. Changes take effect on the next crowd update.
  float speed = 3.5f;             // m/s, top walking speed
  float acceleration = 8.0f;      // m/s², for speeding up, braking and steering
  float angularSpeed = 120.0f;    // degrees/s, turning towards the walking direction
  float stoppingDistance = 0.0f;  // m: brakes to a halt this far (along the path) from the end
  float radius = 0.5f;            // m, for keeping apart from other agents
  float height = 2.0f;            // m
  float baseOffset = 0.0f;        // m: the object's pivot is this far above the mesh surface
  bool obstacleAvoidance = true;  // steer around other agents (off: only pushed apart)
  bool updateRotation = true;     // turn the object towards its velocity

  // Asks for a path to the mesh point nearest `target`. False (and the old path is kept) when the
  // agent is not on a mesh or no mesh is near `target` (NavigationSettings::placementExtents).
  // An unreachable target is accepted: the path is then partial, to the nearest reachable point.
  // Asking again for the destination the agent already has (the same target, its path found or
  // being found) costs nothing: the path is kept and no new search starts.
  bool SetDestination(const Vec3& target);
  // The agent walks (or is about to walk) to `target`: the last accepted SetDestination asked for
  // exactly that point, and its path is held or being found.
  bool IsHeadingFor(const Vec3& target) const;
  // The mesh point the last accepted SetDestination snapped to; the agent's position when it has
  // no destination.
  Vec3 Destination() const;
  // Stopped, the agent brakes (at its acceleration) and stands, keeping its path and destination;
  // unstopped it walks on along the same path.
  void SetStopped(bool stopped);
  bool IsStopped() const { return stopped_; }
  // Metres along the path still to walk. +infinity while a path is pending (kUnknownDistance), so
  // "RemainingDistance() <= stoppingDistance" never reads as arrived before the path is known;
  // 0 with no path.
  float RemainingDistance() const;
  static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();
  // A path is held (even once walked to its end) until ResetPath or a new destination.
  bool HasPath() const;
  bool PathPending() const;
  // The held path ends short of the destination, at the nearest reachable point.
  bool IsPathPartial() const;
  // Current velocity in m/s (zero off the crowd).
  Vec3 Velocity() const;
  // Moves the agent and its object to the mesh point nearest `position` at once, with zero
  // velocity; a destination is kept and a path to it requested from there. False, with nothing
  // moved, when no mesh is near.
  bool Warp(const Vec3& position);
  void SetSpeed(float metresPerSecond);
  // Drops the path and the destination; the agent brakes to a halt.
  void ResetPath();
  // In the crowd of the current mesh.
  bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  NavigationSystem* System() const;

  int crowdIndex_ = -1;
  bool stopped_ = false;
  bool hasDestination_ = false;
  bool warnedOffMesh_ = false;
  Vec3 destination_{0.0f};
  Vec3 requested_{0.0f};    // the target of the last accepted SetDestination, before snapping
  Vec3 lastWritten_{0.0f};  // the object's world position as the system last set it
};

// Registers the navigation module's component types ("NavAgent") for data.
void RegisterNavigationTypes(ComponentTypes& types);

}  // namespace engine
