/*
 * Loads one scene in two steps: the routine started by OnStart empties the bar and creates the
 * held load a frame later, and OnFrame polls it. OnFrame tests asyncOp each time because it may
 * run before that load exists.
 */
#include "game/ui/loading_level_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_image.h"
#include "game/core/object_refs.h"

namespace game::ui {

void LoadingLevelManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("loadingBar", loadingBar);
  fields.Field("levelIndex", levelIndex);
}

void LoadingLevelManager::OnStart() {
  StartRoutine(Start());
}

engine::Routine LoadingLevelManager::Start() {
  engine::Object* bar = ResolveObjectRef(*this, loadingBar);
  if (auto* image = bar != nullptr ? bar->GetComponent<engine::UiImage>() : nullptr) {
    image->SetFillAmount(0.0f);
  }
  co_await engine::Wait(0.0);
  asyncOp = GetWorld().Scenes().LoadSceneAsync(levelIndex);
  if (asyncOp) asyncOp->SetAllowSceneActivation(false);
}

void LoadingLevelManager::OnFrame() {
  engine::Object* bar = ResolveObjectRef(*this, loadingBar);
  auto* image = bar != nullptr ? bar->GetComponent<engine::UiImage>() : nullptr;
  // Progress 0.45 shows half a bar and 0.9 a full one.
  if (asyncOp && image != nullptr) image->SetFillAmount(asyncOp->Progress() / 0.9f);
  // The fill (unclamped) decides, as the bar would show it.
  const float fill = asyncOp ? asyncOp->Progress() / 0.9f : 0.0f;
  // A missing bar does not block the load. Progress 0.80 gives 0.89 and stays held; 0.85 gives
  // 0.94 and passes.
  if (asyncOp && fill > 0.9f) asyncOp->SetAllowSceneActivation(true);
}

}  // namespace game::ui
