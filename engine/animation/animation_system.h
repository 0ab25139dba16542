// The animation module's hook into the frame: holds the controller library and steps every
// enabled Animator once per frame (OnFrameUpdate: after the routines, before OnLateFrame).
//
// Add it to the world before any Animator is enabled:
//   auto& animation = world.AddSystem<AnimationSystem>();
//   errors = animation.Library().LoadDirectory("data/animation");
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator_controller_library.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class Animator;

class AnimationSystem : public System {
 public:
  AnimatorControllerLibrary& Library() { return library_; }
  const AnimatorControllerLibrary& Library() const { return library_; }

  // Steps the registered animators in the order they were enabled. Animators enabled during the
  // pass wait for the next frame.
  void OnFrameUpdate(float deltaTime) override;

  // Animators call these from OnEnable and OnDisable/OnDestroy.
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  std::size_t AnimatorCount() const;

  // Every event-name error found while binding controllers to objects since the last clear, so a
  // scene loader can refuse the scene or a test can check it.
  const std::vector<std::string>& BindErrors() const { return bindErrors_; }
  void ReportBindErrors(const std::vector<std::string>& errors);
  void ClearBindErrors() { bindErrors_.clear(); }

 private:
  AnimatorControllerLibrary library_;
  std::vector<Handle<Animator>> animators_;
  std::vector<std::string> bindErrors_;
  bool stepping_ = false;
};

}  // namespace engine
