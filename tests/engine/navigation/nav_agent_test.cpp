// Agents in a world: walking round a building, stopping and going on along the same path, the
// remaining distance, disabling, partial paths, warping, time scale 0, scene switches, data.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/object_template.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/log.h"
#include "support/world_fixture.h"

namespace {

using engine::NavAgent;
using engine::Vec3;

// 40 x 40 ground (top at y = 0) with a 6 x 6 building in the middle, and a 10 x 10 island beyond
// a 5 m gap at x = 25..35. The mesh is baked once for all tests.
std::shared_ptr<engine::NavMesh> TestMesh() {
  // A static local is initialised once, on the first call, and every test then shares the same
  // mesh; a test that changed it would change it for the others as well.
  static const std::shared_ptr<engine::NavMesh> mesh = [] {
    engine::NavMeshInput input;
    // Boxes are given as centre and half size: centre y -0.5 with half height 0.5 puts the top at
    // 0, and half width 20 spans -20 to 20. The island spans x 25 to 35, so the gap starts at x =
    // 20.
    input.AddGroundBox({0, -0.5f, 0}, {20, 0.5f, 20});
    input.AddGroundBox({30, -0.5f, 0}, {5, 0.5f, 5});
    input.AddObstacle({0, 2, 0}, {3, 2, 3});
    return engine::NavMeshBuilder::Bake(input);
  }();
  return mesh;
}

bool InsideBuilding(const Vec3& p) {
  // Height is ignored, and standing exactly on the wall line doesn't count as inside.
  return std::abs(p.x) < 3.0f && std::abs(p.z) < 3.0f;
}

class NavAgentTest : public test::WorldTest {
 protected:
  NavAgentTest() : navigation(world.AddSystem<engine::NavigationSystem>()) {
    // The mesh is set before any test makes an agent, so an agent placed on it joins as soon as it
    // is created.
    navigation.SetNavMesh(TestMesh());
  }

  NavAgent& MakeAgent(const Vec3& position, const char* name = "Walker") {
    engine::Object& object = world.CreateObject(name);
    // Placed before the component is added. The agent looks for the mesh where the object stands
    // at that moment, and the default origin would be inside the building.
    object.GetTransform().SetPosition(position);
    return object.AddComponent<NavAgent>();
  }
  // Returns a copy, so a stored position can be compared with a later one after the agent has
  // moved.
  Vec3 Where(const NavAgent& agent) const { return agent.GetTransform().Position(); }

  // Steps until the agent is within `tolerance` of `target` (ground distance) or `frames` run
  // out; returns whether it got there. Checks that it never enters the building on the way.
  bool WalkTo(NavAgent& agent, const Vec3& target, int frames, float tolerance = 0.3f) {
    // Steps before it measures, so at least one frame runs even when the agent is already at the
    // target.
    for (int i = 0; i < frames; ++i) {
      Step();
      EXPECT_FALSE(InsideBuilding(Where(agent)))
          << "frame " << i << " at " << Where(agent).x << ", " << Where(agent).z;
      Vec3 d = Where(agent) - target;
      // Height is left out because the walking surface may lie slightly off the target's y.
      d.y = 0.0f;
      if (engine::Length(d) < tolerance) return true;
    }
    return false;
  }

