// Scene objects: a name, one tag, one layer (0-31), an active flag, a parent with children in
// order, a transform and components. Objects are created and destroyed through the World; code
// outside a frame's call keeps Handle<Object>, never Object*.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class World;

class Object : public Tracked {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  World& GetWorld() const { return world_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  // The object's own flag, and whether it and all its parents are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activation runs OnCreate (first time only), then OnEnable on the components of every object
  // that becomes active in the hierarchy; deactivation runs OnDisable and stops their routines.
  void SetActive(bool active);

  // Hierarchy. With keepWorldPlacement the object stays where it is in the world; without, its
  // local placement is kept and so it moves with the new parent. A null parent makes it a root.
  Object* Parent() const { return parent_; }
  void SetParent(Object* parent, bool keepWorldPlacement = true);
  const std::vector<Object*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  Object* Child(std::size_t index) const { return children_.at(index); }
  // A descendant by name, or by a path of names separated by '/' ("Rig/Hand.R").
  Object* Find(std::string_view path) const;
  Object* Root();
  bool IsDescendantOf(const Object& ancestor) const;

  // Components. Adding to a live object runs OnCreate at once and OnEnable if it is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = MakeComponent<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) {
    return Attach(std::move(component));
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->removing_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    AppendComponents(found);
    return found;
  }
  // This object first, then its descendants depth first; inactive ones only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Object* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Delivers a named event to every component of this object that registered it. Returns whether
  // any did.
  bool SendEvent(std::string_view name);

  bool IsDestroying() const { return destroying_; }
  bool KeptAcrossLoads() const { return keptAcrossLoads_; }

 private:
  friend class World;
  friend class Component;

  Component& Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  // This object and its descendants that are active in the hierarchy, parents first.
  std::vector<Object*> ActiveSubtree();
  template <class T>
  void AppendComponents(std::vector<T*>& found) const {
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->removing_) found.push_back(t);
    }
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    AppendComponents(found);
    for (Object* child : children_)
      child->CollectInChildren<T>(found, includeInactive);
  }

  World& world_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool building_ = false;  // being built from a template: lifecycle waits for the whole tree
  bool destroying_ = false;
  bool keptAcrossLoads_ = false;
  std::size_t worldIndex_ = 0;  // place in World::objects_
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

template <class T>
T* engine::Component::GetComponent() const {
  return object_->GetComponent<T>();
}
