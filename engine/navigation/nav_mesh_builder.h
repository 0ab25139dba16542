// Baking a navigation mesh, in one call or spread over frames.
//
// The mesh is tiled: a NavMeshBakeJob builds one tile per Step(), so a scene load can bake as
// one of its preparation steps per frame and stay responsive. Bad input (an index out of range, no
// triangles) is reported with Log::Warning and gives no mesh; a tile that Recast cannot build is
// left empty with a warning and the rest of the mesh is kept.
//
//   NavMeshBakeJob job(std::move(input), settings);
//   while (!job.Step()) {}                // or one Step() per frame
//   std::shared_ptr<NavMesh> mesh = job.TakeResult();
#pragma once

#include <memory>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_input.h"

namespace engine {

class NavMeshBakeJob {
 public:
  // Takes the input by value: the job keeps it until it is done. Checks the input at once; a job
  // with bad input is done at once with no result.
  explicit NavMeshBakeJob(NavMeshInput input, NavMeshSettings settings = {});
  ~NavMeshBakeJob();
  // A moved-from job may only be destroyed or assigned to.
  NavMeshBakeJob(NavMeshBakeJob&&) noexcept;
  NavMeshBakeJob& operator=(NavMeshBakeJob&&) noexcept;

  // Builds the next tile. Returns true once every tile is built (and from then on); further calls
  // do nothing.
  bool Step();
  bool Done() const;
  // Tiles built so far over all tiles, 0..1 (1 once done, even after a failure).
  float Progress() const;
  // The number of Step() calls still needed (all of them before the first), for planning one
  // step per frame.
  int StepCount() const;

  // The baked mesh once Done(), else null. Null as well when the input was bad or no tile held
  // any walkable polygon. Hands the mesh over: a second call gives null.
  std::shared_ptr<NavMesh> TakeResult();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

struct NavMeshBuilder {
  // Runs a whole NavMeshBakeJob at once.
  static std::shared_ptr<NavMesh> Bake(NavMeshInput input, NavMeshSettings settings = {});
};

}  // namespace engine