  engine::NavigationSystem& navigation;
};

TEST_F(NavAgentTest, WalksRoundTheBuildingAndFacesWhereItGoes) {
  NavAgent& agent = MakeAgent({-12, 0, 0.2f});
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_NEAR(Where(agent).y, 0.0f, 0.05f) << "snapped onto the mesh";
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  EXPECT_NEAR(agent.Destination().x, 12.0f, 0.01f);

  // The largest sideways distance from the line z = 0. The straight way leads through the
  // building, whose sides are at z = 3 and -3, so more than 3 proves a detour.
  float widest = 0.0f;
  bool facedForward = false;
  // The frame limit ends the loop if the agent gets stuck; the distance check after it then fails
  // instead of the test hanging.
  for (int i = 0; i < 600 && engine::Distance(Where(agent), {12, 0, 0}) > 0.3f; ++i) {
    Step();
    ASSERT_FALSE(InsideBuilding(Where(agent))) << "frame " << i;
    widest = std::max(widest, std::abs(Where(agent).z));
    const Vec3 v = agent.Velocity();
    // Facing is checked only at walking speed, since the agent is still turning while it starts.
    // One frame within 10 degrees is enough, as corners make it lag behind again.
    if (engine::Length(v) > 3.0f) {
      facedForward |= engine::Angle(agent.GetTransform().Forward(), v) < 10.0f;
      EXPECT_LE(engine::Length(v), agent.speed + 0.01f);
    }
  }
  EXPECT_LT(engine::Distance(Where(agent), {12, 0, 0}), 0.3f) << "arrived";
  EXPECT_GT(widest, 3.0f) << "went round, not through";
  EXPECT_TRUE(facedForward) << "turned towards its velocity";
  EXPECT_TRUE(agent.HasPath());
  EXPECT_FALSE(agent.IsPathPartial());
}

TEST_F(NavAgentTest, StopsAndGoesOnAlongTheSamePath) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  Steps(100);  // 2 s: on the way, before the building's corner
  // Both are read before the stop, to show later that stopping changed neither the target nor more
  // of the path than the braking distance.
  const Vec3 destination = agent.Destination();
  const float remaining = agent.RemainingDistance();

  agent.SetStopped(true);
  EXPECT_TRUE(agent.IsStopped());
  // At 0.02 s a frame this is 1 s, enough to come to rest. The position is taken only then, so the
  // next 100 frames test standing and not braking.
  Steps(50);  // brakes at its acceleration
  const Vec3 halted = Where(agent);
  Steps(100);
  EXPECT_LT(engine::Distance(Where(agent), halted), 1e-4f) << "stands while stopped";
  EXPECT_LT(engine::Length(agent.Velocity()), 1e-3f);
  EXPECT_TRUE(agent.HasPath()) << "keeps its path";
  EXPECT_EQ(agent.Destination(), destination);
  EXPECT_LT(agent.RemainingDistance(), remaining);
  EXPECT_GT(agent.RemainingDistance(), remaining - 2.0f) << "braking takes under 2 m";

  agent.SetStopped(false);
  EXPECT_TRUE(WalkTo(agent, {12, 0, 0}, 600)) << "arrives after going on";
  EXPECT_EQ(agent.Destination(), destination);
}

TEST_F(NavAgentTest, RemainingDistanceShrinksWhileWalking) {
  NavAgent& agent = MakeAgent({-12, 0, -1});
  ASSERT_TRUE(agent.SetDestination({12, 0, 1}));
  // The way found by a direct query serves as the yardstick. The straight line would be about 24.1
  // m, but the path has to bend round the building.
  const float pathLength = navigation.FindPath({-12, 0, -1}, {12, 0, 1}).Length();
  // The distance is unknown until the search is done, and that happens during frames, so the test
  // waits, for 20 frames at most.
  for (int i = 0; i < 20 && agent.PathPending(); ++i)
    Step();
  ASSERT_FALSE(agent.PathPending());
  float previous = agent.RemainingDistance();
  // A tolerance of 1 m, because the agent may already have walked a little during the wait.
  EXPECT_NEAR(previous, pathLength, 1.0f);
  for (int i = 0; i < 600 && previous > 0.05f; ++i) {
    Step();
    const float now = agent.RemainingDistance();
    // Small increases are allowed, since the distance is worked out anew each frame as the agent
    // steers round corners.
    EXPECT_LE(now, previous + 0.05f) << "frame " << i;
    previous = now;
  }
  EXPECT_LT(previous, 0.3f);
}

