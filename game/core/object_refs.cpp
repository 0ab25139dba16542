/*
 * Turns a reference's path into an object and stores the result in the reference, so later calls
 * skip the search while the handle is live; a miss stores null and is searched again.
 */
#include "game/core/object_refs.h"

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

engine::Object* ResolveObjectRef(const engine::Component& from, engine::ObjectRef& ref) {
  if (engine::Object* live = ref.Get()) return live;
  if (ref.path.empty()) return nullptr;
  engine::Object* found = nullptr;
  if (ref.path.front() == '/') {
    // "/Car/Body" searches the world for "Car", then looks up "Body" below it.
    const std::string_view rest = std::string_view(ref.path).substr(1);
    const std::size_t slash = rest.find('/');
    found = from.GetWorld().FindByName(rest.substr(0, slash), /*includeInactive=*/true);
    if (found != nullptr && slash != std::string_view::npos)
      found = found->Find(rest.substr(slash + 1));
  } else {
    found = from.GetObject().Find(ref.path);
  }
  ref.object = found;
  return found;
}

}  // namespace game
