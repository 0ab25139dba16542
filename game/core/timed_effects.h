// Effects shown for a while: a copy of an effect template created at a place and destroyed a few
// seconds later (a floor crack, a spark burst). A missing template is warned about once per name.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/core/warn_once.h"

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace game {

class TimedEffects {
 public:
  // `ownerType` names the owner's component type in the warning.
  explicit TimedEffects(const char* ownerType) : ownerType_(ownerType) {}

  // Creates `templateName` at `at`, turned by `rotation`, and destroys it `lifetime` seconds of
  // game time later (never, for 0: the caller removes it). An empty name means no effect is
  // configured and does nothing; a name with no template warns once. Returns the copy, or null.
  engine::Object* Show(engine::Component& owner, const std::string& templateName,
                       const engine::Vec3& at, const engine::Quat& rotation, float lifetime);

 private:
  const char* ownerType_;
  WarnOncePerKey missing_;
};

}  // namespace game
