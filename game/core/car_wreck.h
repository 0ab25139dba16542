// How a car looks once a blast, a blow or a throw has wrecked it: a component on a car's body (the
// CarLook_* templates), tuned in data per body type. Wreck() darkens and chars every shape of the
// car (the body's parent when that is tagged "Car", wheels included), knocks the body's panels
// askew (each turned by up to `tiltDegrees` about its width and length and pressed down by up to
// `dent` metres, picked per part from the car's name, so a wreck looks the same from run to run)
// and starts the template `smokeEffect` at `smokeOffset` above the body's pivot, removed again
// after `smokeSeconds`. The plume follows the body but keeps the world's up, as it stood when the
// car was upright: smoke and fire rise over a car that rolls or lands on its roof, not into the
// road. Only the look changes: the car's collider, body and wheel places are left as they are.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace game {

class CarWreck : public engine::Component {
 public:
  engine::Vec3 charColor{0.1f, 0.09f, 0.08f};
  float charAmount = 0.6f;  // 0..1: how far each shape's colour moves towards charColor
  float tiltDegrees = 8.0f;
  float dent = 0.08f;
  std::string smokeEffect = "WreckSmoke";
  engine::Vec3 smokeOffset{0.0f, 1.2f, 0.0f};
  float smokeSeconds = 12.0f;

  void Fields(engine::FieldVisitor& fields) override;
  // Wrecks the body once; later calls do nothing.
  void Wreck();
  bool Wrecked() const { return wrecked_; }

  void OnLateFrame() override;

 private:
  bool wrecked_ = false;
  engine::Handle<engine::Object> plume_;
  engine::Quat plumeRotation_{engine::kIdentity};  // the template's own turn, in the world
};

// Wrecks the car `car` (its body's CarWreck, wherever it hangs under the car); false when it has
// none (a bin, a road block, an enemy) or is already wrecked.
bool WreckCar(engine::Object& car);
// Whether the car has a wrecked body.
bool IsWrecked(const engine::Object& car);

}  // namespace game
