#include "scenes/gameplay_scene.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_cache.h"
#include "engine/navigation/nav_mesh_file.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/ui_button.h"
#include "game/ads/scene_banner.h"
#include "game/mission/city_layout.h"
#include "game/mission/game_controller.h"
#include "game/mission/level_data.h"
#include "game/rope_flight/rope_generator.h"
#include "packages/character/third_person_camera.h"
#include "scenes/city_builder.h"
#include "scenes/content.h"
#include "scenes/gameplay_data.h"

namespace scenes {
namespace {

// What the preparation steps hand to the build.
struct GameplayLoad {
  std::shared_ptr<const GameplayData> data;  // null only when the data could not be read
  // Set only when the cache has no mesh for the city: then it is baked over the load's frames.
  std::unique_ptr<engine::NavMeshBakeJob> bake;
  std::uint64_t meshKey = 0;
  std::shared_ptr<engine::NavMesh> mesh;
};

// Takes the finished bake's mesh and keeps it for the next load (and the next run).
void TakeBake(GameplayLoad& load) {
  load.mesh = load.bake->TakeResult();
  load.bake.reset();
  engine::NavMeshCache::Process().Store(load.meshKey, load.mesh);
}

// Without a cached mesh, it is baked over this many frames of the load, an even share of its tiles
// in each (the city's 49 tiles: 7 a frame, some 80 ms), so the bar moves and the load stays short.
constexpr int kBakeFrames = 8;

void ReadData(GameplayLoad& load, const engine::World& world) {
  if (const auto* holder = world.GetSystem<GameplayDataHolder>()) {
    load.data = holder->Data();
  } else {
    // A world whose content was not registered through RegisterContent reads the files here.
    std::vector<std::string> errors;
    if (std::optional<GameplayData> data = LoadGameplayData(world, errors)) {
      load.data = std::make_shared<const GameplayData>(std::move(*data));
    }
    for (const std::string& e : errors)
      engine::Log::Warning(e);
  }
  if (!load.data) return;
  // The city is the same for every level: its mesh is baked once, then found in the cache.
  engine::NavMeshInput input = CityNavMeshInput(load.data->city);
  const engine::NavMeshSettings settings;
  load.meshKey = engine::NavMeshFile::Key(input, settings);
  load.mesh = engine::NavMeshCache::Process().Find(load.meshKey, settings);
  if (!load.mesh) load.bake = std::make_unique<engine::NavMeshBakeJob>(std::move(input), settings);
}

engine::Object* Spawn(engine::World& world, const char* templateName) {
  const engine::ObjectTemplate* t = world.Templates().Find(templateName);
  if (t == nullptr) {
    engine::Log::Warning("Gameplay: no template \"", templateName, "\"; the scene goes without it");
    return nullptr;
  }
  return &world.Instantiate(*t);
}

void Build(GameplayLoad& load, engine::World& world) {
  if (load.data) BuildCity(world, load.data->city);
  if (auto* navigation = world.GetSystem<engine::NavigationSystem>()) {
    if (load.bake) {
      while (!load.bake->Step()) {
      }
      TakeBake(load);
    }
    if (load.mesh) navigation->SetNavMesh(load.mesh);
  }

  engine::Object& camera = world.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetPosition({0, 6, -8});
  // An upright phone still sees the street ahead, not just the hero's back.
  camera.AddComponent<engine::Camera>().minHorizontalFieldOfView = 60.0f;
  camera.AddComponent<engine::AudioListener>();
  auto& follow = camera.AddComponent<packages::ThirdPersonCamera>();
  // In the open street the camera stands back and up, so the hero no longer hides the enemy.
  follow.openDistanceBonus = 1.0f;
  follow.openHeightBonus = 0.45f;
  // The rope hero's caster aims through this camera; its line is an object of its own, so the
  // rope is drawn in world space whatever the camera does. The rig it names comes later.
  engine::Object& ropeLine = world.CreateObject("RopeLine");
  auto& line = ropeLine.AddComponent<engine::LineRenderer>();
  line.SetPositionCount(2);
  line.width = 0.1f;  // drawn as a round strand, lit from one side
  line.color = {0.96f, 0.86f, 0.62f, 1.0f};
  auto& rope = camera.AddComponent<game::RopeGenerator>();
  rope.ropeHeroManager.path = "/RopeHero";
  rope.lineStartPoint.path = "/RopeHero/RopeOrigin";
  rope.linePath.path = ropeLine.Name();
  rope.linePath.object = &ropeLine;
  rope.hitPointObj = "HeroPunchEffect";  // a spark burst at the anchor that removes itself

  // The intro tour moves this camera and switches it off when the tour ends; while it is on, it is
  // drawn over the player's.
  engine::Object& introCamera = world.CreateObject("IntroCamera");
  auto& tour = introCamera.AddComponent<engine::Camera>();
  tour.depth = 1.0f;
  tour.minHorizontalFieldOfView = 60.0f;

  Spawn(world, "GameplayAudio");
  // The menu's banner would lie over the HUD's timer and kill counter.
  world.CreateObject("Banner").AddComponent<game::SceneBanner>().visible = false;
  // The rig comes first so the HUD's references to its forms resolve; it starts inactive and the
  // level controller places and activates it.
  engine::Object* rig = Spawn(world, "PlayerRig");
  if (rig != nullptr) {
    rig->SetActive(false);
    if (engine::Object* follower = rig->Find("PlayerFollower")) follow.target.object = follower;
  }
  engine::Object* hud = Spawn(world, "Hud");

  // The controller's set-up runs on its creation, so its fields are set while it is inactive.
  engine::Object& controllerObject = world.CreateObject("GameController");
  controllerObject.SetActive(false);
  auto& controller = controllerObject.AddComponent<game::GameController>();
  if (load.data) controller.UseLevelData(load.data->levels);
  controller.playerObject.object = rig;
  controller.playerCamera.object = &camera;
  controller.uiManager.object = hud;
  if (hud != nullptr) {
    controller.messagePopup.object = hud->Find("MessagePopup");
    controller.messageTitle.object = hud->Find("MessagePopup/Title");
    controller.messageDesc.object = hud->Find("MessagePopup/Description");
    // The message's confirm button belongs to the level controller, not to the HUD.
    if (engine::Object* confirm = hud->Find("MessagePopup/OnUnderstandClick")) {
      if (auto* button = confirm->GetComponent<engine::UiButton>()) {
        engine::Handle<game::GameController> target(&controller);
        button->AddListener([target] {
          if (game::GameController* c = target.Get()) c->OnUnderstandClick();
        });
      }
    } else {
      engine::Log::Warning("Gameplay: the HUD has no \"MessagePopup/OnUnderstandClick\" button");
    }
  }
  controllerObject.SetActive(true);
}

}  // namespace

engine::ScenePlan GameplayPlan(engine::World& world) {
  auto load = std::make_shared<GameplayLoad>();
  engine::ScenePlan plan;
  plan.steps.push_back([load, &world] { ReadData(*load, world); });
  for (int frame = 0; frame < kBakeFrames; ++frame) {
    const int framesLeft = kBakeFrames - frame;
    plan.steps.push_back([load, framesLeft] {
      if (!load->bake) return;
      const int tiles = (load->bake->StepCount() + framesLeft - 1) / framesLeft;
      for (int i = 0; i < tiles; ++i) {
        if (load->bake->Step()) {
          TakeBake(*load);
          break;
        }
      }
    });
  }
  plan.build = [load](engine::World& w) { Build(*load, w); };
  return plan;
}

}  // namespace scenes
