/*
 * Turns a burst's age into a list of sprites, without keeping any state per particle. Play()
 * records the start time and changes the seed; Sample() then rebuilds the particles from the age,
 * the seed and the public fields, so the same inputs give the same picture. Sample() does not look
 * at playing_, which is for IsPlaying() and OnFrame(). Enabling adds the burst to the render
 * system's registry and disabling takes it out.
 */
#include "engine/render/burst_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_fields.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318530718f;

// A repeatable pseudo-random number in [0, 1) for a seed and a particle's channel.
float Hash01(uint32_t seed, uint32_t index, uint32_t channel) {
  // The + 1 keeps index 0 and channel 0 from multiplying to zero, so they still stir the hash.
  uint32_t h = seed * 0x9E3779B1u ^ (index + 1u) * 0x85EBCA77u ^ (channel + 1u) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
  // rounds up to 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// A direction within `spread` degrees of +Y, spread evenly over the cap's area.
Vec3 ConeDirection(float u, float v, float spreadDegrees) {
  const float maxAngle = glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f));
  // Equal steps of the cosine cover equal areas of a sphere, so u picks the cosine and not the
  // angle. At 180 degrees it runs from 1 down to -1, the whole sphere.
  const float cosTheta = 1.0f - u * (1.0f - std::cos(maxAngle));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = v * kTwoPi;
  return Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
}

}  // namespace

void BurstEffect::Play() {
  startTime_ = GetWorld().GetTime().GameTime();
  // Moving the seed on gives each replay a new pattern. A looping burst keeps its seed, so its
  // cycles repeat the same particles.
  seed_ = seed_ * 747796405u + 2891336453u;
  playing_ = true;
}

float BurstEffect::Age() const {
  // The subtraction is done in double and only the small difference is narrowed, which keeps short
  // ages precise late in a long session.
  return static_cast<float>(GetWorld().GetTime().GameTime() - startTime_);
}

bool BurstEffect::IsPlaying() const {
  return playing_ && (loop || Age() <= std::max(0.0f, lifetime));
}

