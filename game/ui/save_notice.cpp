/*
 * Shows a text once per run when settings cannot be saved, then hides it by the unscaled clock.
 */
#include "game/ui/save_notice.h"

#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_text.h"
#include "game/core/object_refs.h"

namespace game::ui {

bool SaveNotice::shown = false;

void SaveNotice::OnStart() {
  if (engine::Object* object = ResolveObjectRef(*this, text)) object->SetActive(false);
}

void SaveNotice::OnFrame() {
  const double now = GetWorld().GetTime().UnscaledTime();
  engine::Object* object = ResolveObjectRef(*this, text);
  // Comes before the early return below, which is taken on each frame once the notice has been
  // shown; after it, the text would never be hidden.
  if (hideAt_ >= 0.0 && now >= hideAt_) {
    hideAt_ = -1.0;
    if (object != nullptr) object->SetActive(false);
  }
  if (shown || GetWorld().Settings().CanSave()) return;
  shown = true;
  if (object == nullptr) return;
  if (auto* label = object->GetComponent<engine::UiText>()) label->text = kText;
  object->SetActive(true);
  hideAt_ = now + seconds;
}

}  // namespace game::ui
