// The loading panel of the main menu and the HUD: once activated it loads the scene with build
// index `levelIndex` (one frame later, with activation held), fills its bar up to full when the
// held load is ready and lets the new scene in.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"

namespace engine {
class SceneLoad;
}

namespace game::ui {

class LoadingLevelManager : public engine::Component {
 public:
  engine::ObjectRef loadingBar;  // object carrying the UiImage fill bar
  int levelIndex = 0;            // build index; set by the HUD on the panels it creates
  std::shared_ptr<engine::SceneLoad> asyncOp;

  void Fields(engine::FieldVisitor& fields) override;
  // Starts the routine below.
  void OnStart() override;
  void OnFrame() override;

  // Empties the bar, waits for the next frame, then starts the held load of `levelIndex`.
  engine::Routine Start();
};

}  // namespace game::ui
