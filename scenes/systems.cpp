#include "scenes/systems.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/platform_services.h"
#include "engine/input/input_system.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/ui/player_settings_system.h"

namespace scenes {

void InstallSystems(engine::World& world, const SystemOptions& options) {
  // Order matters only within a phase: systems run in the order added.
  world.AddSystem<engine::PhysicsWorld>(world);  // the only system with physics steps
  auto& ui = world.AddSystem<engine::UiSystem>();
  world.AddSystem<engine::InputSystem>(&ui);  // clears this frame's edges in OnDraw
  world.AddSystem<engine::PlatformServices>(options.headless);
  world.AddSystem<engine::NavigationSystem>();  // agents move before animation reads speeds
  world.AddSystem<engine::AnimationSystem>();   // animation events fire in its frame update
  world.AddSystem<engine::AudioSystem>(!options.headless);
  // The player's preferences go on the buses, the renderer and the UI before the frame is drawn.
  world.AddSystem<game::ui::PlayerSettingsSystem>(world);
  // Last: it draws the frame. Headless worlds keep it too (cameras register with it) but never
  // open its window.
  world.AddSystem<engine::RenderSystem>(world);
}

}  // namespace scenes
