// A short burst of visual particles at its object (they move with it): hit sparks, dust, a blast, a
// shock wave ring, a floor crack. Particles are not simulated: each one's place is a closed-form
// function of the time since Play(), so a burst costs nothing until it is drawn and headless runs
// never touch it. The burst plays in game time (it freezes while the game is paused).
//
// Spray directions fan out around the object's up axis within `spreadAngle` degrees (180 is every
// direction). Units: metres, seconds, m/s. In data, style is the number shown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class BurstStyle : int {
  Sparks = 0,  // fast hot streaks, white at the core, that fall and shrink
  Dust = 1,    // slow puffs that drift out, rise a little and grow
  Blast = 2,   // big puffs thrown out fast that grow, burn white to their colour to soot, and fade
  ShockWave = 3,  // one ring on the ground growing to speed * lifetime metres
  Crack = 4,      // dark lines on the ground, `count` of them, fading at the end
};

// One drawn particle. Ground sprites lie flat on the object's horizontal plane; the rest face the
// camera.
struct BurstSprite {
  enum class Shape : uint8_t { Dot, Ring, Crack, Spark };
  Vec3 position{0.0f};
  float size = 0.1f;  // metres across
  Vec4 color{1.0f};
  Shape shape = Shape::Dot;
  bool ground = false;
  float angle = 0.0f;   // radians about the up axis, for ground sprites
  Vec3 velocity{0.0f};  // m/s, for sparks: drawn stretched along it
};

class BurstEffect : public Component {
 public:
  BurstStyle style = BurstStyle::Sparks;
  Vec4 color{1.0f, 0.85f, 0.3f, 1.0f};
  int count = 16;
  float speed = 4.0f;
  float lifetime = 0.5f;
  float size = 0.12f;
  float spreadAngle = 180.0f;
  float gravityModifier = 1.0f;  // times 9.81 m/s² downwards
  bool playOnEnable = true;
  bool loop = false;
  bool destroyWhenDone = false;  // destroys the object once the burst has played out

  // Starts the burst over.
  void Play();
  void Stop() { playing_ = false; }
  // Playing and not yet played out.
  bool IsPlaying() const;
  // Seconds of game time since Play().
  float Age() const;

  // The particles as they are `age` seconds into the burst (none once it has played out).
  void Sample(float age, std::vector<BurstSprite>& out) const;

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  double startTime_ = 0.0;
  uint32_t seed_ = 1;
  bool playing_ = false;
};

}  // namespace engine
