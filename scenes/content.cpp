/*
 * Prepares a world for the game's data: it registers the component types, names the layers and
 * reads the data folder into the engine's libraries. RegisterTypes and NameLayers must run before
 * LoadData, which hands both tables to the template loader. Problems are gathered as text and
 * returned together, so one bad file doesn't hide those in the next.
 */
#include "scenes/content.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/animation/animation_system.h"
#include "engine/animation/animation_types.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/core/json_file.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "game/ads/register.h"
#include "game/core/game_layers.h"
#include "game/core/register.h"
#include "game/heroes/register.h"
#include "game/mission/register.h"
#include "game/npc/register.h"
#include "game/rope_flight/register.h"
#include "game/ui/menu_register.h"
#include "game/ui/register.h"
#include "packages/adsdk/register.h"
#include "packages/character/register.h"
#include "packages/controls/register.h"
#include "packages/tween/register.h"

namespace scenes {
namespace {

// Every .json file of a data folder, sorted so loading is repeatable.
std::vector<std::string> JsonFiles(const std::filesystem::path& folder) {
  // Looks in the folder itself, not in its subfolders, and matches the extension exactly. The sort
  // is needed because the order of a directory listing is unspecified.
  std::vector<std::string> files;
  // With an error code, a folder that can't be opened gives an empty list instead of an exception,
  // so a missing folder adds no error to LoadData's list.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void Append(std::vector<std::string>& all, const std::vector<std::string>& more) {
  all.insert(all.end(), more.begin(), more.end());
}

}  // namespace

// A component type that data names has to be entered here, through its module's function, before
// any template is loaded.
void RegisterTypes(engine::World& world) {
  engine::ComponentTypes& types = world.Types();
  engine::RegisterPhysicsTypes(types);
  engine::RegisterNavigationTypes(types);
  engine::RegisterAnimationTypes(types);
  engine::RegisterAudioTypes(types);
  engine::RegisterUiTypes(types);
  engine::RegisterRenderTypes(types);
  packages::RegisterTweenTypes(types);
  packages::RegisterCharacterTypes(types);
  packages::RegisterControlsTypes(types);
  packages::RegisterAdSdkTypes(types);
  game::RegisterCoreTypes(types);
  game::RegisterMissionTypes(types);
  game::RegisterHeroTypes(types);
  game::RegisterRopeFlightTypes(types);
  game::RegisterNpcTypes(types);
  game::RegisterHudTypes(types);
  game::RegisterMenuTypes(types);
  game::RegisterAdsTypes(types);
}

void NameLayers(engine::LayerTable& layers) {
  game::GameLayers::Name(layers);
}

std::vector<std::string> LoadData(engine::World& world) {
  const std::filesystem::path data = DataDir();
  std::vector<std::string> errors;
  // The animation, sound, model and text libraries belong to systems; a world without one of these
  // skips that data without an error.
  if (auto* animation = world.GetSystem<engine::AnimationSystem>()) {
    Append(errors, animation->Library().LoadDirectory((data / "animation").string()));
  }
  if (auto* audio = world.GetSystem<engine::AudioSystem>()) {
    for (const std::string& file : JsonFiles(data / "sounds")) {
      Append(errors, audio->Clips().LoadFile(file));
    }
  }
  if (auto* render = world.GetSystem<engine::RenderSystem>()) {
    for (const std::string& file : JsonFiles(data / "models")) {
      Append(errors, render->Models().LoadFile(file));
    }
  }
  // All six folders fill the one template table, which the scenes search by name alone.
  for (const char* folder : {"templates", "enemies", "rig", "hud", "menu", "ads"}) {
    for (const std::string& file : JsonFiles(data / folder)) {
      Append(errors, world.Templates().LoadFile(file, world.Types(), world.Layers()));
    }
  }
  if (auto* ui = world.GetSystem<engine::UiSystem>()) {
    for (const std::string& file : JsonFiles(data / "strings")) {
      // ReadJsonFile is given the error list itself; a file that yields no JSON is passed over and
      // the rest are still tried.
      if (auto json = engine::ReadJsonFile(file, errors)) {
        // AddLanguage sees only the JSON, so the file's path is put in front of its message here;
        // an empty answer means success.
        if (std::string problem = ui->Texts().AddLanguage(*json); !problem.empty()) {
          errors.push_back(file + ": " + problem);
        }
      }
    }
  }
  return errors;
}

}  // namespace scenes
