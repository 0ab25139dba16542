// Marks the hero form in play on the form buttons: of the children named "SwitchPlayer:N", the
// one of the active form is drawn at full strength, the others dimmed.
//
// Data, on the object holding the form buttons: { "type": "ActiveFormMark", "dimmedAlpha": 0.5 }
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace game::ui {

class ActiveFormMark : public engine::Component {
 public:
  float dimmedAlpha = 0.5f;

  void Fields(engine::FieldVisitor& fields) override { fields.Field("dimmedAlpha", dimmedAlpha); }
  void OnLateFrame() override;
};

}  // namespace game::ui
