#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

void AnimationSystem::OnFrameUpdate(float deltaTime) {
  stepping_ = true;
  // Index loop over the count at the start: a callback may enable more animators (appended, so
  // they wait) or disable some (their handle is cleared, or they read as disabled).
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i].Get();
    if (animator != nullptr && animator->started_ && animator->IsActiveAndEnabled()) {
      animator->Update(deltaTime);
    }
  }
  stepping_ = false;
  std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

void AnimationSystem::Register(Animator& animator) {
  Handle<Animator> handle(&animator);
  if (std::find(animators_.begin(), animators_.end(), handle) == animators_.end()) {
    animators_.push_back(handle);
  }
}

void AnimationSystem::Unregister(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), Handle<Animator>(&animator));
  if (it == animators_.end()) return;
  if (stepping_) {
    it->Reset();  // compacted after the pass
  } else {
    animators_.erase(it);
  }
}

std::size_t AnimationSystem::AnimatorCount() const {
  return static_cast<std::size_t>(
      std::count_if(animators_.begin(), animators_.end(),
                    [](const Handle<Animator>& h) { return static_cast<bool>(h); }));
}

void AnimationSystem::ReportBindErrors(const std::vector<std::string>& errors) {
  bindErrors_.insert(bindErrors_.end(), errors.begin(), errors.end());
}

}  // namespace engine
