// The loading screen of the start-up scene (and of the ads layer's loading template): loads a
// scene by name or build index with its activation held, shows the progress as a fill and a
// percentage, asks for the loading ad once when the gameplay scene is loaded, and lets the new
// scene in when the load is ready. In the start-up scene (build index 0) it loads "MainMenu" by
// itself; elsewhere it waits for a LoadScene call.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {
class SceneLoad;
}

namespace game::ui {

// A progress 0..1 as the loading screen writes it: times 100, rounded to two decimals, shortest
// form, then " %" ("45.5 %", "90 %").
std::string PercentageText(float progress);

class Loading : public engine::Component {
 public:
  std::shared_ptr<engine::SceneLoad> asynchOperation;  // none until a load starts
  engine::ObjectRef LoadingPercentage;                 // object carrying the UiText
  engine::ObjectRef LoadingFiller;                     // object carrying the UiImage fill bar
  bool ShowAds = false;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;
  void OnFrame() override;

  void LoadScene(const std::string& SceneName);
  void LoadScene(int SceneIndex);
};

}  // namespace game::ui
