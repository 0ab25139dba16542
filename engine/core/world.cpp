/*
 * Runs the life of objects and components: creates them, steps them each frame and destroys them.
 * Frame drives the rest in a fixed order: queued starts, physics steps, frame hooks, routines and
 * systems, late hooks, destruction, the scene update and drawing. Hooks may change the world while
 * it is being walked, so removed components leave null slots in the step lists, queued work is
 * held by handle, and the lists are compacted only after the passes. The flags created_, live_ and
 * started_ record how far a component has come and gate its hooks.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/core/json_field_reader.h"
#include "engine/platform/log.h"

namespace engine {

World::World() : routines_(time_), scenes_(*this) {}

World::~World() {
  tearingDown_ = true;
  for (Object* root : RootObjects())
    DestroyNow(*root);
  // Takes the objects that hooks created during the loop, which the list from RootObjects did not
  // include.
  objects_.clear();
  systems_.clear();
}

SettingsStore& World::Settings() const {
  assert(settings_ != nullptr && "the application binds a settings store before any scene runs");
  return *settings_;
}

// --- frame -------------------------------------------------------------------------------------

template <class Step>
void World::StepComponents(StepList list, Step step) {
  // Components that join during the pass are past `count` and wait for the next pass. Index
  // access: a step may add components, growing the list.
  std::vector<Component*>& components = stepping_[list];
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    // Null marks a component removed since the last compaction. One enabled by an earlier step of
    // this pass has not started yet, so it is passed over until a FlushStarts has run its OnStart.
    if (c != nullptr && c->live_ && c->started_) step(*c);
  }
}

// Slots are nulled, not erased, so a running StepComponents pass keeps its indices and count. The
// pointer comparison protects other components' slots in lists this one never joined.
void World::Unstep(Component& component) {
  for (std::size_t list = 0; list < kStepListCount; ++list) {
    std::vector<Component*>& components = stepping_[list];
    const std::size_t index = component.steppingIndex_[list];
    if (index < components.size() && components[index] == &component) components[index] = nullptr;
  }
}

void World::Frame(double realElapsed) {
  time_.BeginFrame(realElapsed);
  // Starts queued before this frame run here, outside a physics step, so their OnStart reads the
  // frame's delta time and not the fixed step.
  FlushStarts();

  // Game time left over from earlier frames counts towards the next step. With 0.01 left and a
  // frame of 0.035, the sum 0.045 gives two steps and leaves 0.005. While the time scale is 0
  // nothing is added, and the remainder is too small to start a step.
  fixedAccumulator_ += time_.scaledDelta_;
  constexpr double kStep = 0.02;  // Time::kFixedDeltaTime at full precision
  // The small tolerance lets a sum that rounding left just under 0.02 still run its step in this
  // frame.
  while (fixedAccumulator_ >= kStep - 1e-7) {
    fixedAccumulator_ -= kStep;
    time_.inPhysicsStep_ = true;
    // Components created in the previous physics step start here, in time for this one.
    FlushStarts();
    StepComponents(kPhysicsStepList, [](Component& c) { c.OnPhysicsStep(); });
    for (auto& entry : systems_)
      entry.system->OnSimulate(Time::kFixedDeltaTime);
    time_.inPhysicsStep_ = false;
  }

  FlushStarts();
  StepComponents(kFrameList, [](Component& c) { c.OnFrame(); });
  routines_.ResumeDue();
  for (auto& entry : systems_)
    entry.system->OnFrameUpdate(time_.deltaTime_);
  // Objects created by OnFrame, a routine or a system start now and so take part in this frame's
  // late pass.
  FlushStarts();
  StepComponents(kLateFrameList, [](Component& c) { c.OnLateFrame(); });
  ProcessDestructions();
  scenes_.Update();

  // Compact the step lists now that no pass is running.
  for (std::size_t list = 0; list < kStepListCount; ++list) {
    std::vector<Component*>& components = stepping_[list];
    std::size_t kept = 0;
    for (Component* c : components) {
      if (c == nullptr) continue;
      // The stored index must follow the move, or Unstep would no longer find the component.
      // Writing in place works because kept never passes the slot being read.
      c->steppingIndex_[list] = kept;
      components[kept++] = c;
    }
    components.resize(kept);
  }

  for (auto& entry : systems_)
    entry.system->OnDraw();
}

// --- objects -----------------------------------------------------------------------------------

Object& World::NewObject(std::string name) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  objects_.back()->worldIndex_ = objects_.size() - 1;
  return *objects_.back();
}

void World::RemoveFromStorage(Object& object) {
  // Swap with the last so removal costs the same whatever the world's size.
  const std::size_t index = object.worldIndex_;
  assert(index < objects_.size() && objects_[index].get() == &object);
  // The last object fills the gap: removing index 1 of A, B, C, D leaves A, D, C, with D's
  // worldIndex_ set to 1. Storage order is therefore not creation order once something has been
  // removed.
  std::unique_ptr<Object> doomed = std::move(objects_[index]);
  // If the object is itself the last, its slot is already empty and must not be dereferenced.
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = index;
  }
  objects_.pop_back();
  // Freed only now, when objects_ and the indices are consistent again.
  doomed.reset();
}

Object& World::CreateObject(std::string name, Object* parent) {
  Object& object = NewObject(std::move(name));
  if (parent != nullptr) object.SetParent(parent, false);
  return object;
}

void World::Build(Object& object, const ObjectTemplate& t) {
  object.SetTag(t.tag);
  object.SetLayer(t.layer);
  object.GetTransform().SetLocalPosition(t.position);
  object.GetTransform().SetLocalRotation(t.rotation);
  object.GetTransform().SetLocalScale(t.scale);
  object.activeSelf_ = t.active;
  // Components and children are added in template order; Instantiate relies on this to pair them
  // with their data by index.
  for (const auto& data : t.components) {
    std::unique_ptr<Component> component = types_.Make(data.type);
    assert(component != nullptr && "templates are checked against the registered types at load");
    object.AddComponent(std::move(component));
  }
  for (const ObjectTemplate& childTemplate : t.children) {
    Object& child = NewObject(childTemplate.name);
    // Set before anything is attached, so Activate skips the child until Instantiate has finished
    // the whole tree.
    child.building_ = true;
    child.parent_ = &object;
    object.children_.push_back(&child);
    Build(child, childTemplate);
  }
}

Object& World::Instantiate(const ObjectTemplate& t, Object* parent) {
  // The template's position and rotation count as world values even under a parent: x = 1 below an
  // unrotated, unscaled parent at x = 10 becomes local x = -9.
  return Instantiate(t, t.position, t.rotation, parent);
}

// Works in passes over the whole tree: build, place, read fields, resolve references, clear
// building_, activate. No OnCreate called by Activate runs before every field and reference of the
// copy is set.
Object& World::Instantiate(const ObjectTemplate& t, const Vec3& position, const Quat& rotation,
                           Object* parent) {
  Object& root = NewObject(t.name);
  root.building_ = true;
  Build(root, t);

  // Linked before placement, because SetPosition and SetRotation convert through the parent.
  if (parent != nullptr) {
    root.parent_ = parent;
    parent->children_.push_back(&root);
  }
  root.GetTransform().SetPosition(position);
  root.GetTransform().SetRotation(rotation);

  // Apply each component's data (walk template and objects together).
  std::vector<ObjectRef*> references;
  std::function<void(Object&, const ObjectTemplate&)> apply = [&](Object& object,
                                                                  const ObjectTemplate& node) {
    for (std::size_t i = 0; i < node.components.size(); ++i) {
      const auto& data = node.components[i];
      JsonFieldReader reader(data.fields, data.path, {"type", "enabled"});
      Component& component = *object.components_[i];
      component.Fields(reader);
      // Components are enabled unless their data says otherwise. This comes after Fields, so it
      // has the last word on enabled_.
      component.enabled_ = data.fields.value("enabled", true);
      for (const std::string& error : reader.Errors())
        Log::Warning(error);
      references.insert(references.end(), reader.References().begin(), reader.References().end());
    }
    for (std::size_t i = 0; i < node.children.size(); ++i)
      apply(*object.children_[i], node.children[i]);
  };
  apply(root, t);
  // Resolved only after the whole tree has been read. A path starting with "/" is searched from
  // the world, any other from the new root; an unresolved reference is set to null.
  for (ObjectRef* ref : references) {
    Object* target = ref->path.starts_with("/") ? FindByPath(ref->path) : root.Find(ref->path);
    if (target == nullptr) {
      Log::Warning("Template \"", t.name, "\": no object at \"", ref->path, "\"");
    }
    ref->object = target;
  }

  std::function<void(Object&)> finish = [&](Object& object) {
    object.building_ = false;
    for (Object* child : object.children_)
      finish(*child);
  };
  finish(root);
  root.UpdateActiveInHierarchy(parent == nullptr || parent->activeInHierarchy_);
  if (root.activeInHierarchy_) Activate(root);
  return root;
}

// The delay runs in game time, so it stands still while the time scale is 0, and a negative delay
// counts as 0. Called at game time 10 with 0.5, the object is due at 10.5.
void World::Destroy(Object& object, float delaySeconds) {
  pendingDestroy_.push_back({&object, {}, time_.GameTime() + std::max(0.0f, delaySeconds)});
}

void World::Destroy(Component& component) {
  // Set at once, so Activate neither creates nor enables the component while it waits for removal.
  component.removing_ = true;
  pendingDestroy_.push_back({{}, &component, time_.GameTime()});
}

// Only roots qualify because UnloadSceneObjects reads the flag on roots alone; children share
// their root's fate.
void World::KeepAcrossLoads(Object& object) {
  if (object.parent_ != nullptr) {
    Log::Warning("\"", object.name_, "\" is kept across loads only as a root object; detaching it");
    object.SetParent(nullptr, true);
  }
  object.keptAcrossLoads_ = true;
}

// Goes over the subtree once per stage: all OnDisable calls come before the first OnDestroy, and
// nothing is freed until every hook has run, so hooks can still reach the other objects of the
// subtree.
void World::DestroyNow(Object& object) {
  if (object.destroying_) return;
  // Gather the subtree, parents before children, and mark it so nested destroys return early.
  std::vector<Object*> subtree{&object};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroying_ = true;
    for (Object* child : subtree[i]->children_)
      subtree.push_back(child);
  }
  for (Object* o : subtree) {
    for (auto& c : o->components_) {
      if (c->live_) DisableComponent(*c);
    }
  }
  for (Object* o : subtree) {
    for (auto& c : o->components_)
      routines_.StopAll(*c);
  }
  for (Object* o : subtree) {
    for (auto& c : o->components_) {
      // A component whose OnCreate never ran, such as one on an object that was never active, gets
      // no OnDestroy. Clearing the flag first keeps the hook from running twice.
      if (c->created_) {
        c->created_ = false;
        c->OnDestroy();
      }
      routines_.StopAll(*c);  // OnDestroy may have started one; it must not outlive the object
    }
  }
  // Only the top object is unlinked from its parent; links inside the subtree go with it.
  if (object.parent_ != nullptr) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent_ = nullptr;
  }
  // Must come before the objects are freed: this may run inside a StepComponents pass, which would
  // otherwise reach a dead pointer.
  for (Object* o : subtree) {
    for (auto& c : o->components_)
      Unstep(*c);
  }
  // Children first, so no object outlives its parent pointer's target.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    RemoveFromStorage(**it);
  }
}

void World::UnloadSceneObjects() {
  for (Object* root : RootObjects()) {
    if (!root->keptAcrossLoads_) DestroyNow(*root);
  }
}

void World::ProcessDestructions() {
  const double now = time_.GameTime();
  // Index loop: OnDestroy may schedule more destruction, due now or later.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (pendingDestroy_[i].dueAt > now) continue;
    // Copied because a hook may add entries and reallocate the vector.
    PendingDestroy entry = pendingDestroy_[i];
    // Marked before the hooks run. Game time starts at 0 and does not decrease, so a negative
    // value cannot be a real due time.
    pendingDestroy_[i].dueAt = -1.0;  // done
    if (Object* o = entry.object.Get()) DestroyNow(*o);
    if (Component* c = entry.component.Get()) RemoveComponentNow(*c);
  }
  std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return p.dueAt < 0.0; });
}

void World::RemoveComponentNow(Component& component) {
  if (component.live_) DisableComponent(component);
  routines_.StopAll(component);
  if (component.created_) {
    component.created_ = false;
    component.OnDestroy();
    routines_.StopAll(component);
  }
  Unstep(component);
  auto& list = component.object_->components_;
  auto found = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& p) {
    return p.get() == &component;
  });
  // This frees the component, so the reference is dead from here on.
  if (found != list.end()) list.erase(found);
}

// --- searches ----------------------------------------------------------------------------------

Object* World::FindByName(std::string_view name, bool includeInactive) const {
  // With duplicate names the first in storage order wins, and removals can change that order.
  for (const auto& o : objects_) {
    if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
    if (o->name_ == name) return o.get();
  }
  return nullptr;
}

Object* World::FindByPath(std::string_view path) const {
  if (path.starts_with("/")) path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  // "/A/B/C" looks up "A" in the world, then "B/C" below it. Only one object named "A" is tried,
  // even if another one holds the path.
  Object* first = FindByName(path.substr(0, slash), true);
  if (first == nullptr || slash == std::string_view::npos) return first;
  return first->Find(path.substr(slash + 1));
}

Object* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> found;
  for (const auto& o : objects_) {
    if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
  }
  return found;
}

// Returns a separate list, so callers can destroy objects while walking it without disturbing the
// iteration over objects_.
std::vector<Object*> World::RootObjects() const {
  std::vector<Object*> roots;
  for (const auto& o : objects_) {
    if (o->parent_ == nullptr && !o->destroying_) roots.push_back(o.get());
  }
  return roots;
}

// --- lifecycle ---------------------------------------------------------------------------------

void World::RegisterComponent(Component& component) {
  registry_.Add(component);
  for (std::size_t list = 0; list < kStepListCount; ++list) {
    if (!component.Listens(kStepHooks[list])) continue;
    // Taken before the push, so it is the index of the new slot.
    component.steppingIndex_[list] = stepping_[list].size();
    stepping_[list].push_back(&component);
  }
}

void World::CreateComponent(Component& component) {
  if (component.created_) return;
  // Set before the hook, so an activation triggered from within OnCreate does not call it again.
  component.created_ = true;
  component.OnCreate();
}

void World::EnableComponent(Component& component) {
  component.live_ = true;
  component.OnEnable();
  // OnStart runs once in a component's life, and startQueued_ keeps repeated enabling from queuing
  // it twice.
  if (!component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    startQueue_.emplace_back(&component);
  }
}

void World::DisableComponent(Component& component) {
  component.live_ = false;
  component.OnDisable();
}

void World::Activate(Object& object) {
  // Parents before children; each component's OnCreate (first time) then OnEnable. A hook may
  // change the tree, so every object is checked again when its turn comes.
  std::vector<Handle<Object>> order{&object};
  // The list grows while it is walked, which gathers the tree level by level.
  for (std::size_t i = 0; i < order.size(); ++i) {
    Object* o = order[i].Get();
    if (o == nullptr) continue;
    for (Object* child : o->children_)
      order.emplace_back(child);
  }
  for (const Handle<Object>& h : order) {
    Object* o = h.Get();
    if (o == nullptr || o->destroying_ || o->building_) continue;
    // The size is read anew each round because OnCreate or OnEnable may add components.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!o->activeInHierarchy_) break;
      if (c->removing_) continue;
      CreateComponent(*c);
      // A disabled component still gets OnCreate, but not OnEnable. The active flag is read again
      // because OnCreate may have deactivated the object.
      if (c->enabled_ && !c->live_ && o->activeInHierarchy_) EnableComponent(*c);
    }
  }
}

void World::Deactivate(const std::vector<Object*>& objects) {
  // Their flags already read inactive, as OnDisable expects. A hook may destroy objects of the
  // list, so each is checked by handle when its turn comes.
  std::vector<Handle<Object>> handles(objects.begin(), objects.end());
  for (const Handle<Object>& h : handles) {
    Object* o = h.Get();
    // An earlier OnDisable may have made this object active again; it is then left alone.
    if (o == nullptr || o->activeInHierarchy_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->live_) DisableComponent(*c);
    }
    // A separate pass, so routines that an OnDisable started on this object are stopped as well.
    for (auto& c : o->components_)
      routines_.StopAll(*c);
  }
}

void World::FlushStarts() {
  // OnStart may create objects whose components queue their own start: loop until quiet.
  while (!startQueue_.empty()) {
    std::vector<Handle<Component>> batch;
    // Swapping empties the queue, so starts queued by an OnStart go into the next batch and do not
    // disturb this loop.
    batch.swap(startQueue_);
    for (const Handle<Component>& h : batch) {
      Component* c = h.Get();
      if (c == nullptr) continue;
      c->startQueued_ = false;
      if (c->started_) continue;
      // A component disabled while it waited is dropped unstarted; with startQueued_ cleared,
      // EnableComponent can queue it again.
      if (c->live_) {
        c->started_ = true;
        c->OnStart();
      }
    }
  }
}

}  // namespace engine
