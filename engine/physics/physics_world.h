// The physics system: rigid bodies, colliders, contacts and queries over the world's objects.
//
// Add it to the World once, normally before the first scene is built:
//   world.AddSystem<PhysicsWorld>(world);
// Components register themselves while enabled and active (those already live when the system is
// added join at once); nothing else needs to be told. A collider whose own object is re-parented
// joins the right body at the next step; when only an ancestor is re-parented, at its next enable.
//
// One physics step (OnSimulate, after every component's OnPhysicsStep):
//   1. transforms in: bodies, static colliders and triggers whose object code moved are placed
//      there (dynamic bodies teleport, keeping their velocity); kinematic bodies follow their
//      object or their MovePosition/MoveRotation;
//   2. one simulation substep of exactly `step` seconds;
//   3. transforms out: every dynamic body that moved writes its pose to its object;
//   4. contacts: pairs are diffed against the previous step and the callbacks go out, begin,
//      persist and end, to the enabled components of both sides (a collider's own object and,
//      when it is a part of a body on another object, the body's object too);
//   5. particle emitters move their particles and report hits.
// Callbacks run after the simulation, so they may create, destroy, deactivate or move anything.
// A pair also ends when one of its colliders leaves the simulation (disabled, its object
// deactivated or destroyed): the end goes at once, and only to the side that stays.
//
// Queries see the colliders as of the last step or the last structural change (a collider
// enabled, disabled or reshaped); call SyncTransforms() first if code has moved static geometry
// since and the query must see it. Queries ignore triggers and inactive objects; layer masks test
// the layer of each collider's own object.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

class Body;
class Collider;
class Object;
class ParticleEmitter;
class World;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};  // surface normal at the hit, facing the ray
  float distance = 0.0f;          // from the origin, metres
  Collider* collider = nullptr;   // never null in a returned hit
  // The hit collider's body's object when it has a body, else the collider's own object.
  Object* object = nullptr;
  Body* body = nullptr;  // null for a static collider
};

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World gravity in m/s², (0, -9.81, 0) unless changed; bodies with useGravity feel it.
  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  // Whether objects on layers a and b (0..31) touch at all. Every pair collides by default.
  // Takes effect for the next step; pairs that no longer collide end then.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // The nearest solid collider along the ray within maxDistance metres whose object's layer is in
  // `mask`. `direction` need not be unit length; a zero direction hits nothing.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = kUnlimitedDistance,
                                    LayerMask mask = kDefaultRaycastLayers);
  // As Raycast, ignoring every collider on `excluded` and its descendants (a shooter's own body).
  std::optional<RaycastHit> RaycastExcluding(const Vec3& origin, const Vec3& direction,
                                             float maxDistance, LayerMask mask,
                                             const Object& excluded);
  // Every collider the ray crosses, nearest first; one hit per collider.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = kUnlimitedDistance,
                                     LayerMask mask = kDefaultRaycastLayers);
  // The first collider a sphere of `radius` meets when swept along the ray. Colliders the sphere
  // already overlaps at the origin are not reported.
  std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = kUnlimitedDistance,
                                       LayerMask mask = kDefaultRaycastLayers);
  // Every solid collider overlapping the sphere, in no particular order. The pointers are valid
  // until the end of the frame.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                       LayerMask mask = kAllLayers);

  // Places every static collider, trigger and body at its object's current transform now, as a
  // step would. Queries after it see code's latest moves.
  void SyncTransforms();

  // Colliders and bodies in the simulation, and touching pairs (for tests and diagnostics).
  std::size_t ColliderCount() const;
  std::size_t BodyCount() const;
  std::size_t TouchingPairCount() const;

  void OnSimulate(float step) override;

  struct Impl;

 private:
  friend class Body;
  friend class Collider;
  friend class ParticleEmitter;

  // Registration, from the components' OnEnable / OnDisable.
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddEmitter(ParticleEmitter& emitter);
  void RemoveEmitter(ParticleEmitter& emitter);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
