/*
 * Every late frame reads the form number from the name of each direct child and sets the alpha of
 * that child's image by whether it equals the current player type. The rest of the colour stays
 * untouched.
 */
#include "game/ui/active_form_mark.h"

#include <charconv>
#include <string_view>

#include "engine/core/object.h"
#include "engine/ui/ui_image.h"
#include "game/heroes/player_manager.h"

namespace game::ui {

void ActiveFormMark::OnLateFrame() {
  constexpr std::string_view kPrefix = "SwitchPlayer:";
  const int active = static_cast<int>(PlayerManager::currentPlayerType);
  engine::Object& holder = GetObject();
  for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
    engine::Object* button = holder.Child(i);
    const std::string_view name = button->Name();
    if (name.substr(0, kPrefix.size()) != kPrefix) continue;
    // Stays -1 when no number follows the prefix, since from_chars then leaves it unchanged.
    int form = -1;
    const std::string_view number = name.substr(kPrefix.size());
    std::from_chars(number.data(), number.data() + number.size(), form);
    if (auto* image = button->GetComponent<engine::UiImage>()) {
      image->color.a = form == active ? 1.0f : dimmedAlpha;
    }
  }
}

}  // namespace game::ui
