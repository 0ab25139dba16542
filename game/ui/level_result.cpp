/*
 * Fills the panel shown at the end of a level and the star rows of a level list. When the result
 * panel is enabled it builds its lines if needed, reads the level's state from the controller, the
 * HUD and the shared flags, and writes the texts; a win is also rated and a better rating stored.
 * The level list reads those stored ratings under the same keys when it is enabled. The settings
 * store is thus the only link between the two.
 */
#include "game/ui/level_result.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/player_texts.h"
#include "game/core/settings_keys.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"
#include "game/ui/gameplay_hud.h"
#include "game/ui/overlay_elements.h"

namespace game::ui {

namespace {

const engine::Vec4 kGold{1.0f, 0.8f, 0.15f, 1.0f};
const engine::Vec4 kDim{0.35f, 0.37f, 0.42f, 0.9f};
const engine::Vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Vec4 kReason{1.0f, 0.55f, 0.45f, 1.0f};
// Both star rows are laid out for this count: the 240 and 120 pixel widths hold three cells of 80
// and 40, so a change here needs new widths too.
constexpr int kMaxStars = 3;

// A line of the panel: centred, `y` reference pixels from the box's top.
engine::UiText& AddLine(engine::Object& box, const char* name, float y, float fontSize,
                        const engine::Vec4& color) {
  engine::UiText& text = AddText(box, name, {600.0f, fontSize * 1.4f}, fontSize, color);
  auto* rect = text.GetObject().GetComponent<engine::UiRect>();
  // Both anchors sit at the box's top middle and positions grow upward, hence the negated y below.
  rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
  rect->anchoredPosition = {0.0f, -y};
  return text;
}

// Whole seconds are rounded down and negative times become 0: 75.5 gives "01 : 15". Minutes don't
// roll over into hours, so 3600 gives "60 : 00".
std::string Clock(float seconds) {
  const int s = std::max(0, static_cast<int>(std::floor(seconds)));
  const int m = s / 60;
  return (m < 10 ? "0" : "") + std::to_string(m) + " : " + (s % 60 < 10 ? "0" : "") +
         std::to_string(s % 60);
}

}  // namespace

// A rating needs both limits met: little enough damage and a large enough share of the time left.
// With 45 of 120 seconds left the share is 0.375. An unknown level time gives share 0, so a
// threshold asking for time left is then missed. The stricter rating is tried first, and a win is
// worth at least 1.
int LevelResult::Stars(float damageTaken, float timeLeft, float levelTime) const {
  const float share = levelTime > 0.0f ? std::clamp(timeLeft / levelTime, 0.0f, 1.0f) : 0.0f;
  auto meets = [&](const StarThreshold& t) {
    return damageTaken <= t.maxDamageTaken && share >= t.minTimeLeftShare;
  };
  return meets(threeStars) ? 3 : meets(twoStars) ? 2 : 1;
}

void LevelResult::Fields(engine::FieldVisitor& fields) {
  fields.Field("won", won);
  fields.Field("twoStars", twoStars);
  fields.Field("threeStars", threeStars);
  fields.Field("timeLeftText", timeLeftText);
  fields.Field("killsText", killsText);
  fields.Field("damageText", damageText);
  fields.Field("bestText", bestText);
  fields.Field("timeOutText", timeOutText);
  fields.Field("knockedOutText", knockedOutText);
  fields.Field("hintText", hintText);
}

// The set of lines depends on `won`, so that must be set before the panel is first enabled;
// changing it later doesn't rebuild the lines.
void LevelResult::Build() {
  engine::Object& box = GetObject();
  if (won) {
    engine::Object& stars = box.GetWorld().CreateObject("Stars", &box);
    auto& rect = stars.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, -125.0f};
    rect.size = {240.0f, 70.0f};
    for (int i = 0; i < kMaxStars; ++i) {
      engine::Object& star =
          AddImage(stars, "Star" + std::to_string(i + 1), {64.0f, 64.0f}, kDim, "star");
      // The stars land at x 40, 120 and 200, the middles of three 80-pixel cells; 35 is half the
      // row's height.
      star.GetComponent<engine::UiRect>()->anchoredPosition = {
          40.0f + 80.0f * static_cast<float>(i), 35.0f};
    }
    AddLine(box, "Best", 172.0f, 22.0f, kGold);
    AddLine(box, "TimeLeft", 205.0f, 26.0f, kText);
    AddLine(box, "Kills", 240.0f, 26.0f, kText);
    AddLine(box, "Damage", 275.0f, 26.0f, kText);
  } else {
    AddLine(box, "Reason", 120.0f, 34.0f, kReason);
    AddLine(box, "Kills", 168.0f, 26.0f, kText);
    AddLine(box, "Hint", 204.0f, 21.0f, kText);
  }
}

engine::Object* LevelResult::Line(const char* name) {
  return GetObject().Find(name);
}

// A line that doesn't exist is skipped silently, so callers need not know which variant was built.
void LevelResult::SetLine(const char* name, const std::string& text) {
  if (engine::Object* line = Line(name)) {
    if (auto* label = line->GetComponent<engine::UiText>()) label->text = text;
  }
}

