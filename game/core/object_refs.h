// Resolving object references that were read from data outside a template build (level records
// and the like), the way template builds resolve theirs: "/Name" is any scene object of that
// name, active or not; any other path is looked up below `from`'s object ("Child/Grandchild").
#pragma once

#include "engine/core/fields.h"

namespace engine {
class Component;
}

namespace game {

// The object `ref` names, resolving and remembering it when its handle is still empty. Null for
// an empty path or when nothing matches (the caller reports it; it knows what the object was for).
// Call from a component's hooks or routines (the lookup walks the live objects).
engine::Object* ResolveObjectRef(const engine::Component& from, engine::ObjectRef& ref);

}  // namespace game
