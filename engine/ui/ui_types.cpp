/*
 * Fills the component registry with one entry per UI class, pairing the C++ type with its data
 * name; a further UI component needs its own include and Register line here.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/component_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"

namespace engine {

void RegisterUiTypes(ComponentTypes& types) {
  types.Register<Canvas>("Canvas");
  types.Register<UiRect>("UiRect");
  types.Register<UiText>("UiText");
  types.Register<UiImage>("UiImage");
  types.Register<UiButton>("UiButton");
  types.Register<UiToggle>("UiToggle");
  types.Register<UiSlider>("UiSlider");
}

}  // namespace engine
