/*
 * Manages an object's place in the hierarchy, its active state and its components. activeSelf_ is
 * the object's own switch, while activeInHierarchy_ caches whether it and all its ancestors are
 * on, and must be refreshed whenever either a switch or a parent changes. The world is told only
 * when that effective state flips, and not while building_ is set. Components are owned here but
 * registered, created and enabled through the world.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

Object::Object(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {
  // Handles read their registry and slot from the object, so it is registered before anyone can
  // take one. ~Tracked removes it again.
  world_.GetRegistry().Add(*this);
}

Object::~Object() {
  // Components go first, while the object they point to is still whole.
  while (!components_.empty())
    components_.pop_back();
}

void Object::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "layers are 0..31");
  layer_ = layer;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active || destroying_) return;
  activeSelf_ = active;
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  const bool nowActive = active && parentActive;
  // Under an inactive parent only the object's own switch changes; it takes effect when the parent
  // becomes active.
  if (nowActive == activeInHierarchy_) return;
  if (nowActive) {
    UpdateActiveInHierarchy(parentActive);
    if (!building_) world_.Activate(*this);
  } else {
    // The list must be taken before the flags are cleared, because ActiveSubtree follows only
    // objects still marked active.
    auto affected = ActiveSubtree();
    UpdateActiveInHierarchy(parentActive);
    if (!building_) world_.Deactivate(affected);
  }
}

// Breadth-first, parents before children, with `found` as both queue and result. The outer loop
// uses an index because push_back may move the vector's storage.
std::vector<Object*> Object::ActiveSubtree() {
  std::vector<Object*> found;
  if (!activeInHierarchy_) return found;
  found.push_back(this);
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (Object* child : found[i]->children_) {
      if (child->activeInHierarchy_) found.push_back(child);
    }
  }
  return found;
}

// Each child combines the new state with its own switch, so a child that was turned off stays
// inactive when its parent comes on.
void Object::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (Object* child : children_)
    child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void Object::SetParent(Object* parent, bool keepWorldPlacement) {
  if (parent == parent_) return;
  assert((parent == nullptr || (!parent->IsDescendantOf(*this) && parent != this)) &&
         "an object cannot become a child of itself or of its own descendant");
  assert((parent == nullptr || &parent->world_ == &world_) && "parents share one world");
  // World placement depends on the old parent, so it is read before the links change.
  const Vec3 position = transform_.Position();
  const Quat rotation = transform_.Rotation();
  const Vec3 scale = transform_.LossyScale();

  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (parent_ == nullptr) keptAcrossLoads_ = false;

  if (keepWorldPlacement) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    const Vec3 parentScale = parent_ != nullptr ? parent_->transform_.LossyScale() : Vec3(1.0f);
    // A world scale of 2 under a parent scale of 4 needs a local scale of 0.5. On an axis where
    // the parent's scale is zero, the world value is used as it stands.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
    transform_.SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                              safeDiv(scale.z, parentScale.z)});
  }

  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  const bool nowActive = activeSelf_ && parentActive;
  // The flags are refreshed even when this object's state stays the same, but the world is not
  // told.
  if (nowActive == activeInHierarchy_ || building_) {
    UpdateActiveInHierarchy(parentActive);
    return;
  }
  if (nowActive) {
    UpdateActiveInHierarchy(parentActive);
    world_.Activate(*this);
  } else {
    auto affected = ActiveSubtree();
    UpdateActiveInHierarchy(parentActive);
    world_.Deactivate(affected);
  }
}

Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/A//B" finds the same child as "A/B".
    if (part.empty()) continue;
    const Object* next = nullptr;
    for (const Object* child : current->children_) {
      // The first match wins and the search does not back up: with two children named "A", "A/B"
      // looks only in the first one not being destroyed.
      if (child->name_ == part && !child->destroying_) {
        next = child;
        break;
      }
    }
    current = next;
  }
  // An empty path, or one of slashes alone, never leaves this object and gives null.
  return const_cast<Object*>(current == this ? nullptr : current);
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_ != nullptr)
    o = o->parent_;
  return o;
}

// The walk starts at the parent, so an object is not its own descendant; SetParent tests for that
// case separately.
bool Object::IsDescendantOf(const Object& ancestor) const {
  for (const Object* o = parent_; o != nullptr; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
  assert(component != nullptr && component->object_ == nullptr);
  assert(!destroying_ && "cannot add components to an object being destroyed");
  Component& ref = *component;
  ref.object_ = this;
  components_.push_back(std::move(component));
  world_.RegisterComponent(ref);
  // While building, or on an inactive object, the component is only registered and is neither
  // created nor enabled here.
  if (!building_ && activeInHierarchy_) {
    world_.CreateComponent(ref);
    // The state is read again after CreateComponent, so a change made during that call counts, and
    // a component already live_ is not enabled twice.
    if (ref.enabled_ && ref.object_->activeInHierarchy_ && !ref.live_) world_.EnableComponent(ref);
  }
  return ref;
}

bool Object::SendEvent(std::string_view name) {
  bool delivered = false;
  // Index loop: a callback may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->removing_) continue;
    for (std::size_t e = 0; e < c->events_.size(); ++e) {
      if (c->events_[e].first == name) {
        // The copy keeps the running function alive if events_ grows and moves its entries. Sizes
        // are read anew each round, so a matching event added by a callback to this component also
        // runs in this call.
        auto callback = c->events_[e].second;  // the callback may register more events
        callback();
        delivered = true;
      }
    }
  }
  return delivered;
}

}  // namespace engine
