// Tells the player, once a run, that progress cannot be saved (the settings folder is read-only,
// in use by another instance of the game, or the disk is full): its text object is shown for a
// few seconds the first time the settings store reports that changes are kept in memory only.
// The game goes on; what was stored before is still read.
//
// Data, on an active object of a canvas with an inactive text child:
//   { "type": "SaveNotice", "text": "SaveNotice/Text", "seconds": 6 } (paths from the canvas root)
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/core/player_texts.h"

namespace game::ui {

class SaveNotice : public engine::Component {
 public:
  // What the player reads.
  static constexpr const char* kText = texts::CannotSave;

  engine::ObjectRef text;  // carries a UiText; shown while the notice is up
  float seconds = 6.0f;    // real seconds the notice stays up

  // Whether the notice has been shown in this run (it is shown once, whatever the scene).
  static bool shown;

  void Fields(engine::FieldVisitor& fields) override {
    fields.Field("text", text);
    fields.Field("seconds", seconds);
  }
  void OnStart() override;
  void OnFrame() override;

 private:
  double hideAt_ = -1.0;  // unscaled time to hide the text, while it is up
};

}  // namespace game::ui
