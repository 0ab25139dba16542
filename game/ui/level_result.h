// What the end-of-level panels say. On the completion panel: the time left, the kills, the
// damage taken and a rating of one to three stars by the thresholds below, the best rating kept
// per level in the settings store (SettingsKeys::StarsPrefix); on the failure panel: why the level
// was lost (time or health) and a hint, with replay as the first button. Sits on the panel's box
// and fills it each time the panel shows (OnEnable); its lines are children it makes itself, so
// the panel data only places the box. Every text it shows is data.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/core/player_texts.h"

namespace game::ui {

// A rating's bar: won with at most this much damage taken and at least this share of the
// level's time left.
struct StarThreshold {
  float maxDamageTaken = 100.0f;
  float minTimeLeftShare = 0.0f;  // 0..1 of the level's time
  void Fields(engine::FieldVisitor& f) {
    f.Field("maxDamageTaken", maxDamageTaken);
    f.Field("minTimeLeftShare", minTimeLeftShare);
  }
};

class LevelResult : public engine::Component {
 public:
  bool won = true;  // the completion panel's; false: the failure panel's
  StarThreshold twoStars{50.0f, 0.1f};
  StarThreshold threeStars{20.0f, 0.3f};
  // Texts, in English: each line shows its text in the player's language (the string tables)
  // followed by its value.
  std::string timeLeftText = texts::TimeLeft;
  std::string killsText = texts::EnemiesBeaten;
  std::string damageText = texts::DamageTaken;
  std::string bestText = texts::NewBest;
  std::string timeOutText = texts::TimeRanOut;
  std::string knockedOutText = texts::KnockedOut;
  std::string hintText = texts::FollowTheArrows;

  // 1 to 3 stars for a won level.
  int Stars(float damageTaken, float timeLeft, float levelTime) const;

  void Fields(engine::FieldVisitor& fields) override;
  void OnEnable() override;

 private:
  void Build();
  engine::Object* Line(const char* name);
  void SetLine(const char* name, const std::string& text);
  void ShowStars(int stars);
};

// The level tiles' ratings: three small stars under each level button of the panel it sits on
// ("LoadLevelM1:3", "OnLoadLevelM2:7": the number after the colon), gold for each star of the
// level's best rating, dim for the rest. Refreshed each time the panel shows.
class LevelStars : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace game::ui
