// A scene's say on the banner: when its scene starts it shows the banner or hides it (hiding also
// destroys it; the main menu loads a fresh one when it starts). The gameplay scene hides it, so the
// HUD's timer and kill counter along the top stay in view. Nothing happens without the ads layer.
//
// Data: { "type": "SceneBanner", "visible": false }
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace game {

class SceneBanner : public engine::Component {
 public:
  bool visible = false;

  void Fields(engine::FieldVisitor& fields) override { fields.Field("visible", visible); }
  void OnStart() override;
};

}  // namespace game
