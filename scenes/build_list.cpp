#include "scenes/build_list.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/physics_types.h"
#include "engine/core/world.h"
#include "engine/ui/ui_types.h"

namespace scenes {
namespace {

// A scene with one preparation step and nothing to build yet.
engine::SceneDefinition EmptyScene(const char* name) {
  return {name, [](engine::World&) {
            engine::ScenePlan plan;
            plan.steps.push_back([] {});
            return plan;
          }};
}

}  // namespace

std::vector<engine::SceneDefinition> BuildList() {
  return {EmptyScene(kStartupScene), EmptyScene(kGameplayScene), EmptyScene(kMainMenuScene)};
}

std::vector<std::string> RegisterContent(engine::World& /*world*/) {
  return {};
}

void AddToReport(const engine::World& /*world*/, nlohmann::json& /*report*/) {}

}  // namespace scenes
