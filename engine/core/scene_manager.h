// The build list of scenes and their asynchronous loading.
//
// A scene is a name plus a plan: preparation steps that run one per frame while the load is
// pending (reading data, baking the navigation mesh, ...) and a final build that creates the
// scene's objects when the load is activated. A load's progress goes from 0 to 0.9 as its steps
// run; while activation is held it stays at exactly 0.9; once allowed, the old scene's objects are
// destroyed (except those kept across loads), the new scene is built, and progress reads 1.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/event_list.h"

namespace engine {

class World;

struct ScenePlan {
  std::vector<std::function<void()>> steps;
  std::function<void(World&)> build;
};

struct SceneDefinition {
  std::string name;
  // Called when a load starts; returns the plan for that load.
  std::function<ScenePlan(World&)> plan;
};

// A pending scene load, shared between the scene manager and whoever started it.
class SceneLoad {
 public:
  float Progress() const;
  bool IsDone() const { return done_; }
  // Another load switched scenes first: this one will never run (see LoadSceneAsync).
  bool IsCancelled() const { return cancelled_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& SceneName() const { return sceneName_; }
  int BuildIndex() const { return buildIndex_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  int buildIndex_ = -1;
  ScenePlan plan_;
  std::size_t stepsDone_ = 0;
  bool allowActivation_ = true;
  bool done_ = false;
  bool cancelled_ = false;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  void SetBuildList(std::vector<SceneDefinition> scenes) { scenes_ = std::move(scenes); }
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  // The build index of a scene name, or -1.
  int IndexOf(std::string_view name) const;
  // The name at a build index, or "" outside the list.
  std::string NameOf(int buildIndex) const;

  SceneInfo ActiveScene() const { return active_; }

  // Starts loading a scene of the build list; null (and a warning) for a name or index not in it.
  // Loads run one after the other in the order they were started. When one of them switches
  // scenes, the others still pending are cancelled: they were asked for by the scene that just
  // went (a button tapped twice, say), and one held for activation by a requester that no longer
  // exists would otherwise hold every later load behind it for good.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  // Loads and switches at once, running every step now (start-up, tests).
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);

  // Once a frame (the world calls it after deferred destruction): runs one step of the first
  // pending load, or switches to it when it is ready and allowed.
  void Update();
  bool HasPendingLoad() const { return !pending_.empty(); }

  // The latest scenes switched to (see EventList), in order, for reports.
  const std::vector<std::string>& History() const { return history_.Items(); }
  std::size_t HistoryDropped() const { return history_.Dropped(); }
  // How many scene switches there have been.
  std::size_t SwitchCount() const { return history_.Total(); }

 private:
  std::shared_ptr<SceneLoad> Begin(int buildIndex);
  void Activate(SceneLoad& load);

  World& world_;
  std::vector<SceneDefinition> scenes_;
  std::vector<std::shared_ptr<SceneLoad>> pending_;
  SceneInfo active_;
  EventList<std::string> history_;
};

}  // namespace engine