TEST_F(NavAgentTest, PendingPathReadsAsUnknownDistance) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  // Zero also means that there is no path, so a distance of 0 alone doesn't show that an agent has
  // arrived.
  EXPECT_EQ(agent.RemainingDistance(), 0.0f) << "no path: nothing to walk";
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  EXPECT_TRUE(agent.PathPending()) << "paths are found in the crowd update";
  EXPECT_EQ(agent.RemainingDistance(), NavAgent::kUnknownDistance);
  // Dropping the path also withdraws a search that has not run yet.
  agent.ResetPath();
  EXPECT_FALSE(agent.PathPending());
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavAgentTest, AskingAgainForTheSameDestinationKeepsThePath) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  for (int i = 0; i < 20 && agent.PathPending(); ++i)
    Step();
  ASSERT_TRUE(agent.HasPath());
  const float before = agent.RemainingDistance();
  // Game code often sets the target again each frame. If every call began a new search, the path
  // would be pending each time and the agent might never get going.
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(agent.IsHeadingFor({12, 0, 0}));
    ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
    EXPECT_FALSE(agent.PathPending()) << "frame " << i << ": a new search for the same target";
    Step();
  }
  // The 30 frames last 0.6 s, so more than half a metre of progress shows that the repeated calls
  // didn't hold it up.
  EXPECT_LT(agent.RemainingDistance(), before - 0.5f) << "it walks on meanwhile";
  // A different target is a new request; so is the same target once the path was dropped.
  EXPECT_FALSE(agent.IsHeadingFor({12, 0, 2}));
  ASSERT_TRUE(agent.SetDestination({12, 0, 2}));
  EXPECT_TRUE(agent.PathPending());
  for (int i = 0; i < 20 && agent.PathPending(); ++i)
    Step();
  // After a reset the agent no longer heads anywhere, so the very same target has to start a
  // search again.
  agent.ResetPath();
  EXPECT_FALSE(agent.IsHeadingFor({12, 0, 2}));
  ASSERT_TRUE(agent.SetDestination({12, 0, 2}));
  EXPECT_TRUE(agent.PathPending());
}

TEST_F(NavAgentTest, DisabledAgentStandsStillAndLeavesTheCrowd) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  Steps(20);
  agent.SetEnabled(false);
  // Leaves the crowd at once, without waiting for a frame.
  EXPECT_EQ(navigation.AgentCount(), 0);
  const Vec3 left = Where(agent);
  Steps(100);
  EXPECT_EQ(Where(agent), left);
  EXPECT_FALSE(agent.SetDestination({0, 0, 10})) << "a disabled agent takes no destination";

  agent.SetEnabled(true);
  EXPECT_EQ(navigation.AgentCount(), 1);
  EXPECT_LT(engine::Distance(Where(agent), left), 0.05f) << "joins where it stands";
  // The target is still the one from before it was disabled; the refused call above must not have
  // replaced it.
  EXPECT_TRUE(WalkTo(agent, {12, 0, 0}, 600)) << "keeps its destination";
}

TEST_F(NavAgentTest, UnreachableTargetIsAPartialPathToTheNearestPoint) {
  NavAgent& agent = MakeAgent({10, 0, 0});
  // Accepted although no way leads there: only the target's place on the mesh is checked now, and
  // the missing link shows later as a partial path.
  ASSERT_TRUE(agent.SetDestination({30, 0, 0})) << "the island is on the mesh";
  Steps(300);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_TRUE(agent.IsPathPartial());
  // Near the nearest point: Detour ends a partial path in the polygon whose entry lies nearest
  // the target, so the end may sit a few metres along the edge.
  EXPECT_NEAR(Where(agent).x, 19.5f, 0.3f) << "at the edge facing the island";
  EXPECT_LT(std::abs(Where(agent).z), 6.0f);
  EXPECT_LT(agent.RemainingDistance(), 0.3f);
}

TEST_F(NavAgentTest, DestinationFarFromTheMeshIsRefused) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({-12, 0, 10}));
  // The ground ends at z = 20, so the nearest mesh is some 40 m away.
  EXPECT_FALSE(agent.SetDestination({0, 0, 60}));
  // The agent's own y is used for comparison, because the stored target was snapped to the mesh
  // and its exact height isn't the point here.
  EXPECT_EQ(agent.Destination(), Vec3(-12, agent.Destination().y, 10)) << "old one kept";
  EXPECT_TRUE(WalkTo(agent, {-12, 0, 10}, 300));
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndKeepsTheDestination) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  Steps(50);
  ASSERT_TRUE(agent.Warp({8, 0.5f, 8}));
  EXPECT_LT(engine::Distance(Where(agent), {8, 0, 8}), 0.05f) << "snapped to the ground";
  // Read before the next frame, so the speed must be reset by the warp itself.
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  Step();
  // A wider tolerance than before the step, since the agent may already have walked for one frame.
  EXPECT_LT(engine::Distance(Where(agent), {8, 0, 8}), 0.2f) << "walks on from there";
  EXPECT_TRUE(WalkTo(agent, {12, 0, 0}, 300));

  EXPECT_FALSE(agent.Warp({0, 0, 0})) << "inside the building, 3.5 m from the nearest ground";
  EXPECT_LT(engine::Distance(Where(agent), {12, 0, 0}), 0.3f) << "a refused warp moves nothing";
}

