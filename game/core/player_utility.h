// The four limb hit colliders of a hero form, which its punch and kick animations switch on and
// off. Each reference names the object that carries the limb's box collider (find it with
// GetComponent<engine::BoxCollider>() once the physics module is linked); references are
// resolved when the template holding the record is built.
#pragma once

#include <string>

#include "engine/core/fields.h"

namespace game {

struct PlayerUtility {
  std::string Name;  // label of the entry
  engine::ObjectRef leftHand;
  engine::ObjectRef rightHand;
  engine::ObjectRef leftFoot;
  engine::ObjectRef rightFoot;

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("leftHand", leftHand);
    fields.Field("rightHand", rightHand);
    fields.Field("leftFoot", leftFoot);
    fields.Field("rightFoot", rightFoot);
  }
};

}  // namespace game