void BurstEffect::Sample(float age, std::vector<BurstSprite>& out) const {
  // The floor keeps the divisions and fmod below from meeting a zero or negative lifetime.
  const float life = std::max(1e-3f, lifetime);
  if (age < 0.0f || (!loop && age > life)) return;
  const float t = loop ? std::fmod(age, life) : age;
  const float k = t / life;  // 0..1 through the burst
  const Vec3 origin = GetTransform().Position();
  const Quat rotation = GetTransform().Rotation();
  const Vec3 up = rotation * kUp;

  if (style == BurstStyle::ShockWave) {
    BurstSprite ring;
    ring.position = origin + up * 0.05f;
    // Size is the width across, hence the 2: at speed 4 and t = 0.5 the ring is 4 m wide, 2 m from
    // centre to edge.
    ring.size = std::max(size, 2.0f * speed * t);
    ring.color = Vec4(Vec3(color), color.a * (1.0f - k));
    ring.shape = BurstSprite::Shape::Ring;
    ring.ground = true;
    out.push_back(ring);
    return;
  }
  const int n = std::clamp(count, 0, 4096);
  if (style == BurstStyle::Crack) {
    // Full strength for the first 70%, then a straight fade: k = 0.85 gives one half.
    const float fade = k < 0.7f ? 1.0f : 1.0f - (k - 0.7f) / 0.3f;
    for (int i = 0; i < n; ++i) {
      const auto index = static_cast<uint32_t>(i);
      BurstSprite crack;
      // The jitter is at most 0.6 of the even spacing, so neighbouring cracks never swap places or
      // coincide.
      crack.angle = (static_cast<float>(i) + Hash01(seed_, index, 0) * 0.6f) * kTwoPi /
                    static_cast<float>(std::max(1, n));
      // Cracks shoot out to full length in the first eighth of the burst, where k * 8 reaches 1.
      crack.size = size * (0.6f + 0.4f * Hash01(seed_, index, 1)) * std::min(1.0f, k * 8.0f);
      crack.position = origin + up * 0.03f;
      crack.color = Vec4(Vec3(color), color.a * fade);
      crack.shape = BurstSprite::Shape::Crack;
      crack.ground = true;
      out.push_back(crack);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const auto index = static_cast<uint32_t>(i);
    // Each particle lives 60-100% of the burst's lifetime, at 50-100% of its speed.
    const float ownLife = life * (0.6f + 0.4f * Hash01(seed_, index, 2));
    if (t > ownLife) continue;
    const float u = t / ownLife;
    const Vec3 localDirection =
        ConeDirection(Hash01(seed_, index, 0), Hash01(seed_, index, 1), spreadAngle);
    const Vec3 direction = rotation * localDirection;
    const float v = speed * (0.5f + 0.5f * Hash01(seed_, index, 3));
    BurstSprite sprite;
    float gravity = gravityModifier * kGravity;
    float drag = 1.0f;
    float grow = 1.0f;
    switch (style) {
      case BurstStyle::Sparks:
        grow = 1.0f - u;
        break;
      case BurstStyle::Dust:
        // Negative because the position below subtracts the gravity term; this replaces
        // gravityModifier for dust.
        gravity = -0.3f;  // a slight rise
        // Distance goes as t * (1 - 0.5u), whose slope falls to zero at u = 1, so a puff glides to
        // a halt just as it dies.
        drag = 1.0f - 0.5f * u;
        grow = 1.0f + 2.0f * u;
        break;
      case BurstStyle::Blast:
        drag = 1.0f - 0.6f * u;
        grow = 1.0f + 3.0f * u;
        break;
      default:
        break;
    }
    sprite.position =
        origin + direction * (v * t * drag) - Vec3(0.0f, 0.5f * gravity * t * t, 0.0f);
    sprite.size = size * std::max(0.05f, grow);
    const float alpha = style == BurstStyle::Sparks ? 1.0f : 1.0f - u;
    Vec3 tint(color);
    if (style == BurstStyle::Sparks) {
      sprite.shape = BurstSprite::Shape::Spark;
      // This is the exact rate of change of the position above, since sparks keep drag at 1.
      // Giving sparks drag would need a matching change here.
      sprite.velocity = direction * v - Vec3(0.0f, gravity * t, 0.0f);
    } else if (style == BurstStyle::Blast) {
      // A fireball: white-hot for its first moments, its own colour, then soot as it cools.
      tint = u < 0.2f ? Lerp(Vec3(1.0f, 0.97f, 0.85f), tint, u / 0.2f)
                      : Lerp(tint, tint * 0.3f, (u - 0.2f) / 0.8f);
    }
    sprite.color = Vec4(tint, color.a * alpha);
    out.push_back(sprite);
  }
}

void BurstEffect::Fields(FieldVisitor& fields) {
  fields.Field("style", style);
  UiColorField(fields, "color", "alpha", color);
  fields.Field("count", count);
  fields.Field("speed", speed);
  fields.Field("lifetime", lifetime);
  fields.Field("size", size);
  fields.Field("spreadAngle", spreadAngle);
  fields.Field("gravityModifier", gravityModifier);
  fields.Field("playOnEnable", playOnEnable);
  fields.Field("loop", loop);
  fields.Field("destroyWhenDone", destroyWhenDone);
}

void BurstEffect::OnEnable() {
  if (playOnEnable) Play();
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>())
    render->Registry().bursts.Add(*this);
}

void BurstEffect::OnDisable() {
  if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
    render->Registry().bursts.Remove(*this);
  }
}

void BurstEffect::OnFrame() {
  // Stop() clears playing_, so a stopped burst is not destroyed, and a looping one does not end by
  // itself. Clearing the flag first means Destroy is asked for only once.
  if (destroyWhenDone && playing_ && !IsPlaying()) {
    playing_ = false;
    GetWorld().Destroy(GetObject());
  }
}

}  // namespace engine
