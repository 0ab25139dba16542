// Engine modules (physics, navigation, animation, audio, rendering, ...) hook into the world's
// frame through this interface. Systems run in the order they were added to the world.
#pragma once

namespace engine {

class Object;
class World;

class System {
 public:
  virtual ~System() = default;

  // Once, when the system joins a world (World::AddSystem).
  virtual void OnAdded(World& /*world*/) {}

  // Once per physics step, after every component's OnPhysicsStep: advance the simulation by
  // `step` seconds and deliver its contacts.
  virtual void OnSimulate(float /*step*/) {}
  // Once per frame, after the routines and before OnLateFrame (animation, agents, sound, ...).
  virtual void OnFrameUpdate(float /*deltaTime*/) {}
  // Once per frame, after deferred destruction; the place to draw.
  virtual void OnDraw() {}
  // The current scene's objects are about to be destroyed for a scene switch.
  virtual void OnSceneUnloading() {}
  // A new scene's objects have been created.
  virtual void OnSceneActivated() {}
};

}  // namespace engine
