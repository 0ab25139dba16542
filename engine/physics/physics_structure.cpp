// The structure of the simulation: shapes built from colliders, colliders attached to bodies or
// standing alone, compounds, and the filter that decides which pairs Bullet looks at.

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ToBt;

namespace {

Vec3 AbsVec(const Vec3& v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// Bullet asks this when two bounds start to overlap, not on each step. If the answer for an
// existing pair changes, the objects have to be taken out and added again.
bool detail::OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                    btBroadphaseProxy* proxy1) const {
  return impl_.ShouldPair(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                          static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

// --- Impl: structure ---------------------------------------------------------------------------

void PhysicsWorld::Impl::Refresh() {
  // The order below matters: attaching marks compounds dirty, so they are rebuilt after all
  // colliders are settled, and the filter pass comes last, on the final structure.
  if (!structureDirty) return;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderRecord& rec = *colliders[i];
    if (!rec.dirty) continue;
    Detach(rec);
    Attach(rec);
    rec.dirty = false;
  }
  for (auto& body : bodies) {
    if (body->compoundDirty) RebuildCompound(*body);
  }
  // The rebuilt compounds no longer point at the old shapes, so these can be freed now and not
  // earlier.
  retiredShapes.clear();
  if (filterDirty) {
    filterDirty = false;
    ReAddEverything();
  }
  structureDirty = false;
}

// Undoes Attach. A standalone object leaves the world, a part leaves its body's list. A record
// with neither, because it was not attached yet or its body was removed, needs no undoing.
void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
  if (rec.standalone) {
    btCollisionObject* object = rec.standalone.get();
    if (rec.body == nullptr && object->getBroadphaseHandle() != nullptr) {
      // What rested on a static collider must notice that it is gone.
      const btVector3 min = object->getBroadphaseHandle()->m_aabbMin;
      const btVector3 max = object->getBroadphaseHandle()->m_aabbMax;
      // The bounds were copied by value above because removal destroys the proxy that holds them.
      dynamics.removeCollisionObject(object);
      WakeBodiesIn(min, max);
    } else {
      dynamics.removeCollisionObject(object);
    }
    rec.standalone.reset();
    if (rec.body != nullptr) EraseValue(rec.body->triggers, &rec);
  } else if (rec.body != nullptr) {
    EraseValue(rec.body->parts, &rec);
    rec.body->compoundDirty = true;
    // RemoveCollider detaches outside Refresh; without this flag the next Refresh would return
    // early and the compound would keep the lost part.
    structureDirty = true;
    // The compound still lists the shape until it is rebuilt.
    retiredShapes.push_back(std::move(rec.shape));
  }
  rec.body = nullptr;
  rec.childIndex = -1;
}

// Gives a detached record one of three roles: part of a body's compound, trigger riding on a body,
// or static object. It also stores the layer, parent, scale and pose that SyncBefore later
// compares against.
void PhysicsWorld::Impl::Attach(ColliderRecord& rec) {
  Collider& collider = *rec.collider;
  Object& object = collider.GetObject();
  BuildShape(rec);
  rec.trigger = collider.IsTrigger();
  rec.layer = object.Layer();
  rec.parent = object.Parent();
  BodyRecord* body = nullptr;
  // The nearest registered Body wins, starting at the collider's own object. A Body without a
  // record is passed over and the search goes on upwards.
  for (Object* o = &object; o != nullptr && body == nullptr; o = o->Parent()) {
    if (Body* b = o->GetComponent<Body>(); b != nullptr) body = b->record_;
  }
  rec.body = body;
  // A part gets no Bullet object of its own. Its pose and child index are set when RebuildCompound
  // runs later in the same Refresh.
  if (body != nullptr && !rec.trigger) {
    body->parts.push_back(&rec);
    body->compoundDirty = true;
    return;
  }
  rec.standalone = std::make_unique<btCollisionObject>();
  btCollisionObject& standalone = *rec.standalone;
  standalone.setCollisionShape(rec.shape.get());
  standalone.setUserPointer(&rec);
  standalone.setUserIndex(detail::kColliderActor);
  // Bullet still finds contacts for such an object but applies no push from them.
  int flags = rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (body != nullptr) {
    // A trigger riding on a body: placed from the body's pose each step.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bounds of sleeping objects are not refreshed while setForceUpdateAllAabbs is off, so a
    // riding trigger must stay awake to be found where it moves.
    standalone.forceActivationState(DISABLE_DEACTIVATION);
    rec.partPose = PartPose(*body, rec);
    // Read from right to left: the shape within the collider's object, that object relative to the
    // body, the body in the world.
    standalone.setWorldTransform(body->rigid->getWorldTransform() * rec.partPose * rec.shapeOffset);
    body->triggers.push_back(&rec);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    rec.position = object.GetTransform().Position();
    rec.rotation = object.GetTransform().Rotation();
    standalone.setWorldTransform(ToBt(rec.position, rec.rotation) * rec.shapeOffset);
  }
  standalone.setCollisionFlags(flags);
  standalone.setInterpolationWorldTransform(standalone.getWorldTransform());
  AddStandalone(rec);
  // A static that appears may touch or overlap sleeping bodies, which would not react until woken.
  if (body == nullptr) {
    btVector3 min, max;
    standalone.getCollisionShape()->getAabb(standalone.getWorldTransform(), min, max);
    WakeBodiesIn(min, max);
  }
}

// Bakes the object's scale into the shape. Sizes use the absolute scale, so a mirrored object
// keeps positive extents, while the centre uses the signed scale and moves to the mirrored side.
// Radii and half extents stay at or above kMinExtent.
void PhysicsWorld::Impl::BuildShape(ColliderRecord& rec) {
  const ColliderShape shape = rec.collider->Shape();
  const Vec3 scale = rec.collider->GetObject().GetTransform().LossyScale();
  const Vec3 a = AbsVec(scale);
  constexpr float kMinExtent = 1e-3f;
  rec.scale = scale;
  btQuaternion axisRotation = btQuaternion::getIdentity();
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // Size 2 at scale -3 gives a half extent of 3; size 0 gives 0.001. The margin follows from
      // the thinnest side: a half thickness of 0.02 gets 0.01, a thick box 0.04.
      const Vec3 half = glm::max(AbsVec(shape.size) * a * 0.5f, Vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin sits inside the box; keep it smaller than a thin box's half thickness.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      rec.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      const float radius = std::max(shape.radius * std::max({a.x, a.y, a.z}), kMinExtent);
      rec.shape = std::make_unique<btSphereShape>(radius);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(shape.axis, 0, 2);
      const float along = a[axis];
      // The other two axes, wrapping round: for axis 1 these are 2 and 0. The larger one sets the
      // radius.
      const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
      const float radius = std::max(shape.radius * across, kMinExtent);
      // The collider's height includes the round ends, Bullet's does not: height 2 with radius 0.5
      // leaves a cylinder of 1. Height 0.8 would give -0.2 and is raised to 0, which is a sphere.
      const float cylinder = std::max(shape.height * along - 2.0f * radius, 0.0f);
      if (axis == 0) {
        rec.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      } else if (axis == 2) {
        rec.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      } else {
        rec.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      }
      break;
    }
  }
  rec.shape->setUserPointer(&rec);
  rec.shapeOffset = btTransform(axisRotation, ToBt(shape.center * scale));
}

