/*
 * Instantiates effect templates by name and schedules their removal, so callers need no timer of
 * their own.
 */
#include "game/core/timed_effects.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"

namespace game {

engine::Object* TimedEffects::Show(engine::Component& owner, const std::string& templateName,
                                   const engine::Vec3& at, const engine::Quat& rotation,
                                   float lifetime) {
  // Tested before the lookup, so an effect left unconfigured causes no warning.
  if (templateName.empty()) return nullptr;
  engine::World& world = owner.GetWorld();
  const engine::ObjectTemplate* effect = world.Templates().Find(templateName);
  if (effect == nullptr) {
    // The template name is the key: two different missing names give two warnings, a repeated one
    // gives none.
    missing_.Warn(templateName, ownerType_, " on \"", owner.GetObject().Name(),
                  "\": no effect template \"", templateName, "\"; the effect is not shown");
    return nullptr;
  }
  engine::Object& copy = world.Instantiate(*effect, at, rotation);
  // Destruction is only scheduled here, so the returned copy is still usable; a caller must not
  // keep the pointer beyond the lifetime.
  if (lifetime > 0.0f) world.Destroy(copy, lifetime);
  return &copy;
}

}  // namespace game
