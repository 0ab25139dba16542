// A follow camera that orbits a target: it sits `defaultDistance` metres behind the point
// `height` metres above the target (and `rightOffset` to its right), looking at that point, at a
// yaw and pitch turned by RotateCamera. When solid geometry stands between the point and the
// camera, the camera comes in front of it. The camera follows in OnLateFrame, after the target
// has moved; a disabled camera stays where it is.
//
// Any component may write defaultDistance and height at any time; the camera eases towards a
// new distance at `distanceSmooth` per second.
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
  float clipRadius = 0.2f;  // m kept between the camera and what it would clip into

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
  // Places the camera at once (no smoothing); called by OnLateFrame after easing the distance.
  void Follow(float deltaTime);
};

}  // namespace packages