// Pose of the part's object in the body's frame, without scale, since scale is already in the
// shapes. With the body turned 90 degrees about Y, a part 1 m away along world X has the offset
// (0, 0, 1). The conjugate is the inverse because rotations are unit quaternions.
btTransform PhysicsWorld::Impl::PartPose(const BodyRecord& body, const ColliderRecord& part) const {
  const Object& bodyObject = body.body->GetObject();
  const Object& partObject = part.collider->GetObject();
  if (&bodyObject == &partObject) return btTransform::getIdentity();
  const Quat inverse = glm::conjugate(bodyObject.GetTransform().Rotation());
  const Vec3 offset = partObject.GetTransform().Position() - bodyObject.GetTransform().Position();
  return ToBt(inverse * offset, inverse * partObject.GetTransform().Rotation());
}

void PhysicsWorld::Impl::RebuildCompound(BodyRecord& body) {
  body.compoundDirty = false;
  btCompoundShape& compound = *body.compound;
  // Removing from the back avoids reshuffling: Bullet fills a gap with the last child.
  while (compound.getNumChildShapes() > 0) {
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  }
  for (std::size_t i = 0; i < body.parts.size(); ++i) {
    ColliderRecord& part = *body.parts[i];
    part.partPose = PartPose(body, part);
    // Child i must be parts[i], since Resolve turns Bullet's child index back into a collider this
    // way.
    part.childIndex = static_cast<int>(i);
    compound.addChildShape(part.partPose * part.shapeOffset, part.shape.get());
  }
  // Taking the body out and back drops its pairs and manifolds, whose part indices are stale;
  // the step that follows finds them again before anything is reported.
  RemoveRigid(body);
  body.rigid->setCollisionShape(body.parts.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                   : &compound);
  // Must follow the loop that adds the children, because the inertia is computed from the
  // compound.
  ApplyMass(body);
  AddRigid(body);
}

