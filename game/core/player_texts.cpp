/*
 * Turns English source texts into what the player sees. A pattern goes through Shown first and
 * Format second: the translation is looked up by the text with its "{}" still in place, so a
 * filled-in pattern would no longer match its entry.
 */
#include "game/core/player_texts.h"

#include <array>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace game::texts {

std::span<const char* const> All() {
  // Static storage keeps the array alive after the return; the span only points into it.
  static constexpr std::array kAll{
      TimeLeft,
      EnemiesBeaten,
      DamageTaken,
      NewBest,
      TimeRanOut,
      KnockedOut,
      FollowTheArrows,
      CannotSave,
      AgeHeading,
      AgeQuestion,
      PermissionHeading,
      PermissionQuestion,
      RateHeading,
      RateQuestion,
      Yes,
      No,
      On,
      Off,
      None,
      Automatic,
      Back,
      Exit,
      ControlsPage,
      OptionsPage,
      Defaults,
      Pad,
      PressAKey,
      PressAPadButton,
      InUse,
      LegendKeyTaken,
      DefaultsBack,
  };
  return kAll;
}

std::string Shown(const engine::World& world, const std::string& text) {
  const auto* ui = world.GetSystem<engine::UiSystem>();
  return ui != nullptr ? ui->Texts().Translate(text) : text;
}

std::string Format(const std::string& pattern, std::initializer_list<std::string> values) {
  std::string out;
  const auto* value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // At the last character compare sees just one character, so a lone "{" is copied as it stands.
    // An inserted value is not scanned again, so a "{}" inside it stays.
    if (pattern.compare(i, 2, "{}") == 0) {
      if (value != values.end()) out += *value++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace game::texts
