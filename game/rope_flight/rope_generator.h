// The rope caster and rope line, on the gameplay camera object (which must carry the Camera).
// While the rope hero is the active form, every frame it casts the camera ray through the
// viewport point (0.7, 0.7) up to 200 units against the default ray-cast layers:
// - a request pending (UiManager::IsRopeCreating), no rope attached and the first hit tagged
//   "Building": the rope attaches at the hit point (line shown from lineStartPoint to it,
//   RopeHeroManager::targetPos and targetTransform written, a hitPointObj copy created there,
//   RopeManager::IsRopeCreated set, the hero's StartFly called). The flight's end spends the
//   request (RopeHeroManager::EndFly), so every rope needs its own press;
// - otherwise, with no rope attached or a first hit that is not a building, the request lapses;
// - a ray that meets nothing leaves the request as it is, but a request that has found no building
//   within kRequestLifetime seconds lapses too: a press is answered then or not at all, and never
//   by a rope nobody asked for when the camera swings onto a building much later.
// While the line is shown its start follows lineStartPoint every frame (and again in the late
// step); the anchor never moves.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "game/core/partner.h"
#include "game/core/warn_once.h"

namespace engine {
class Camera;
class LineRenderer;
}  // namespace engine

namespace game {

class RopeHeroManager;

class RopeGenerator : public engine::Component {
 public:
  static constexpr float kAimViewportX = 0.7f;
  static constexpr float kAimViewportY = 0.7f;
  static constexpr float kAimDistance = 200.0f;    // units
  static constexpr float kRequestLifetime = 1.5f;  // seconds a press waits for a building

  engine::ObjectRef ropeHeroManager;  // object carrying the RopeHeroManager
  std::string hitPointObj;            // template of the anchor marker; empty: no marker
  engine::ObjectRef linePath;         // object carrying the two-point LineRenderer
  engine::ObjectRef lineStartPoint;   // where the rope leaves the hero
  bool isFly = false;
  engine::Vec3 temp{0.0f};  // the last anchor point

  void Fields(engine::FieldVisitor& fields) override;
  // Clears UiManager::IsRopeCreating and hides the line.
  void OnStart() override;
  void OnFrame() override;
  // Sets line point 0 again once the frame's movement is done, so the drawn rope leaves the hero
  // where the hero is drawn rather than where it was when this component stepped.
  void OnLateFrame() override;
  // Forgets RopeHeroManager::targetTransform when it names an object of this scene, so the
  // process-wide value never outlives the scene it points into.
  void OnDestroy() override;

  // Shows the line with its anchor (point 1) at `endPos`.
  void SetLine(const engine::Vec3& endPos);
  // Hides the line. Called by the rope hero's EndFly.
  void EndFlying();
  // Line point 0 to lineStartPoint's position (no caller in the game).
  void Flying();
  // Stores `destination` in temp (no caller in the game).
  void SetDestination(const engine::Vec3& destination);

  engine::LineRenderer* Line();

 private:
  engine::Camera* OwnCamera();
  RopeHeroManager* Hero();
  void Warn(WarnOnce& warned, const std::string& what);
  // Lets a request that no rope answered lapse after kRequestLifetime (in any form).
  void ExpireRequest();

  WarnOnce warnedCamera_;
  Partner<RopeHeroManager> hero_{"RopeGenerator", PartnerSearch::None};
  Partner<engine::LineRenderer> line_{"RopeGenerator", PartnerSearch::None};
  WarnOnce warnedMarker_;
  float requestAge_ = 0.0f;  // seconds the pending request has waited
};

}  // namespace game