// Colours the stars past the count dim as well, so a lower rating replaces an earlier, higher one
// when the panel is shown again.
void LevelResult::ShowStars(int stars) {
  for (int i = 0; i < kMaxStars; ++i) {
    engine::Object* star = Line(("Stars/Star" + std::to_string(i + 1)).c_str());
    if (auto* image = star != nullptr ? star->GetComponent<engine::UiImage>() : nullptr) {
      image->color = i < stars ? kGold : kDim;
    }
  }
}

void LevelResult::OnEnable() {
  // "Kills" is the one line both variants create, so its absence means nothing has been built yet.
  // Later enables reuse the lines.
  if (Line("Kills") == nullptr) Build();
  engine::World& world = GetWorld();
  const GameController* controller = world.FindComponent<GameController>();
  const GameplayHud* hud = world.FindComponent<GameplayHud>();
  const int level = controller != nullptr ? controller->_currentLevel : 0;
  float levelTime = 0.0f;
  // Levels count from 1 and the list from 0, so level 3 reads entry 2. A level outside the list
  // leaves the time at 0.
  if (controller != nullptr && level >= 1 &&
      static_cast<std::size_t>(level) <= controller->levelsSetting.size()) {
    levelTime = controller->levelsSetting[static_cast<std::size_t>(level - 1)].levelTime;
  }
  const float health = hud != nullptr ? hud->uiManagerproperties.playerHealth : 100.0f;
  // Damage is what is missing from a full health of 100: health 62.5 gives 37.5, shown as 38. The
  // clamp keeps a health of -5 from counting as 105.
  const float damage = std::clamp(100.0f - health, 0.0f, 100.0f);
  const float left = std::max(0.0f, UiManager::timeLeft);
  auto shown = [&world](const std::string& text) { return texts::Shown(world, text); };
  const std::string kills = shown(killsText) + "  " +
                            std::to_string(GameController::enemiesKilled) + " / " +
                            std::to_string(UiManager::totalEnemies);
  SetLine("Kills", kills);
  if (!won) {
    // A loss with the player still alive can only be put down to the clock here.
    SetLine("Reason", shown(UiManager::IsPlayerAlive ? timeOutText : knockedOutText));
    SetLine("Hint", shown(hintText));
    // A lost level leaves before the rating, so it never touches the stored stars.
    return;
  }
  const int stars = Stars(damage, left, levelTime);
  ShowStars(stars);
  SetLine("TimeLeft", shown(timeLeftText) + "  " + Clock(left));
  SetLine("Damage",
          shown(damageText) + "  " + std::to_string(static_cast<int>(std::lround(damage))));
  bool best = false;
  if (level >= 1) {
    engine::SettingsStore& store = world.Settings();
    const std::string key = StarsKey(level);
    // Only a strictly higher rating is stored. A missing key reads as 0, so the first win counts
    // as a best, while repeating 2 stars over a stored 2 does not.
    if (store.GetInt(key, 0) < stars) {
      store.SetInt(key, stars);
      best = true;
    }
  }
  // Written even when empty, to clear the text left from an earlier showing.
  SetLine("Best", best ? shown(bestText) : "");
}

// Gives every child tile whose name carries a level number after its colon a row of stars. The row
// is created once and recoloured on each enable, so a rating earned since the last showing
// appears.
void LevelStars::OnEnable() {
  const engine::SettingsStore& store = GetWorld().Settings();
  engine::Object& panel = GetObject();
  for (engine::Object* tile : panel.Children()) {
    const std::string_view name = tile->Name();
    const std::size_t colon = name.find(':');
    int level = 0;
    // Children without a colon or a number after it are not level tiles and get no row.
    if (colon == std::string_view::npos ||
        std::from_chars(name.data() + colon + 1, name.data() + name.size(), level).ec !=
            std::errc()) {
      continue;
    }
    engine::Object* row = tile->Find("Stars");
    if (row == nullptr) {
      row = &GetWorld().CreateObject("Stars", tile);
      auto& rect = row->AddComponent<engine::UiRect>();
      rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
      rect.anchoredPosition = {0.0f, 26.0f};
      rect.size = {120.0f, 36.0f};
      for (int i = 0; i < kMaxStars; ++i) {
        engine::Object& star =
            AddImage(*row, "Star" + std::to_string(i + 1), {34.0f, 34.0f}, kDim, "star");
        // Centres at 20, 60 and 100 across the 120-pixel row, at half its height of 36.
        star.GetComponent<engine::UiRect>()->anchoredPosition = {
            20.0f + 40.0f * static_cast<float>(i), 18.0f};
      }
    }
    // A level without a stored rating reads as 0 and shows all its stars dim.
    const int best = store.GetInt(StarsKey(level), 0);
    for (int i = 0; i < kMaxStars; ++i) {
      engine::Object* star = row->Find("Star" + std::to_string(i + 1));
      if (auto* image = star != nullptr ? star->GetComponent<engine::UiImage>() : nullptr) {
        image->color = i < best ? kGold : kDim;
      }
    }
  }
}

}  // namespace game::ui
