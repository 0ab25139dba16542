// Loading levels one after the other in one run: the city's navigation mesh is baked at most once,
// and every later load walks on that same mesh.

#include "engine/navigation/nav_mesh_cache.h"
#include "engine/navigation/navigation_system.h"
#include "scene_world.h"

namespace {

using LevelLoad = scenetest::SceneWorld;

TEST_F(LevelLoad, ALaterLevelInTheSameRunDoesNotBakeTheCityAgain) {
  engine::NavMeshCache& cache = engine::NavMeshCache::Process();
  Load(1, 1);
  auto* navigation = world.GetSystem<engine::NavigationSystem>();
  ASSERT_NE(navigation, nullptr);
  ASSERT_TRUE(navigation->HasNavMesh());
  const auto first = navigation->GetNavMesh();
  const engine::NavMeshCache::Stats before = cache.GetStats();

  for (int level : {2, 1}) {
    Load(1, level);
    ASSERT_TRUE(navigation->HasNavMesh()) << "level " << level;
    EXPECT_EQ(navigation->GetNavMesh(), first) << "level " << level;
  }
  EXPECT_EQ(cache.GetStats().misses, before.misses) << "a bake in a later load";
  EXPECT_EQ(cache.GetStats().memoryHits, before.memoryHits + 2);
}

}  // namespace
