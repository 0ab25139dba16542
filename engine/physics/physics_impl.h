// Private to engine/physics: the Bullet side of PhysicsWorld. Included only by this module's .cpp
// files, never by a public header.
//
// Ownership: the Impl owns one record per registered Body and Collider. A record lives from the
// component's OnEnable to its OnDisable (which always comes before the component is destroyed), so
// the raw component pointer in it is valid for the record's whole life; the handle beside it is
// for dispatch, where a callback may have removed things meanwhile.
//
// Bullet collision objects carry their record in the user pointer and its kind in the user index.
// A body is one btRigidBody whose shape is a compound of its solid colliders (part i of the
// compound is parts[i]); static colliders and triggers are standalone btCollisionObjects.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/particle_emitter.h"
#include "engine/physics/physics_world.h"

namespace engine {

class World;

namespace detail {

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& r) {
  return btTransform(ToBt(r), ToBt(p));
}

enum ActorKind : int { kNoActor = 0, kColliderActor = 1, kBodyActor = 2 };

// A pair counts as touching when a manifold point is at most this far apart (metres); Bullet keeps
// manifolds from the moment bounding boxes overlap.
inline constexpr float kTouchDistance = 0.01f;

struct BodyRecord;

struct ColliderRecord {
  Collider* collider = nullptr;
  Handle<Collider> handle;
  uint64_t id = 0;        // unique for the world's life: pair keys never alias a later collider
  std::size_t index = 0;  // position in Impl::colliders
  bool dirty = true;      // shape and attachment are rebuilt by the next Refresh
  bool trigger = false;   // as built
  BodyRecord* body = nullptr;  // the body it moves with, null when static
  std::unique_ptr<btCollisionShape> shape;
  btTransform shapeOffset = btTransform::getIdentity();  // in the collider object's space
  std::unique_ptr<btCollisionObject> standalone;  // statics and triggers; null for body parts
  int childIndex = -1;                            // part index in the body's compound
  Vec3 scale{1.0f};                               // lossy scale the shape was built for
  Vec3 position{0.0f};                            // standalone: object pose last placed
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  btTransform partPose = btTransform::getIdentity();  // part: pose relative to the body's object
  int layer = 0;
  int pairCount = 0;
  const Object* parent = nullptr;  // its object's parent when attached: a change re-attaches it
};

struct BodyRecord {
  Body* body = nullptr;
  Handle<Body> handle;
  PhysicsWorld::Impl* owner = nullptr;
  std::size_t index = 0;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRecord*> parts;
  std::vector<ColliderRecord*> triggers;
  bool compoundDirty = false;
  bool kinematic = false;  // as built
  int layer = 0;
  // The object pose last written by (or read into) the simulation; a difference means code moved
  // the object.
  Vec3 writtenPosition{0.0f};
  Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool writeBack = false;  // a kinematic body moved by MovePosition/MoveRotation this step
  Vec3 preStepVelocity{0.0f};
  bool wasActive = false;
  btTransform preStepPose = btTransform::getIdentity();
};

struct PairKey {
  uint64_t a = 0;
  uint64_t b = 0;
  auto operator<=>(const PairKey&) const = default;
};

struct ContactSet {
  std::array<ContactPoint, kMaxContactPoints> points{};
  std::size_t count = 0;
  // Keeps the deepest points when there are more than fit.
  void Add(const ContactPoint& p);
};

struct PairState {
  ColliderRecord* a = nullptr;  // the lower id
  ColliderRecord* b = nullptr;
  bool trigger = false;
  bool fresh = true;        // found this step for the first time
  bool announcedA = false;  // its begin has gone out to a's side
  bool announcedB = false;
  uint64_t seenStep = 0;
  ContactSet contacts;  // as seen from a
  Vec3 velocityA{0.0f};
  Vec3 velocityB{0.0f};
};

enum class ContactPhase { Begin, Persist, End };

struct ContactEvent {
  PairKey key;
  PairState* pair = nullptr;  // valid while Impl::pairsEnded is still `endedMark`
  uint64_t endedMark = 0;
  ContactPhase phase = ContactPhase::Begin;
  bool trigger = false;
  bool toA = true;  // deliver to a's side
  bool toB = true;
  Handle<Collider> a;
  Handle<Collider> b;
  ContactSet contacts;
  Vec3 velocityA{0.0f};
  Vec3 velocityB{0.0f};
};

class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  PhysicsWorld::Impl& impl_;
};

