// How the particles of a ParticleEmitter on the same object are drawn: camera-facing soft dots of
// one colour and a size that may change with age. An emitter without one draws small white dots.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ParticleStyle : public Component {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float size = 0.1f;  // metres across
  // Each particle's size is size * (1 + grow * age / lifetime): smoke swells (grow > 0), a flame
  // shrinks as it burns out (-1 < grow < 0).
  float grow = 0.0f;
  bool fadeWithAge = true;  // alpha falls to 0 over each particle's lifetime

  void Fields(FieldVisitor& fields) override;
};

}  // namespace engine