void PhysicsWorld::Impl::AddRigid(BodyRecord& body) {
  // Group and mask -1 exclude nothing; ShouldPair makes the decision through the overlap filter.
  dynamics.addRigidBody(body.rigid.get(), -1, -1);
  ApplyGravity(body);
}

void PhysicsWorld::Impl::RemoveRigid(BodyRecord& body) {
  dynamics.removeRigidBody(body.rigid.get());
}

void PhysicsWorld::Impl::AddStandalone(ColliderRecord& rec) {
  dynamics.addCollisionObject(rec.standalone.get(), -1, -1);
  // Statics sleep so that sleeping bodies resting on them cost nothing; they are woken by hand
  // when moved.
  if (rec.body == nullptr) rec.standalone->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::ReAddEverything() {
  for (auto& rec : colliders) {
    if (!rec->standalone) continue;
    dynamics.removeCollisionObject(rec->standalone.get());
    AddStandalone(*rec);
  }
  for (auto& body : bodies) {
    RemoveRigid(*body);
    AddRigid(*body);
  }
}

// Wakes dynamic bodies whose bounds overlap the box. Static and kinematic objects are left alone.
void PhysicsWorld::Impl::WakeBodiesIn(const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == detail::kBodyActor && !object->isStaticOrKinematicObject()) {
        object->activate(true);
      }
      return true;
    }
  } waker;
  broadphase.aabbTest(min, max, waker);
}

// --- Impl: filtering ---------------------------------------------------------------------------

detail::Actor PhysicsWorld::Impl::Describe(const btCollisionObject* object) const {
  // Stays invalid, and so pairs with nothing, for an object without a known user index. A body
  // without parts is invalid too.
  detail::Actor actor;
  if (object == nullptr) return actor;
  switch (object->getUserIndex()) {
    case detail::kBodyActor: {
      auto* body = static_cast<BodyRecord*>(object->getUserPointer());
      actor.body = body;
      actor.layer = body->layer;
      actor.valid = !body->parts.empty();
      break;
    }
    case detail::kColliderActor: {
      auto* rec = static_cast<ColliderRecord*>(object->getUserPointer());
      actor.body = rec->body;
      actor.collider = rec;
      actor.layer = rec->layer;
      actor.trigger = rec->trigger;
      actor.valid = true;
      break;
    }
    default:
      break;
  }
  return actor;
}

// Colliders of one body do not meet each other, riding triggers included. A trigger pair needs a
// body on at least one side, and a kinematic one will do.
bool PhysicsWorld::Impl::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  const detail::Actor x = Describe(a);
  const detail::Actor y = Describe(b);
  if (!x.valid || !y.valid) return false;
  if (x.body != nullptr && x.body == y.body) return false;
  // One lookup is enough because SetLayerCollision writes both halves of the matrix.
  if ((layerMatrix[static_cast<std::size_t>(x.layer)] & (1u << y.layer)) == 0) return false;
  if (x.trigger || y.trigger) return x.body != nullptr || y.body != nullptr;
  // Solid pairs need something that responds: kinematic and static alone never meet.
  return (x.body != nullptr && !x.body->kinematic) || (y.body != nullptr && !y.body->kinematic);
}

// Finds the collider behind a Bullet object and child index. When the index is missing or out of
// range, a body's collider can be named if it is the single part; otherwise the result is null and
// callers have to handle it.
ColliderRecord* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
  if (object == nullptr) return nullptr;
  if (object->getUserIndex() == detail::kColliderActor) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
  }
  if (object->getUserIndex() != detail::kBodyActor) return nullptr;
  const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->parts.size()) {
    return body->parts[static_cast<std::size_t>(childIndex)];
  }
  return body->parts.size() == 1 ? body->parts.front() : nullptr;
}

}  // namespace engine
