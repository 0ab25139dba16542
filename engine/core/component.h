// Components: the behaviour attached to scene objects. The engine calls the On... hooks in the
// order written down in docs/frame_order.md; override only those you need.
//
// Contract for subclasses:
// - Constructors set field defaults only; they must not touch the world (the engine builds
//   components from data before their object is live). Use OnCreate for set-up.
// - Keep Handle<> rather than pointers to other objects or components across frames.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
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

// The hooks the world and the physics deliver to a component only if its type overrides them, so
// a frame or a contact visits only the components that listen for it.
// Each contact phase is a hook of its own: a pair that goes on touching is delivered, step after
// step, only to the components that override its persist hook.
enum ComponentHook : std::uint16_t {
  kHookPhysicsStep = 1 << 0,
  kHookFrame = 1 << 1,
  kHookLateFrame = 1 << 2,
  kHookTriggerBegin = 1 << 3,
  kHookTriggerPersist = 1 << 4,
  kHookTriggerEnd = 1 << 5,
  kHookCollisionBegin = 1 << 6,
  kHookCollisionPersist = 1 << 7,
  kHookCollisionEnd = 1 << 8,
  kHookParticleHit = 1 << 9,
  kHookTrigger = kHookTriggerBegin | kHookTriggerPersist | kHookTriggerEnd,  // any of the three
  kHookCollision = kHookCollisionBegin | kHookCollisionPersist | kHookCollisionEnd,
  kAllHooks = (1 << 10) - 1,
};

class Component;

// The hooks of ComponentHook that T overrides. A hook T declares where it cannot be seen from
// here (a private override) counts as overridden.
template <class T>
constexpr std::uint16_t HooksOf();

// A new component of type T with its hooks known. Object::AddComponent and ComponentTypes make
// components through it; a component made any other way is visited for every hook.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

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

  // The ComponentHook bits of the hooks this component's type overrides.
  std::uint16_t Hooks() const { return hooks_; }
  bool Listens(ComponentHook hook) const { return (hooks_ & hook) != 0; }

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
  friend class RoutineScheduler;
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate has run
  bool started_ = false;  // OnStart has run
  bool live_ = false;     // OnEnable ran and OnDisable has not
  bool startQueued_ = false;
  bool removing_ = false;  // removal requested; gone at the end of the frame
  // A routine was started for it: only then has stopping its routines anything to look for.
  bool ownsRoutines_ = false;
  std::uint16_t hooks_ = kAllHooks;
  // Its place in the world's list of each stepped hook (physics step, frame, late frame).
  std::size_t steppingIndex_[3] = {0, 0, 0};
  std::vector<std::pair<std::string, std::function<void()>>> events_;
};

// A pointer to a member function of Component with this signature.
template <class Signature>
using ComponentMember = Signature Component::*;

// T keeps Component's own `name`: a pointer to it still has Component as its class.
#define FORMSHIFT_KEEPS_HOOK(name, signature)                 \
  requires {                                                  \
    { &T::name } -> std::same_as<ComponentMember<signature>>; \
  }

template <class T>
constexpr std::uint16_t HooksOf() {
  std::uint16_t hooks = 0;
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnPhysicsStep, void())) hooks |= kHookPhysicsStep;
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnFrame, void())) hooks |= kHookFrame;
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnLateFrame, void())) hooks |= kHookLateFrame;
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnTriggerBegin, void(Collider&))) hooks |= kHookTriggerBegin;
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnTriggerPersist, void(Collider&))) {
    hooks |= kHookTriggerPersist;
  }
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnTriggerEnd, void(Collider&))) hooks |= kHookTriggerEnd;
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnCollisionBegin, void(const Collision&))) {
    hooks |= kHookCollisionBegin;
  }
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnCollisionPersist, void(const Collision&))) {
    hooks |= kHookCollisionPersist;
  }
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnCollisionEnd, void(const Collision&))) {
    hooks |= kHookCollisionEnd;
  }
  if constexpr (!FORMSHIFT_KEEPS_HOOK(OnParticleHit, void(Object&))) hooks |= kHookParticleHit;
  return hooks;
}

#undef FORMSHIFT_KEEPS_HOOK

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  static_assert(std::derived_from<T, Component>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->hooks_ = HooksOf<T>();
  return component;
}

}  // namespace engine

// Object is complete after this; it also defines Component::GetComponent.
#include "engine/core/object.h"