TEST_F(NavAgentTest, MovingTheObjectByCodeWarpsTheAgent) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  Steps(50);
  // The agent is not told of this move; the next frame has to notice that the transform differs
  // from where the crowd left it, and must take over the new place.
  agent.GetTransform().SetPosition({10, 0, -10});
  Step();
  EXPECT_LT(engine::Distance(Where(agent), {10, 0, -10}), 0.2f) << "not pulled back";
  EXPECT_TRUE(WalkTo(agent, {12, 0, 0}, 300));
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesAgents) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  Steps(30);
  world.GetTime().SetTimeScale(0.0f);
  const Vec3 frozen = Where(agent);
  // Frames go on at time scale 0, but each has zero length, so the position must stay exactly
  // equal.
  Steps(100);
  EXPECT_EQ(Where(agent), frozen);
  world.GetTime().SetTimeScale(1.0f);
  Steps(10);
  EXPECT_GT(engine::Distance(Where(agent), frozen), 0.1f);
}

TEST_F(NavAgentTest, StoppingDistanceHaltsShortOfTheEnd) {
  NavAgent& agent = MakeAgent({-12, 0, 8});
  // The way at z = 8 is straight and clear of the building, so the remaining distance at rest is a
  // plain length: at most 3, and more than 2 because braking begins 3 m out.
  agent.stoppingDistance = 3.0f;
  ASSERT_TRUE(agent.SetDestination({12, 0, 8}));
  Steps(600);
  EXPECT_LT(engine::Length(agent.Velocity()), 0.05f);
  const float remaining = agent.RemainingDistance();
  EXPECT_LE(remaining, 3.0f);
  EXPECT_GT(remaining, 2.0f) << "brakes from 3 m out, not at the end";
  EXPECT_FALSE(agent.IsStopped()) << "arrival is not the stopped flag";
}

TEST_F(NavAgentTest, SceneSwitchClearsTheMeshAndAgentsRejoinANewOne) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  // Calls the handler directly and loads no scene, so the agent's object survives and can be seen
  // without a mesh.
  navigation.OnSceneUnloading();
  EXPECT_FALSE(navigation.HasNavMesh());
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(navigation.SamplePosition({0, 0, 10}, 1.0f).has_value());
  const Vec3 before = Where(agent);
  Steps(20);
  EXPECT_EQ(Where(agent), before) << "no mesh, no movement";

  NavAgent& late = MakeAgent({5, 0, 10}, "Late");
  EXPECT_FALSE(late.IsOnNavMesh()) << "waits for a mesh";
  // Setting a mesh takes in all waiting agents at once, with no frame between: the one that lost
  // its mesh and the one created without any.
  navigation.SetNavMesh(TestMesh());
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(late.IsOnNavMesh());
  EXPECT_EQ(navigation.AgentCount(), 2);
  EXPECT_TRUE(WalkTo(agent, {12, 0, 0}, 600)) << "its destination carried over";
}

