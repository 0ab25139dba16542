/*
 * Ties a component's own flags to the state of its object, and passes enabling, disabling and
 * routines on to the world that the object belongs to.
 */
#include "engine/core/component.h"

#include <cassert>

#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
  return object_->GetTransform();
}

World& Component::GetWorld() const {
  return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the object is built, created and active, only the flag changes, with no call to the
  // world.
  if (object_ == nullptr || object_->building_ || !created_ || !object_->activeInHierarchy_) return;
  if (enabled && !live_) {
    GetWorld().EnableComponent(*this);
  } else if (!enabled && live_) {
    GetWorld().DisableComponent(*this);
  }
}

// Turns false as soon as removal or destruction is marked.
bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ != nullptr && object_->activeInHierarchy_ && !removing_ &&
         !object_->destroying_;
}

RoutineId Component::StartRoutine(Routine routine) {
  assert(object_ != nullptr && "a routine needs a component attached to an object");
  // enabled_ is not tested, so a disabled component can still start routines. The 0 returned here
  // is an id that StopRoutine ignores.
  if (!object_->activeInHierarchy_ || object_->destroying_) {
    // As on a deactivated object: the routine does not start.
    return 0;
  }
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (id != 0) GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
  GetWorld().Routines().StopAll(*this);
}

void Component::RegisterEvent(std::string name, std::function<void()> callback) {
  // Names are not checked for duplicates: registering one twice keeps both callbacks, in order.
  events_.emplace_back(std::move(name), std::move(callback));
}

}  // namespace engine
