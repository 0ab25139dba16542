// How the enemy components reach the level controller (told of each kill) and the HUD (told of
// each hit on the player). Both are found by a type search over the scene's live objects, as the
// components' start-up does, and are null while a scene (a test scene, say) has none.
#pragma once

namespace engine {
class Component;
class Object;
class World;
}  // namespace engine

namespace game {

class DamageHud;

// The scene's GameController, or null.
engine::Component* FindGameController(const engine::World& world);
// `gameController` must be what FindGameController returned: calls its OnKillUpdate().
void CallOnKillUpdate(engine::Component& gameController);

// The scene's HUD as the enemies use it, or null.
DamageHud* FindDamageHud(const engine::World& world);

}  // namespace game
