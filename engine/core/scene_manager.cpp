/*
 * Switches the world from one scene to another, at once or over several frames. Begin asks the
 * scene for its plan of steps; LoadScene runs them all in one call, while LoadSceneAsync queues
 * the load and Update runs one step a frame for the load at the front. Both ways end in Activate,
 * which cancels the loads still queued, unloads the old objects and builds the new scene.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine {

// Stays at 0.9 or below until activation is complete: with 1 of 4 steps done it is 0.9 * 1 / 4 =
// 0.225, and only done_ gives 1.
float SceneLoad::Progress() const {
  if (done_) return 1.0f;
  const std::size_t total = plan_.steps.size();
  if (total == 0 || stepsDone_ >= total) return 0.9f;
  return 0.9f * static_cast<float>(stepsDone_) / static_cast<float>(total);
}

int SceneManager::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return "";
  return scenes_[static_cast<std::size_t>(buildIndex)].name;
}

std::shared_ptr<SceneLoad> SceneManager::Begin(int buildIndex) {
  auto load = std::make_shared<SceneLoad>();
  const SceneDefinition& scene = scenes_[static_cast<std::size_t>(buildIndex)];
  load->sceneName_ = scene.name;
  load->buildIndex_ = buildIndex;
  load->plan_ = scene.plan ? scene.plan(world_) : ScenePlan{};
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Warning("Scene \"", name, "\" is not in the build list");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Warning("No scene with build index ", buildIndex, " in the build list");
    return nullptr;
  }
  auto load = Begin(buildIndex);
  pending_.push_back(load);
  return load;
}

bool SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Warning("Scene \"", name, "\" is not in the build list");
    return false;
  }
  return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Warning("No scene with build index ", buildIndex, " in the build list");
    return false;
  }
  auto load = Begin(buildIndex);
  for (auto& step : load->plan_.steps)
    step();
  load->stepsDone_ = load->plan_.steps.size();
  Activate(*load);
  return true;
}

void SceneManager::Update() {
  if (pending_.empty()) return;
  // A shared copy, since a step may call LoadScene, which empties pending_ while this load is
  // still in use.
  std::shared_ptr<SceneLoad> load = pending_.front();
  if (load->stepsDone_ < load->plan_.steps.size()) {
    load->plan_.steps[load->stepsDone_]();
    ++load->stepsDone_;
    return;  // one real step a frame; activation comes in a later frame
  }
  // A load held back here also holds up those queued behind it.
  if (!load->allowActivation_) return;
  // Taken off the queue first, or Activate would cancel it as stale.
  pending_.erase(pending_.begin());
  Activate(*load);
}

void SceneManager::Activate(SceneLoad& load) {
  for (const std::shared_ptr<SceneLoad>& stale : pending_) {
    stale->cancelled_ = true;
    Log::Info("Scene load of \"", stale->sceneName_, "\" cancelled: \"", load.sceneName_,
              "\" came first");
  }
  // Cleared before the callbacks and the build below, so a load they request stays queued.
  pending_.clear();
  for (auto& entry : world_.systems_)
    entry.system->OnSceneUnloading();
  world_.UnloadSceneObjects();
  active_ = {load.sceneName_, load.buildIndex_};
  history_.Push(load.sceneName_);
  Log::Info("Scene \"", load.sceneName_, "\" active");
  if (load.plan_.build) load.plan_.build(world_);
  load.done_ = true;
  for (auto& entry : world_.systems_)
    entry.system->OnSceneActivated();
}

}  // namespace engine
