// Components: the behaviour attached to scene objects. The engine calls the On... hooks in the
// order written down in docs/frame_order.md; override only those you need.
//
// Contract for subclasses:
// - Constructors set field defaults only; they must not touch the world (the engine builds
//   components from data before their object is live). Use OnCreate for set-up.
// - Keep Handle<> rather than pointers to other objects or components across frames.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Transform;
class World;
class FieldVisitor;
class Collider;
struct Collision;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return enabled_; }
  // Disabling calls OnDisable and stops frame and physics steps; the component's routines go on
  // (they stop only with the object's deactivation). Enabling again calls OnEnable.
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // OnStart has run.
  bool HasStarted() const { return started_; }

  template <class T>
  T* GetComponent() const;

  // Waiting routines. Starting one runs its first step at once, up to its first wait; it ends when
  // it returns, when stopped, or when this component's object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Named events (animation events, for one): every component of an object that registered a name
  // gets the call when the object receives that event. Register in OnCreate.
  void RegisterEvent(std::string name, std::function<void()> callback);
  const std::vector<std::pair<std::string, std::function<void()>>>& Events() const {
    return events_;
  }

  // Data binding: name every tuning field so object templates can set it (see fields.h).
  virtual void Fields(FieldVisitor& /*fields*/) {}

  // Lifecycle hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contacts (delivered during the physics step to enabled components of both objects).
  virtual void OnTriggerBegin(Collider& /*other*/) {}
  virtual void OnTriggerPersist(Collider& /*other*/) {}
  virtual void OnTriggerEnd(Collider& /*other*/) {}
  virtual void OnCollisionBegin(const Collision& /*collision*/) {}
  virtual void OnCollisionPersist(const Collision& /*collision*/) {}
  virtual void OnCollisionEnd(const Collision& /*collision*/) {}
  // A particle of an emitter on this object hit `other`.
  virtual void OnParticleHit(Object& /*other*/) {}

 private:
  friend class Object;
  friend class World;

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate has run
  bool started_ = false;  // OnStart has run
  bool live_ = false;     // OnEnable ran and OnDisable has not
  bool startQueued_ = false;
  bool removing_ = false;  // removal requested; gone at the end of the frame
  std::size_t steppingIndex_ = 0;
  std::vector<std::pair<std::string, std::function<void()>>> events_;
};

}  // namespace engine

// Object is complete after this; it also defines Component::GetComponent.
#include "engine/core/object.h"
