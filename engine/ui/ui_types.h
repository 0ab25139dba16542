// Registers the UI component types under the names data uses: "Canvas", "UiRect", "UiText",
// "UiImage", "UiButton", "UiToggle", "UiSlider". Call once at start-up, before data is loaded.
#pragma once

namespace engine {

class ComponentTypes;

void RegisterUiTypes(ComponentTypes& types);

}  // namespace engine
