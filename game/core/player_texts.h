// Player-facing texts that code writes (the rest are in data): each is the English source text,
// shown in the player's language through the UI's text tables (data/strings). A text with a "{}"
// is a pattern: Format puts values in its places after it has been translated, so each language
// keeps its own word order. All() lists every one, so a test can see that every language has them.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

namespace engine {
class World;
}

namespace game::texts {

// The completion and failure panels.
inline constexpr const char* TimeLeft = "Time left";
inline constexpr const char* EnemiesBeaten = "Enemies beaten";
inline constexpr const char* DamageTaken = "Damage taken";
inline constexpr const char* NewBest = "New best!";
inline constexpr const char* TimeRanOut = "Time ran out";
inline constexpr const char* KnockedOut = "You were knocked out";
inline constexpr const char* FollowTheArrows =
    "Follow the arrows at the screen's edge to the enemies";

// The notice when progress cannot be kept.
inline constexpr const char* CannotSave =
    "Progress cannot be saved: it lasts until the game closes";

// The consent and rating dialogs.
inline constexpr const char* AgeHeading = "Age Verification";
inline constexpr const char* AgeQuestion = "Are you under 16?";
inline constexpr const char* PermissionHeading = "User Permissions..!";
inline constexpr const char* PermissionQuestion =
    "We are collecting your ip address for analytics purpose, Do you want us to allow this?";
inline constexpr const char* RateHeading = "Will you Rate Us?";
inline constexpr const char* RateQuestion =
    "You might have liked our game, tap on YES and give us a review.";
inline constexpr const char* Yes = "Yes";
inline constexpr const char* No = "No";

// The settings screen's values and footer.
inline constexpr const char* On = "ON";
inline constexpr const char* Off = "OFF";
inline constexpr const char* None = "NONE";
inline constexpr const char* Automatic = "AUTOMATIC";
inline constexpr const char* Back = "BACK";
inline constexpr const char* Exit = "EXIT";
inline constexpr const char* ControlsPage = "CONTROLS";
inline constexpr const char* OptionsPage = "OPTIONS";
inline constexpr const char* Defaults = "DEFAULTS";

// The controls page and the key legend.
inline constexpr const char* Pad = "pad";
inline constexpr const char* PressAKey = "Press a key for {} (Escape: cancel)";
inline constexpr const char* PressAPadButton = "Press a pad button for {} (Back: cancel)";
inline constexpr const char* InUse = "{} is already used by {}";
inline constexpr const char* LegendKeyTaken = "{} shows the list of keys";
inline constexpr const char* DefaultsBack = "Every control has its own keys again";

// Every text above.
std::span<const char* const> All();

// `text` in the player's language, or as it is in a world without a UI.
std::string Shown(const engine::World& world, const std::string& text);
// `pattern` with its "{}" places filled by `values` in order (places beyond them stay empty).
std::string Format(const std::string& pattern, std::initializer_list<std::string> values);

}  // namespace game::texts
