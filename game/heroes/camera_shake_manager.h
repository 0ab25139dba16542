// Jitters its own object's local position around its rest position: heavy monster hits shake the
// camera with it. Disabled between shakes; a caller enables it (which takes the rest position)
// and then calls SetShakeDuration.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
}

namespace game {

class CameraShakeManager : public engine::Component {
 public:
  engine::Transform* camTransform = nullptr;  // the component's own transform, set at creation
  float shakeDuration = 0.0f;                 // counter: drops by frame time x decreaseFactor
  float shakeAmount = 0.7f;                   // scene units: radius of the random offset
  float decreaseFactor = 1.0f;
  engine::Vec3 orignalPos{0.0f};  // rest local position, taken at every enable

  void Fields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

  // Starts the Wait that disables the component after `_shakeDuration` seconds, then stores the
  // three values. A shake started during another overwrites its values; the earlier Wait still
  // disables the component at its own end.
  void SetShakeDuration(float _shakeDuration, float _shakeAmount, float _decreaseFactor);
  engine::Routine Wait(float _waitTime);
};

}  // namespace game
