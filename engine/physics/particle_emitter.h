// A particle emitter: point particles shot along the emitter's forward (+Z) within a cone, moved
// once per physics step in world space. A colliding particle tests the segment it travelled
// during the step against solid colliders (triggers never stop it) and dies at the first hit;
// every enabled component of the emitter's object then gets OnParticleHit(other), after all
// emitters have moved. `other` is the hit collider's body's object when it has a body, else the
// collider's own object. Colliders on the emitter's own root object and its descendants are
// passed through when ignoreOwnHierarchy is set, so a gun does not shoot its holder.
//
// Contract: Emit/Play/Stop may be called at any time; particles move only while the emitter is
// enabled, its object active and a PhysicsWorld present. Deactivating or disabling clears the
// live particles. Units: metres, seconds, degrees.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;       // seconds since emission
  float lifetime = 1.0f;  // seconds it lives without a hit
};

class ParticleEmitter : public Component {
 public:
  // Tuning, read from data under these names.
  float speed = 5.0f;            // m/s at emission
  float spreadAngle = 25.0f;     // half-angle of the emission cone, degrees; 0 shoots straight
  float lifetime = 5.0f;         // seconds
  float gravityModifier = 0.0f;  // times the physics world's gravity
  float rate = 10.0f;            // particles per second while playing
  int maxParticles = 1000;       // live particles at most; emission beyond is dropped
  bool playOnEnable = true;      // starts playing whenever it is enabled
  bool collides = false;
  LayerMask collisionMask = kDefaultRaycastLayers;
  bool ignoreOwnHierarchy = true;

  // Starts or stops the continuous emission at `rate`; live particles go on either way.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Emits `count` particles at once from the emitter's current placement; they move from the
  // next physics step on.
  void Emit(int count);
  void Clear() { particles_.clear(); }

  const std::vector<Particle>& Particles() const { return particles_; }

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // One physics step: emission, motion, and hits appended to `hits` (the objects hit, as handles
  // so the dispatch after all emitters can skip any destroyed meanwhile).
  void Advance(float step, PhysicsWorld& physics, std::vector<Handle<Object>>& hits);
  void Spawn();

  std::vector<Particle> particles_;
  float emitDebt_ = 0.0f;  // fractional particles owed to the rate
  bool playing_ = false;
};

}  // namespace engine
