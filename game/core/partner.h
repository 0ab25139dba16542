// A component's partner: another component it works with, named by an object reference set in data
// and, when the reference names no object, found by a search. Found once and then kept (as a
// handle, so a destroyed partner is looked for again); while none is found, one warning says which
// owner misses what and what is skipped.
//
//   Partner<Animator> animator_{"MonsterManager", PartnerSearch::OwnObject};
//   if (Animator* a = animator_.Get(*this, anim, "Animator (anim)", "the pose is not set")) ...
//
// Call from a component's hooks or routines (the searches walk the live objects).
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/core/object_refs.h"
#include "game/core/warn_once.h"

namespace game {

// Where a partner is looked for when its reference names no object.
enum class PartnerSearch {
  None,           // nowhere: the reference must name it
  OwnObject,      // on the owner's object
  Parents,        // on the owner's object or its nearest parent that has one
  Children,       // on the owner's object or below it, inactive children included
  Scene,          // on any active object of the scene
  SceneInactive,  // on any object of the scene, active or not
};

template <class T>
class Partner {
 public:
  // `ownerType` names the owner's component type in the warning.
  Partner(const char* ownerType, PartnerSearch search) : ownerType_(ownerType), search_(search) {}

  // The partner, or null (warned once) when there is none. `what` names it for the warning ("HUD
  // (uiManager)"), `skipped` says what goes without it.
  T* Get(engine::Component& owner, engine::ObjectRef& ref, std::string_view what,
         std::string_view skipped = "that step is skipped") {
    if (holder_.Get() != nullptr) return found_;
    found_ = Find(owner, ref);
    holder_ = found_ != nullptr ? dynamic_cast<engine::Component*>(found_) : nullptr;
    if (found_ == nullptr) {
      missing_.Warn(ownerType_, " on \"", owner.GetObject().Name(), "\": no ", what,
                    ref.path.empty() ? "" : " at \"", ref.path, ref.path.empty() ? "" : "\"", "; ",
                    skipped);
    }
    return found_;
  }

 private:
  T* Find(engine::Component& owner, engine::ObjectRef& ref) const {
    if (engine::Object* object = ResolveObjectRef(owner, ref)) return object->GetComponent<T>();
    engine::Object& own = owner.GetObject();
    switch (search_) {
      case PartnerSearch::None:
        return nullptr;
      case PartnerSearch::OwnObject:
        return own.GetComponent<T>();
      case PartnerSearch::Parents:
        return own.GetComponentInParent<T>();
      case PartnerSearch::Children:
        return own.GetComponentInChildren<T>(/*includeInactive=*/true);
      case PartnerSearch::Scene:
        return owner.GetWorld().template FindComponent<T>();
      case PartnerSearch::SceneInactive:
        return owner.GetWorld().template FindComponent<T>(/*includeInactive=*/true);
    }
    return nullptr;
  }

  const char* ownerType_;
  PartnerSearch search_;
  T* found_ = nullptr;
  engine::Handle<engine::Component> holder_;  // empty once the partner is destroyed
  WarnOnce missing_;
};

}  // namespace game
