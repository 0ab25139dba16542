// The world: every live scene object, the clocks, the routines, the engine systems and the scene
// manager, advanced one frame at a time by Frame(). The order of one frame is written down in
// docs/frame_order.md and checked by tests/engine/core/frame_order_test.cpp.
//
// Changing the world from inside a frame is safe: objects created during a step join from the
// next step on (after their OnStart); destruction is deferred to the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_types.h"
#include "engine/core/handle.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace engine {

class SettingsStore;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Advances one frame by `realElapsed` seconds of real time.
  void Frame(double realElapsed);

  // Objects. A new object is active, a root unless a parent is given, and has no components.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // An independent copy of a template at a world position and rotation (under `parent` if given,
  // keeping that world placement). Its components' OnCreate and OnEnable have run when this
  // returns; OnStart comes before their first step.
  Object& Instantiate(const ObjectTemplate& objectTemplate, const Vec3& position,
                      const Quat& rotation, Object* parent = nullptr);
  Object& Instantiate(const ObjectTemplate& objectTemplate, Object* parent = nullptr);
  // Destroys the object with its children at the end of this frame, or `delaySeconds` of game time
  // from now. Destroying twice keeps the earlier time.
  void Destroy(Object& object, float delaySeconds = 0.0f);
  // Removes one component at the end of this frame.
  void Destroy(Component& component);
  // Destroys at once. Not for use during a physics step's contact delivery; prefer Destroy().
  void DestroyNow(Object& object);
  // The object (a root) survives scene switches.
  void KeepAcrossLoads(Object& object);

  // Searches over live objects; inactive objects only where asked.
  Object* FindByName(std::string_view name, bool includeInactive = false) const;
  // "/Name/Child/...": the object of that name (inactive ones too), then the path below it.
  Object* FindByPath(std::string_view path) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (object->destroying_ || (!includeInactive && !object->activeInHierarchy_)) continue;
      if (T* t = object->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (object->destroying_ || (!includeInactive && !object->activeInHierarchy_)) continue;
      object->AppendComponents(found);
    }
    return found;
  }
  std::vector<Object*> RootObjects() const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // Systems: one of each type, run in the order added.
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto system = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *system;
    systems_.push_back({&typeid(S), std::move(system)});
    ref.OnAdded(*this);
    return ref;
  }
  // Asked many times a frame: the type's own record is matched by address first (comparing
  // records that differ compares their names as strings), then by name, for a type whose record
  // another module holds.
  template <class S>
  S* GetSystem() const {
    const std::type_info& wanted = typeid(S);
    for (const auto& entry : systems_) {
      if (entry.type == &wanted) return static_cast<S*>(entry.system.get());
    }
    for (const auto& entry : systems_) {
      if (*entry.type == wanted) return static_cast<S*>(entry.system.get());
    }
    return nullptr;
  }

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Random& GetRandom() { return random_; }
  RoutineScheduler& Routines() { return routines_; }
  SceneManager& Scenes() { return scenes_; }
  const SceneManager& Scenes() const { return scenes_; }
  LayerTable& Layers() { return layers_; }
  const LayerTable& Layers() const { return layers_; }
  ComponentTypes& Types() { return types_; }
  const ComponentTypes& Types() const { return types_; }
  TemplateLibrary& Templates() { return templates_; }
  const TemplateLibrary& Templates() const { return templates_; }
  Registry& GetRegistry() { return registry_; }
  // The world is being destroyed: objects go while systems still exist; end-of-contact and similar
  // notices need not be delivered.
  bool IsTearingDown() const { return tearingDown_; }

  // The settings store the game reads and writes; the application binds it before the first scene.
  void SetSettings(SettingsStore* settings) { settings_ = settings; }
  SettingsStore& Settings() const;
  bool HasSettings() const { return settings_ != nullptr; }

  // Destroys every object that is not kept across loads (a scene switch).
  void UnloadSceneObjects();

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;

  struct SystemEntry {
    const std::type_info* type;
    std::unique_ptr<System> system;
  };
  struct PendingDestroy {
    Handle<Object> object;
    Handle<Component> component;
    double dueAt;
  };

  // Lifecycle plumbing used by Object and Component.
  void RegisterComponent(Component& component);
  void Activate(Object& object);  // OnCreate/OnEnable for the subtree's newly active components
  // OnDisable and routine stops for objects that have just left the active hierarchy.
  void Deactivate(const std::vector<Object*>& objects);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void CreateComponent(Component& component);
  void FlushStarts();
  void RemoveComponentNow(Component& component);
  void ProcessDestructions();
  void Build(Object& object, const ObjectTemplate& t);
  Object& NewObject(std::string name);
  void RemoveFromStorage(Object& object);

  // The stepped hooks, each with the list of the components whose type overrides it.
  enum StepList : std::size_t { kPhysicsStepList, kFrameList, kLateFrameList, kStepListCount };
  static constexpr ComponentHook kStepHooks[kStepListCount] = {kHookPhysicsStep, kHookFrame,
                                                               kHookLateFrame};
  template <class Step>
  void StepComponents(StepList list, Step step);
  // Takes the component out of the step lists (its slots read null until the next compaction).
  void Unstep(Component& component);

  Registry registry_;  // first: outlives everything that registers in it
  Time time_;
  Random random_;
  LayerTable layers_;
  ComponentTypes types_;
  TemplateLibrary templates_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  SettingsStore* settings_ = nullptr;
  std::vector<std::unique_ptr<Object>> objects_;
  // Per stepped hook, the components that override it in the order they joined; null once removed.
  std::vector<Component*> stepping_[kStepListCount];
  std::vector<Handle<Component>> startQueue_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<SystemEntry> systems_;
  double fixedAccumulator_ = 0.0;
  bool tearingDown_ = false;
};

}  // namespace engine
