// A headless scene for the city-life tests: the enemy scene (physics, a flat 80 x 80 navigation
// mesh, a player stand-in) plus the civilian and traffic templates and the civilian animation
// controller from data/, drawing left out.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/settings_store.h"
#include "game/core/placement.h"
#include "game/npc/car_fsm.h"
#include "game/npc/detector.h"
#include "game/npc/human_fsm.h"
#include "game/npc/npc_test_scene.h"
#include "packages/tween/register.h"
#include "packages/tween/rotation_tween.h"

namespace test {

class CityLifeScene : public NpcScene {
 protected:
  CityLifeScene() {
    world.SetSettings(&settings);  // in memory: the sound switches read as on
    engine::RegisterAudioTypes(world.Types());
    packages::RegisterTweenTypes(world.Types());
    const char* controller = "data/animation/civilian.json";
    const auto errors = animation.Library().Load(ReadJson(controller), controller);
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const char* file : {"data/templates/traffic.json", "data/templates/props.json"}) {
      const nlohmann::json data = ReadJson(file);
      for (std::size_t i = 0; i < data["templates"].size(); ++i) {
        std::vector<std::string> problems;
        auto parsed = engine::ParseObjectTemplate(WithoutDrawing(data["templates"][i]), file,
                                                  "/templates/" + std::to_string(i), world.Types(),
                                                  world.Layers(), problems);
        EXPECT_TRUE(parsed.has_value()) << (problems.empty() ? "" : problems.front());
        if (parsed) world.Templates().Add(std::move(*parsed));
      }
    }
  }

  // A civilian from its data template, set up as the level controller does.
  game::HumanFSM& Civilian(const engine::Vec3& at, const std::vector<engine::Vec3>& points,
                           game::HState state = game::HState::WALK) {
    engine::Object& object =
        world.Instantiate(*world.Templates().Find("Civilian"), at, engine::kIdentity);
    auto* fsm = object.GetComponent<game::HumanFSM>();
    std::vector<game::Placement> wayPoints;
    for (const engine::Vec3& p : points)
      wayPoints.push_back({p, engine::kIdentity});
    fsm->SetupState(state);
    fsm->SetupWayPoints(wayPoints);
    return *fsm;
  }

  // A route as the city builds one: an object at the first point, one child per further point.
  engine::Object& Route(const std::vector<engine::Vec3>& points) {
    engine::Object& first = world.CreateObject("Route");
    first.GetTransform().SetPosition(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      engine::Object& point = world.CreateObject("Point_" + std::to_string(i), &first);
      point.GetTransform().SetPosition(points[i]);
    }
    return first;
  }

  // A car from the traffic template at `at`, facing +Z, on `route` (driving to its point
  // `index`), in `state`, setting off `startingWait` seconds after its start. Made under an
  // inactive holder so the route is in place when its CarFSM is created, as the city does it.
  game::CarFSM& Car(const engine::Vec3& at, engine::Object* route, int index,
                    game::CarState state = game::CarState::PATROL, float startingWait = 0.0f) {
    engine::Object& holder = world.CreateObject("Traffic");
    holder.SetActive(false);
    engine::Object& car =
        world.Instantiate(*world.Templates().Find("TrafficCar"), at, engine::kIdentity, &holder);
    auto* fsm = car.GetComponent<game::CarFSM>();
    fsm->carSettings.wayPointParent.object = route;
    fsm->carSettings.wayPointIndx = index;
    fsm->carSettings.currentState = state;
    fsm->StartingWait = startingWait;
    holder.SetActive(true);
    return *fsm;
  }

  // A static box with a tag, standing on the ground, `size` metres wide along x.
  engine::Object& Obstacle(const std::string& tag, const engine::Vec3& at, float size = 1.0f) {
    engine::Object& box = world.CreateObject(tag + "Obstacle");
    box.SetTag(tag);
    box.GetTransform().SetPosition(at + engine::Vec3(0, 0.75f, 0));
    box.AddComponent<engine::BoxCollider>().SetSize({size, 1.5f, 0.5f});
    return box;
  }

  engine::SettingsStore settings;

  static packages::RotationTween* Wheel(game::CarFSM& car, const char* name) {
    engine::Object* wheel = car.GetObject().Find(name);
    return wheel != nullptr ? wheel->GetComponent<packages::RotationTween>() : nullptr;
  }
  // How many of the four wheel spins are on.
  static int SpinningWheels(game::CarFSM& car) {
    int spinning = 0;
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
      const packages::RotationTween* tween = Wheel(car, name);
      spinning += tween != nullptr && tween->IsActiveAndEnabled();
    }
    return spinning;
  }
};

}  // namespace test