// What a collision object stands for, for filtering.
struct Actor {
  BodyRecord* body = nullptr;          // the body it is or moves with
  ColliderRecord* collider = nullptr;  // null for a body's compound
  int layer = 0;
  bool trigger = false;
  bool valid = false;
};

}  // namespace detail

struct PhysicsWorld::Impl {
  Impl(World& w, PhysicsWorld& self);
  ~Impl();

  // Registration.
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void MarkDirty(detail::ColliderRecord& record);
  void ColliderChanged(detail::ColliderRecord& record);
  // Erases the record's pairs and returns the end events for the sides that heard their begin
  // (the record's own side only when ownSideHears), for the caller to dispatch.
  std::vector<detail::ContactEvent> EndPairsOf(detail::ColliderRecord& record, bool ownSideHears);

  // Structure: rebuilds dirty shapes, attachments and compounds. Cheap when nothing changed.
  void Refresh();
  void Detach(detail::ColliderRecord& record);
  void Attach(detail::ColliderRecord& record);
  void BuildShape(detail::ColliderRecord& record);
  void RebuildCompound(detail::BodyRecord& body);
  btTransform PartPose(const detail::BodyRecord& body, const detail::ColliderRecord& part) const;
  void AddRigid(detail::BodyRecord& body);
  void RemoveRigid(detail::BodyRecord& body);
  void AddStandalone(detail::ColliderRecord& record);
  void ReAddEverything();
  void WakeBodiesIn(const btVector3& min, const btVector3& max);

  // Body state pushed to Bullet.
  void ApplyMass(detail::BodyRecord& body);
  void ApplyGravity(detail::BodyRecord& body);
  void ApplyDamping(detail::BodyRecord& body);
  void ApplyConstraints(detail::BodyRecord& body);
  void ApplyKinematic(detail::BodyRecord& body);
  void Teleport(detail::BodyRecord& body, const Vec3& position, const Quat& rotation);

  // The step.
  // forStep: also consume pending moves and capture the pre-step state.
  void SyncBefore(bool forStep);
  void SyncAfter();
  void CollectContacts(std::vector<detail::ContactEvent>& events);
  void Dispatch(std::vector<detail::ContactEvent>& events);
  void DeliverSide(Collider& recipient, Collider& other, detail::ContactPhase phase, bool trigger,
                   std::span<const ContactPoint> contacts, const Vec3& relativeVelocity);
  void StepEmitters(float step);

  detail::Actor Describe(const btCollisionObject* object) const;
  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
  detail::ColliderRecord* Resolve(const btCollisionObject* object, int childIndex) const;

  World& world;
  PhysicsWorld& self;
  // Declared before the Bullet world so they outlive it.
  detail::OverlapFilter filter;
  btEmptyShape emptyShape;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;

  std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
  std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
  std::vector<Handle<ParticleEmitter>> emitters;
  // Shapes of parts removed since the last Refresh: their compound still points at them.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::map<detail::PairKey, detail::PairState> pairs;
  std::vector<detail::ContactEvent> events;
  std::array<uint32_t, 32> layerMatrix{};
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  uint64_t nextId = 1;
  uint64_t stepIndex = 0;
  // Counts pairs ended outside the diff (a collider leaving); events cached before a change look
  // their pair up again.
  uint64_t pairsEnded = 0;
  bool structureDirty = false;
  bool filterDirty = false;
};

}  // namespace engine
