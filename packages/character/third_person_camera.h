// A follow camera that orbits a target: it sits `defaultDistance` metres behind the point
// `height` metres above the target (and `rightOffset` to its right), looking at that point, at a
// yaw and pitch turned by RotateCamera. When solid geometry stands between the point and the
// camera, the camera comes in front of it. The camera follows in OnLateFrame, after the target
// has moved; a disabled camera stays where it is.
//
// Any component may write defaultDistance and height at any time; the camera eases towards a
// new distance at `distanceSmooth` per second.
//
// Walls: besides the ray from the point to the camera, two rays a little to either side feel a
// wall coming, and the camera eases in front of it at `pullInSmooth` per second (out again at
// `pullOutSmooth`) instead of jumping; the middle ray still holds it in front of the wall, so
// the target stays in view. Closer than `minDistance` the camera rises instead of closing in
// (never into what overhangs the target) and looks down over the target's head, so it never ends
// up inside the target's body.
//
// Open streets: where nothing stands within `openProbe` metres to the sides and behind, the
// camera sits `openDistanceBonus` further and `openHeightBonus` higher, eased over a second or so.
//
// A game may turn the view for a moment toward a point (LookToward, a fight starting) and pull
// the camera back and up (PullBack, the hero's death). The turn respects the walls: it stops
// where going on would bring a wall up close behind the target (less room behind than 1.5 times
// `minDistance` or 0.6 of the distance wanted, and less than it has now), so a look at a fight
// never swings the view into a building.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace packages {

class ThirdPersonCamera : public engine::Component {
 public:
  engine::ObjectRef target;        // what the camera follows
  float defaultDistance = 2.5f;    // m
  float height = 1.4f;             // m above the target's origin
  float rightOffset = 0.0f;        // m
  float distanceSmooth = 10.0f;    // 1/s
  float xMouseSensitivity = 3.0f;  // degrees per unit of input
  float yMouseSensitivity = 3.0f;
  float yMinLimit = -40.0f;  // degrees of pitch, negative looks up
  float yMaxLimit = 80.0f;
  float clipRadius = 0.2f;         // m kept between the camera and what it would clip into
  float pullInSmooth = 14.0f;      // 1/s: easing in front of a wall
  float pullOutSmooth = 2.5f;      // 1/s: easing back out once it is gone
  float minDistance = 1.1f;        // m: closer than this the camera rises instead
  float openDistanceBonus = 0.0f;  // m further in open streets
  float openHeightBonus = 0.0f;    // m higher in open streets
  float openProbe = 4.0f;          // m felt to the sides and behind for walls
  float lookSmooth = 5.0f;         // 1/s: how fast LookToward turns the view

  // Orbit angles in degrees: yaw about the world up, pitch down from the horizontal.
  float mouseX = 0.0f;
  float mouseY = 15.0f;
  float currentDistance = 2.5f;

  void Fields(engine::FieldVisitor& f) override;
  void OnCreate() override;
  void OnLateFrame() override;

  // Turns the orbit by an input (x right, y up), scaled by the sensitivities; pitch is clamped.
  void RotateCamera(float x, float y);
  void SetMainTarget(engine::Object& newTarget);
  // The rotation the camera looks along (yaw and pitch of the orbit).
  engine::Quat OrbitRotation() const;
  // Places the camera; called by OnLateFrame with the frame time.
  void Follow(float deltaTime);

  // Turns the orbit's yaw toward `point` for `seconds` of game time (eased), then leaves the
  // view where it ended. A new call replaces one in progress.
  void LookToward(const engine::Vec3& point, float seconds);
  bool Looking() const { return lookLeft_ > 0.0f; }
  // Adds `distance` and `up` metres (eased) and looks down `pitch` degrees more, until called
  // again with zeros.
  void PullBack(float distance, float up, float pitch = 0.0f);

 private:
  // The free distance behind the pivot along `back` (the nearest of the middle and side rays),
  // or `wanted` when nothing is in the way; `middle` gets the middle ray's alone.
  float FreeDistance(const engine::Vec3& pivot, const engine::Vec3& back, const engine::Vec3& side,
                     float wanted, float& middle) const;
  bool OpenAround(const engine::Vec3& pivot, const engine::Vec3& back,
                  const engine::Vec3& side) const;
  // The orbit's frame at `yaw` around a target standing at `feet`.
  struct ViewFrame {
    engine::Quat rotation;
    engine::Vec3 back, side, pivot;
  };
  ViewFrame View(const engine::Vec3& feet, float yaw) const;
  // Metres the camera may rise above `pivot` before it meets something overhead (clipRadius
  // kept), at most minDistance.
  float RoomAbove(const engine::Vec3& pivot) const;
  // Whether a look may turn on to `view`: the wall rays find room enough behind it.
  bool TurnKeepsView(const ViewFrame& view, float wanted) const;

  float wallDistance_ = -1.0f;  // eased wall limit; < 0: none yet
  float free_ = -1.0f;          // the room the wall rays found behind last frame; < 0: none yet
  float open_ = 0.0f;           // 0..1, eased: how open the street around is
  engine::Vec3 lookPoint_{0.0f};
  float lookLeft_ = 0.0f;
  float pullDistance_ = 0.0f, pullHeight_ = 0.0f, pullPitch_ = 0.0f;        // wanted by PullBack
  float pulledDistance_ = 0.0f, pulledHeight_ = 0.0f, pulledPitch_ = 0.0f;  // eased
};

}  // namespace packages
