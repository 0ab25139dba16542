// Keeps the player from getting lost in the city: a marker over each living enemy on screen, an
// arrow at the screen edge pointing toward each one off screen (or behind), a small health bar
// over an enemy once it is hurt, and a map of the streets with the hero and the enemies on it.
// The last `standOutBelow` enemies of a level stand out: bigger, gold and pulsing, on screen, at
// the edge and on the map.
//
// Sits on the HUD's world overlay (a full-screen group under the canvas). The map is a panel of
// its own (`map`, a UiRect with an image) showing `mapCentre` ± `mapHalfSize` metres of the city,
// north (+Z) up; its street blocks are drawn once at start from the objects tagged "Building".
// Elements are made as enemies appear and moved in OnLateFrame, after the camera has followed.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {
class CombatTarget;
class PlayerManager;
}  // namespace game

namespace game::ui {

class EnemyTracker : public engine::Component {
 public:
  engine::ObjectRef map;               // the map panel; empty: no map
  engine::Vec2 mapCentre{0.0f, 0.0f};  // world x, z shown at the panel's centre (data:
                                       // mapCentreX, mapCentreZ)
  float mapHalfSize = 100.0f;          // metres from the centre to the panel's edge
  int standOutBelow = 2;               // this many enemies left, or fewer: they stand out
  float edgeMargin = 40.0f;            // reference pixels kept between an arrow and the edge
  float barShownFor = 4.0f;            // seconds a health bar stays after the last blow
  // When a fight starts (an enemy begins to chase the hero while none was), the follow camera
  // turns toward it for this long (seconds); 0: never.
  float lookAtFightSeconds = 0.7f;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;
  void OnLateFrame() override;

  // Enemies it tracks now (alive), and how many of them are marked on screen and at the edge in
  // the last frame: read by tests and the report.
  int Tracked() const { return tracked_; }
  int OnScreen() const { return onScreen_; }
  int AtEdge() const { return atEdge_; }

 private:
  struct Mark {
    engine::Handle<engine::Component> target;  // the enemy component that is a CombatTarget
    engine::Handle<engine::Object> marker, arrow, barBack, barFill, dot;
    float lastHealth = 1.0f;
    double hurtAt = -1.0;  // unscaled time of the last blow seen; < 0: not hurt
  };
  void Refresh();
  void DrawMap();
  Mark& MarkFor(engine::Component& enemy);
  engine::Vec2 MapPoint(const engine::Vec3& world, const engine::Vec2& panelSize) const;

  std::vector<Mark> marks_;
  engine::Handle<engine::Object> heroDot_;
  engine::Handle<PlayerManager> roster_;  // the scene's forms, found once
  double nextRefresh_ = 0.0;
  bool fighting_ = false;
  int tracked_ = 0;
  int onScreen_ = 0;
  int atEdge_ = 0;
};

}  // namespace game::ui