TEST_F(NavAgentTest, AgentOffTheMeshWaitsAndWarnsOnce) {
  engine::Log::ClearCapture();
  NavAgent& placedLater = MakeAgent({0, 0, 0}, "PlacedLater");  // inside the building
  // Being off the mesh at creation is normal for code that places an object afterwards, so the
  // warning is held back until a frame has passed.
  placedLater.GetTransform().SetPosition({-10, 0, -10});        // placed before the next frame
  NavAgent& lost = MakeAgent({0, 0, 80}, "Lost");
  // Several frames, so that a warning repeated each frame would show up in the count.
  Steps(3);
  EXPECT_TRUE(placedLater.IsOnNavMesh());
  EXPECT_FALSE(lost.IsOnNavMesh());
  EXPECT_FALSE(lost.SetDestination({10, 0, 10}));
  const auto warnings = engine::Log::CapturedWarnings();
  ASSERT_EQ(warnings.size(), 1u) << "only the agent still off the mesh a frame later, once";
  EXPECT_NE(warnings[0].find("\"Lost\""), std::string::npos) << warnings[0];

  // No call tells the agent to try again; while it is off the mesh it keeps looking as frames go
  // by.
  lost.GetTransform().SetPosition({10, 0, 10});
  Step();
  EXPECT_TRUE(lost.IsOnNavMesh()) << "joins once near the mesh";
}

TEST_F(NavAgentTest, DistantAgentsUseCheapUpdates) {
  MakeAgent({-15, 0, -15}, "Near");
  MakeAgent({15, 0, 15}, "Far");
  // Agents further than the radius from the focus get the cheap update. Near stands right on it,
  // and Far is about 42 m away, beyond the 10 m.
  navigation.SetFocus({-15, 0, -15}, 10.0f);
  Step();
  EXPECT_EQ(navigation.CheapAgentCount(), 1);
  // Now both are inside the radius of 30: Near is about 29.2 m from the focus and Far about 15.8
  // m.
  navigation.SetFocus({0, 0, 10}, 30.0f);
  Step();
  EXPECT_EQ(navigation.CheapAgentCount(), 0);
  // Without a focus no distance applies, so every agent gets the full update.
  navigation.ClearFocus();
  Step();
  EXPECT_EQ(navigation.CheapAgentCount(), 0);
}

TEST_F(NavAgentTest, AgentIsMadeFromDataWithItsFields) {
  // Must come before parsing, because a component type that isn't registered is an error.
  engine::RegisterNavigationTypes(world.Types());
  // In nlohmann's list syntax a list of pairs that each start with a text becomes an object. The
  // extra braces round the component are what make "components" an array with one object in it.
  const nlohmann::json node = {{"name", "Civilian"},
                               {"position", {5, 0, -10}},
                               {"components",
                                {{{"type", "NavAgent"},
                                  {"speed", 1.5},
                                  {"angularSpeed", 90},
                                  {"stoppingDistance", 0.5},
                                  {"obstacleAvoidance", false},
                                  {"updateRotation", false}}}}};
  std::vector<std::string> errors;
  const auto parsed = engine::ParseObjectTemplate(node, "test.json", "/templates/0", world.Types(),
                                                  world.Layers(), errors);
  ASSERT_TRUE(parsed.has_value()) << (errors.empty() ? "" : errors.front());
  engine::Object& object = world.Instantiate(*parsed);
  NavAgent* agent = object.GetComponent<NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->speed, 1.5f);
  EXPECT_FLOAT_EQ(agent->angularSpeed, 90.0f);
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
  EXPECT_FALSE(agent->obstacleAvoidance);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_TRUE(agent->IsOnNavMesh());
  // The line x = 5 passes the building, whose side is at x = 3, so the agent can walk straight at
  // its full speed.
  ASSERT_TRUE(agent->SetDestination({5, 0, 10}));
  Steps(100);
  // The small margin allows for rounding; a default speed used in place of the data's 1.5 would
  // show here if it were higher.
  EXPECT_LE(engine::Length(agent->Velocity()), 1.51f) << "walks at its data speed";
}

TEST_F(NavAgentTest, DestroyedAgentLeavesTheCrowd) {
  NavAgent& agent = MakeAgent({-12, 0, 0});
  // A second agent, so that the crowd still has someone to update after the first is gone.
  MakeAgent({-12, 0, 4}, "Other").SetDestination({12, 0, 4});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  Step();
  // `agent` refers to a component of this object and must not be used from here on.
  world.Destroy(agent.GetObject());
  Step();
  EXPECT_EQ(navigation.AgentCount(), 1);
  Steps(20);  // the crowd goes on without touching the freed slot
}

}  // namespace
