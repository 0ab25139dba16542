/*
 * Spawns point particles in a cone and moves them one physics step at a time. Advance turns the
 * rate into whole spawns, then ages, accelerates and moves each particle, dropping those that
 * expire or hit something. Hit objects are only collected there, so no callback runs while the
 * particle list is being walked.
 */
#include "engine/physics/particle_emitter.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kSurfaceSlack = 1e-3f;  // metres
}  // namespace

void ParticleEmitter::Play() {
  playing_ = true;
}

void ParticleEmitter::Stop() {
  playing_ = false;
  // Drops the owed fraction so that a later Play starts from zero.
  emitDebt_ = 0.0f;
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i)
    Spawn();
}

void ParticleEmitter::Spawn() {
  // A negative maxParticles counts as 0; cast directly to an unsigned size it would become a huge
  // limit.
  if (particles_.size() >= static_cast<std::size_t>(std::max(maxParticles, 0))) return;
  const Transform& transform = GetTransform();
  Vec3 direction = kForward;
  if (spreadAngle > 0.0f) {
    // Uniform over the spherical cap: cos(theta) uniform in [cos(spread), 1].
    Random& random = GetWorld().GetRandom();
    const float cosSpread = std::cos(glm::radians(std::min(spreadAngle, 180.0f)));
    // With a spread of 90 degrees cosSpread is 0, so a random value of 0.25 gives cosTheta 0.75,
    // about 41 degrees off forward.
    const float cosTheta = 1.0f - random.Value() * (1.0f - cosSpread);
    // Rounding could push the difference just below zero, which has no real square root.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Value() * glm::two_pi<float>();
    direction = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  }
  Particle& particle = particles_.emplace_back();
  particle.position = transform.Position();
  particle.velocity = transform.Rotation() * direction * speed;
  particle.lifetime = lifetime;
}

void ParticleEmitter::Advance(float step, PhysicsWorld& physics,
                              std::vector<Handle<Object>>& hits) {
  if (playing_ && rate > 0.0f) {
    // At rate 10 and a step of 0.02 s the debt grows by 0.2, so about every fifth step emits one
    // particle and the fraction carries over.
    emitDebt_ += rate * step;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
  }
  const Vec3 gravity = physics.Gravity() * gravityModifier;
  const Object& excluded = *GetObject().Root();
  // Survivors are packed towards the front in order; kept never passes i, so no unread particle is
  // overwritten.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle particle = particles_[i];
    particle.age += step;
    if (particle.age >= particle.lifetime) continue;
    particle.velocity += gravity * step;
    const Vec3 next = particle.position + particle.velocity * step;
    if (collides) {
      const Vec3 travel = next - particle.position;
      const float length = Length(travel);
      // A particle that did not move gives the ray no direction.
      if (length > 0.0f) {
        // A ray that starts on a surface does not see it: reach a hair past the segment's end,
        // so a particle that stops exactly on a face hits it now.
        const float reach = length + kSurfaceSlack;
        const std::optional<RaycastHit> hit =
            ignoreOwnHierarchy ? physics.RaycastExcluding(particle.position, travel, reach,
                                                          collisionMask, excluded)
                               : physics.Raycast(particle.position, travel, reach, collisionMask);
        if (hit) {
          hits.emplace_back(hit->object);
          continue;
        }
      }
    }
    particle.position = next;
    particles_[kept++] = particle;
  }
  particles_.resize(kept);
}

void ParticleEmitter::Fields(FieldVisitor& fields) {
  fields.Field("speed", speed);
  fields.Field("spreadAngle", spreadAngle);
  fields.Field("lifetime", lifetime);
  fields.Field("gravityModifier", gravityModifier);
  fields.Field("rate", rate);
  fields.Field("maxParticles", maxParticles);
  fields.Field("playOnEnable", playOnEnable);
  fields.Field("collides", collides);
  // A bit mask of layers; -1 is every layer.
  int mask = static_cast<int>(collisionMask);
  fields.Field("collisionMask", mask);
  // Written back because the visitor works on the local copy and may have changed it.
  collisionMask = static_cast<LayerMask>(mask);
  fields.Field("ignoreOwnHierarchy", ignoreOwnHierarchy);
}

void ParticleEmitter::OnEnable() {
  if (playOnEnable) playing_ = true;
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->AddEmitter(*this);
}

void ParticleEmitter::OnDisable() {
  particles_.clear();
  playing_ = false;
  emitDebt_ = 0.0f;
  if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->RemoveEmitter(*this);
}

}  // namespace engine
