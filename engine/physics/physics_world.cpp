/*
 * Registers components as records, mirrors their state into Bullet, steps the simulation and
 * copies the results back. Adding or changing a collider just marks it dirty, and Refresh does the
 * rebuilding later. A step has a fixed order: SyncBefore pushes moved objects in, Refresh
 * rebuilds, Bullet steps, SyncAfter writes poses out, then contacts are dispatched and emitters
 * run. The pose last written to a body links the two syncs, since a difference means code moved
 * the object. Dispatch runs callbacks that may remove components, so the methods here finish their
 * own changes before calling it.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::ToBt;

namespace {

// Bullet damps by (1 - d)^step; our drag divides by (1 + drag * step) each fixed step.
float DragToDamping(float drag) {
  // Solves (1 - d)^step = 1 / (1 + drag * step) for d. With a step of 0.02, drag 1 gives 1 / 1.02
  // = 0.980 per step, and 0.980 to the power of 50 is about 0.37, so d is about 0.63.
  if (drag <= 0.0f) return 0.0f;
  constexpr float kStep = Time::kFixedDeltaTime;
  const float perStep = 1.0f / (1.0f + drag * kStep);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / kStep), 0.0f, 1.0f);
}

// Equal within 0.01 mm and about half a degree. The outer abs is on the difference, the inner one
// on the dot product, because q and -q are the same rotation.
bool Near(const btTransform& a, const btTransform& b) {
  constexpr btScalar kEpsilon = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEpsilon * kEpsilon) return false;
  return std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kEpsilon;
}

// Swap-removes the record at `index`, keeping every record's index field right.
template <class R>
void SwapRemove(std::vector<std::unique_ptr<R>>& list, std::size_t index) {
  assert(index < list.size());
  // When the record is already last there is nothing to move and the pop destroys it. In either
  // case the removed record is gone afterwards and the order of the list may have changed.
  if (index + 1 != list.size()) {
    list[index] = std::move(list.back());
    list[index]->index = index;
  }
  list.pop_back();
}

}  // namespace

// --- Impl: set-up ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w, PhysicsWorld& owner)
    : world(w),
      self(owner),
      filter(*this),
      dispatcher(&configuration),
      dynamics(&dispatcher, &broadphase, &solver, &configuration) {
  // All 32 layers collide with one another until SetLayerCollision clears a bit.
  layerMatrix.fill(0xFFFFFFFFu);
  dynamics.setGravity(ToBt(gravity));
  // Without this, Bullet would decide by group and mask, which are all ones here, and would pair
  // everything.
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  // Statics are few to move and many to scan: their bounds are updated only when they move.
  dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Components normally leave before the system does; whatever is left is taken out of Bullet
  // here, before its objects go.
  for (auto& rec : colliders) {
    // The record lists are declared after the Bullet world and so are destroyed before it. Objects
    // still in the world at that point would leave it with dangling pointers.
    if (rec->standalone) dynamics.removeCollisionObject(rec->standalone.get());
    // With a null record_, a later RemoveCollider or RemoveBody for this component returns at
    // once.
    rec->collider->record_ = nullptr;
  }
  for (auto& rec : bodies) {
    dynamics.removeRigidBody(rec->rigid.get());
    rec->body->record_ = nullptr;
  }
}

// --- Impl: registration ------------------------------------------------------------------------

void PhysicsWorld::Impl::AddBody(Body& body) {
  assert(body.record_ == nullptr && "a body registers once per enable");
  auto rec = std::make_unique<BodyRecord>();
  rec->body = &body;
  rec->handle = &body;
  rec->owner = this;
  rec->index = bodies.size();
  rec->compound = std::make_unique<btCompoundShape>(true, 1);
  Object& object = body.GetObject();
  const Vec3 position = object.GetTransform().Position();
  const Quat rotation = object.GetTransform().Rotation();
  // The shape is empty because no collider is attached yet, and the inertia of zero is replaced by
  // ApplyMass below.
  btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, &emptyShape,
                                                btVector3(0, 0, 0));
  info.m_startWorldTransform = ToBt(position, rotation);
  info.m_linearSleepingThreshold = 0.2f;
  info.m_angularSleepingThreshold = 0.25f;
  rec->rigid = std::make_unique<btRigidBody>(info);
  btRigidBody& rigid = *rec->rigid;
  rigid.setUserPointer(rec.get());
  rigid.setUserIndex(detail::kBodyActor);
  // Keeps addRigidBody and the world's setGravity from overwriting the per-body gravity set by
  // ApplyGravity.
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->kinematic = body.IsKinematic();
  if (rec->kinematic) {
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet skips sleeping bodies when it works out a kinematic body's velocity from its
    // movement, so this one must stay awake.
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  }
  rec->layer = object.Layer();
  // Starting with the current pose keeps the first SyncBefore from seeing a difference and
  // teleporting the body.
  rec->writtenPosition = position;
  rec->writtenRotation = rotation;
  ApplyMass(*rec);
  ApplyDamping(*rec);
  ApplyConstraints(*rec);
  // Restores the velocities kept in the component, for instance those RemoveBody saved.
  // ApplyConstraints has to run first, as the factors remove motion along frozen axes.
  if (!rec->kinematic) {
    rigid.setLinearVelocity(ToBt(body.velocity_) * rigid.getLinearFactor());
    rigid.setAngularVelocity(ToBt(body.angularVelocity_) * rigid.getAngularFactor());
  }
  // With no parts yet the body pairs with nothing; RebuildCompound adds it again once it has
  // colliders.
  AddRigid(*rec);
  body.record_ = rec.get();
  bodies.push_back(std::move(rec));
  // Colliders below it may now move with it instead of being static or part of a parent body.
  for (Collider* collider : object.GetComponentsInChildren<Collider>()) {
    if (collider->record_ != nullptr) MarkDirty(*collider->record_);
  }
}

void PhysicsWorld::Impl::RemoveBody(Body& body) {
  BodyRecord* rec = body.record_;
  if (rec == nullptr) return;
  // Saved in the component so that disabling and enabling a body again does not stop it.
  body.velocity_ = FromBt(rec->rigid->getLinearVelocity());
  body.angularVelocity_ = FromBt(rec->rigid->getAngularVelocity());
  // Its colliders become static or join a body further up at the next Refresh; their pairs live
  // on and end through the contact diff if they no longer touch.
  for (ColliderRecord* part : rec->parts) {
    // The record dies at the end of this method. With a null body pointer, the later Detach does
    // not reach into its lists.
    part->body = nullptr;
    part->childIndex = -1;
    MarkDirty(*part);
  }
  for (ColliderRecord* trigger : rec->triggers) {
    trigger->body = nullptr;
    MarkDirty(*trigger);
  }
  RemoveRigid(*rec);
  body.record_ = nullptr;
  SwapRemove(bodies, rec->index);
}

// Registers the collider without building anything: a new record starts out dirty, and the next
// Refresh gives it a shape and a role.
void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  assert(collider.record_ == nullptr && "a collider registers once per enable");
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &collider;
  rec->handle = &collider;
  rec->id = nextId++;
  rec->index = colliders.size();
  rec->layer = collider.GetObject().Layer();
  collider.record_ = rec.get();
  colliders.push_back(std::move(rec));
  structureDirty = true;
}

std::vector<detail::ContactEvent> PhysicsWorld::Impl::EndPairsOf(ColliderRecord& rec,
                                                                 bool ownSideHears) {
  std::vector<detail::ContactEvent> ends;
  // The count spares a collider without pairs the walk through the whole map.
  if (rec.pairCount == 0) return ends;
  for (auto it = pairs.begin(); it != pairs.end();) {
    detail::PairState& pair = it->second;
    if (pair.a != &rec && pair.b != &rec) {
      ++it;
      continue;
    }
    // A side hears an end if it also heard the begin. A pair not yet announced to either side is
    // dropped without an event.
    const bool toA = (ownSideHears || pair.a != &rec) && pair.announcedA;
    const bool toB = (ownSideHears || pair.b != &rec) && pair.announcedB;
    if (toA || toB) {
      detail::ContactEvent& end = ends.emplace_back();
      end.key = it->first;
      end.phase = detail::ContactPhase::End;
      end.trigger = pair.trigger;
      end.toA = toA;
      end.toB = toB;
      // The event carries handles and copies because the pair is erased below and a callback may
      // remove either collider.
      end.a = pair.a->handle;
      end.b = pair.b->handle;
      end.contacts = pair.contacts;
      end.velocityA = pair.velocityA;
      end.velocityB = pair.velocityB;
    }
    --pair.a->pairCount;
    --pair.b->pairCount;
    it = pairs.erase(it);
    // Tells the holder of a cached pair pointer that it may be stale and that the pair must be
    // looked up by key again.
    ++pairsEnded;
  }
  return ends;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
  ColliderRecord* rec = collider.record_;
  if (rec == nullptr) return;
  // End its pairs now, while both colliders still exist; only the staying side hears of it.
  std::vector<detail::ContactEvent> ends = EndPairsOf(*rec, false);
  // Detach needs the record and its body, so it comes before the record is destroyed. Dispatch
  // comes last because its callbacks may add or remove components, and by then this collider is
  // fully gone.
  Detach(*rec);
  collider.record_ = nullptr;
  SwapRemove(colliders, rec->index);
  Dispatch(ends);
}

void PhysicsWorld::Impl::ColliderChanged(ColliderRecord& rec) {
  MarkDirty(rec);
  // A pair changes kind with the trigger flag: the old one ends now (to both sides, which both
  // stay), and the next step finds the new one.
  if (rec.collider->IsTrigger() != rec.trigger) {
    std::vector<detail::ContactEvent> ends = EndPairsOf(rec, true);
    // Updated now, not at the next Refresh, so that a second change before then does not count as
    // another switch. From here on rec must not be used, since a callback in Dispatch may remove
    // the collider.
    rec.trigger = rec.collider->IsTrigger();
    Dispatch(ends);
  }
}

void PhysicsWorld::Impl::MarkDirty(ColliderRecord& record) {
  record.dirty = true;
  structureDirty = true;
}

// --- Impl: body state --------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyMass(BodyRecord& body) {
  btRigidBody& rigid = *body.rigid;
  if (body.kinematic) {
    // Mass zero means infinite mass to Bullet: contacts and forces cannot move the body.
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    const float mass = body.body->Mass();
    btVector3 inertia(0, 0, 0);
    if (!body.parts.empty()) {
      body.compound->calculateLocalInertia(mass, inertia);
    } else {
      // Follows from 0.4 * mass * 0.5 * 0.5; a mass of 10 gives 1 about each axis. Without it a
      // body with no colliders would have no inertia to turn against.
      inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a solid sphere of radius 0.5
    }
    rigid.setMassProps(mass, inertia);
  }
  // Bullet caches the inverse inertia in world space, which is out of date after a change of mass
  // or inertia.
  rigid.updateInertiaTensor();
  // Bullet stores gravity as a force, mass times acceleration, so a new mass needs it set again.
  ApplyGravity(body);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& body) {
  const bool feels = body.body->UseGravity() && !body.kinematic;
  // Bodies that opt out and kinematic ones get an explicit zero, which replaces an earlier value.
  body.rigid->setGravity(feels ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::ApplyDamping(BodyRecord& body) {
  body.rigid->setDamping(DragToDamping(body.body->Drag()), DragToDamping(body.body->AngularDrag()));
}

void PhysicsWorld::Impl::ApplyConstraints(BodyRecord& body) {
  const BodyConstraints c = body.body->Constraints();
  // A factor of 0 stops forces and impulses on that axis, 1 lets them through.
  auto factor = [c](BodyConstraints flag) { return HasAll(c, flag) ? 0.0f : 1.0f; };
  btRigidBody& rigid = *body.rigid;
  rigid.setLinearFactor(btVector3(factor(BodyConstraints::FreezePositionX),
                                  factor(BodyConstraints::FreezePositionY),
                                  factor(BodyConstraints::FreezePositionZ)));
  rigid.setAngularFactor(btVector3(factor(BodyConstraints::FreezeRotationX),
                                   factor(BodyConstraints::FreezeRotationY),
                                   factor(BodyConstraints::FreezeRotationZ)));
  // Factors act on later changes, so motion already present on a newly frozen axis is removed
  // here: velocity (3, 4, 0) with X frozen becomes (0, 4, 0).
  rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
  rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
}

void PhysicsWorld::Impl::ApplyKinematic(BodyRecord& body) {
  const bool kinematic = body.body->IsKinematic();
  if (kinematic == body.kinematic) return;
  btRigidBody& rigid = *body.rigid;
  // The body is out of the world while its kind changes, because Bullet sorts bodies into lists
  // when they are added and ShouldPair depends on the kinematic flag. Adding it again makes both
  // decisions anew.
  RemoveRigid(body);
  body.kinematic = kinematic;
  int flags = rigid.getCollisionFlags();
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  // Either way it starts at rest: a kinematic body's velocity is only what its last move implied.
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  rigid.setCollisionFlags(flags);
  rigid.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  rigid.setDeactivationTime(0.0f);
  rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
  rigid.clearForces();
  // Reads body.kinematic, which is why that is set above: it switches between zero mass and the
  // real one.
  ApplyMass(body);
  AddRigid(body);
}

// Both transforms get the same pose, so Bullet sees no movement to derive a kinematic velocity
// from. A dynamic body keeps its velocity, and a sleeping one is woken to react to its new
// surroundings.
void PhysicsWorld::Impl::Teleport(BodyRecord& body, const Vec3& position, const Quat& rotation) {
  const btTransform pose = ToBt(position, rotation);
  body.rigid->setWorldTransform(pose);
  body.rigid->setInterpolationWorldTransform(pose);
  body.rigid->activate(true);
}

// --- Impl: transforms --------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncBefore(bool forStep) {
  // Bodies come before colliders because riding triggers are placed from the body poses set here.
  for (auto& bodyPtr : bodies) {
    BodyRecord& body = *bodyPtr;
    Object& object = body.body->GetObject();
    Transform& transform = object.GetTransform();
    if (object.Layer() != body.layer) {
      body.layer = object.Layer();
      // Pairs are filtered when they form, so a new layer takes effect by taking the body out and
      // adding it again.
      RemoveRigid(body);
      AddRigid(body);
    }
    for (ColliderRecord* part : body.parts) {
      const Object& partObject = part->collider->GetObject();
      // Scale is baked into the shape and needs a rebuild. A part that just moved within the body
      // gets a new child transform, which is much cheaper.
      if (partObject.GetTransform().LossyScale() != part->scale) {
        MarkDirty(*part);
      } else if (&partObject != &object) {
        const btTransform pose = PartPose(body, *part);
        // The pose is recomputed from world transforms and carries rounding noise; an exact
        // comparison would update the compound again and again.
        if (!Near(pose, part->partPose)) {
          part->partPose = pose;
          body.compound->updateChildTransform(part->childIndex, pose * part->shapeOffset, true);
        }
      }
    }
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    // Outside a step, pending moves stay queued, so SyncTransforms does not use them up.
    const bool moving = forStep && (body.hasMovePosition || body.hasMoveRotation);
    // A missing half is filled from the object: MovePosition alone keeps the current rotation.
    const Vec3 targetPosition = moving && body.hasMovePosition ? body.movePosition : position;
    const Quat targetRotation = moving && body.hasMoveRotation ? body.moveRotation : rotation;
    if (moving) body.hasMovePosition = body.hasMoveRotation = false;
    if (body.kinematic && moving) {
      // Only the world transform: Bullet derives the velocity that pushes from the last one.
      body.rigid->setWorldTransform(ToBt(targetPosition, targetRotation));
      // The object itself has not moved yet; SyncAfter copies the new pose to it when it sees this
      // flag.
      body.writeBack = true;
    } else if (moving) {
      Teleport(body, targetPosition, targetRotation);
      transform.SetPositionAndRotation(targetPosition, targetRotation);
      // Read back from the transform, not taken from the target, because storing a pose under a
      // parent can round it and the later comparison is exact.
      body.writtenPosition = transform.Position();
      body.writtenRotation = transform.Rotation();
    } else if (position != body.writtenPosition || rotation != body.writtenRotation) {
      // Code moved the object: a teleport, for kinematic bodies too (they push only when moved
      // with MovePosition/MoveRotation).
      Teleport(body, position, rotation);
      body.writtenPosition = position;
      body.writtenRotation = rotation;
    }
    if (forStep) {
      body.preStepVelocity = FromBt(body.rigid->getLinearVelocity());
      // Lets SyncAfter still write the final pose of a body that falls asleep during this step.
      body.wasActive = body.rigid->isActive();
      // Taken after moves and teleports, so frozen axes are held at the place the body was put,
      // not where it was before.
      body.preStepPose = body.rigid->getWorldTransform();
    }
  }

  for (auto& recPtr : colliders) {
    ColliderRecord& rec = *recPtr;
    // Refresh reads everything again for a dirty record, so comparing it here would be wasted
    // work.
    if (rec.dirty) continue;
    // Another parent can mean another body above, so the role has to be decided again.
    if (rec.collider->GetObject().Parent() != rec.parent) {
      MarkDirty(rec);
      continue;
    }
    if (!rec.standalone) continue;
    const Object& object = rec.collider->GetObject();
    const Transform& transform = object.GetTransform();
    if (transform.LossyScale() != rec.scale) {
      MarkDirty(rec);
      continue;
    }
    btCollisionObject& standalone = *rec.standalone;
    if (object.Layer() != rec.layer) {
      rec.layer = object.Layer();
      dynamics.removeCollisionObject(&standalone);
      AddStandalone(rec);
    }
    if (rec.body != nullptr) {
      rec.partPose = PartPose(*rec.body, rec);
      // Uses the simulated body's pose, not its object's, so the trigger already follows a
      // kinematic move whose object is updated after the step.
      standalone.setWorldTransform(rec.body->rigid->getWorldTransform() * rec.partPose *
                                   rec.shapeOffset);
      continue;
    }
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    if (position == rec.position && rotation == rec.rotation) continue;
    rec.position = position;
    rec.rotation = rotation;
    // Copied by value, because updateSingleAabb overwrites the bounds in the proxy.
    const btVector3 oldMin = standalone.getBroadphaseHandle()->m_aabbMin;
    const btVector3 oldMax = standalone.getBroadphaseHandle()->m_aabbMax;
    standalone.setWorldTransform(ToBt(position, rotation) * rec.shapeOffset);
    standalone.setInterpolationWorldTransform(standalone.getWorldTransform());
    // A static sleeps and sleeping objects get no automatic bounds update; without this call the
    // broadphase would still find it at its old place.
    dynamics.updateSingleAabb(&standalone);
    btVector3 newMin = standalone.getBroadphaseHandle()->m_aabbMin;
    btVector3 newMax = standalone.getBroadphaseHandle()->m_aabbMax;
    // The merged box covers the old and the new place: bodies that rested on the static and bodies
    // it moved into both wake.
    newMin.setMin(oldMin);
    newMax.setMax(oldMax);
    WakeBodiesIn(newMin, newMax);
  }
}

void PhysicsWorld::Impl::SyncAfter() {
  for (auto& bodyPtr : bodies) {
    BodyRecord& body = *bodyPtr;
    btRigidBody& rigid = *body.rigid;
    Transform& transform = body.body->GetObject().GetTransform();
    if (body.kinematic) {
      // Without a move the object already holds the right pose, as the simulation does not push
      // kinematic bodies.
      if (!body.writeBack) continue;
      body.writeBack = false;
    } else {
      // A body asleep before and after the step has not moved. Skipping it avoids marking rounding
      // differences as movement.
      if (!body.wasActive && !rigid.isActive()) continue;
      // Bullet's factors already hold frozen axes under forces and contacts; this removes the
      // drift the solver's position correction and gyroscopic terms leave.
      const BodyConstraints constraints = body.body->Constraints();
      if (constraints != BodyConstraints::None) {
        btTransform pose = rigid.getWorldTransform();
        btVector3 velocity = rigid.getLinearVelocity();
        btVector3 angular = rigid.getAngularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
          // Relies on flag bits 0 to 2 being position X, Y, Z and bits 3 to 5 rotation X, Y, Z.
          // With Y frozen at 2.0, a solver result of 2.003 goes back to 2.0.
          if (HasAll(constraints, static_cast<BodyConstraints>(1u << axis))) {
            pose.getOrigin().m_floats[axis] = body.preStepPose.getOrigin().m_floats[axis];
            velocity.m_floats[axis] = 0.0f;
          }
          if (HasAll(constraints, static_cast<BodyConstraints>(1u << (axis + 3)))) {
            angular.m_floats[axis] = 0.0f;
          }
        }
        // The orientation is put back when all three axes are frozen. With one or two frozen, just
        // the angular velocity about them is cleared above.
        if (HasAll(constraints, BodyConstraints::FreezeRotation)) {
          pose.setBasis(body.preStepPose.getBasis());
        }
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        rigid.setLinearVelocity(velocity);
        rigid.setAngularVelocity(angular);
      }
    }
    const btTransform& pose = rigid.getWorldTransform();
    transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // The next SyncBefore compares against these values exactly, so they are what the transform
    // returns after any rounding, not Bullet's pose.
    body.writtenPosition = transform.Position();
    body.writtenRotation = transform.Rotation();
  }
}

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world, *this)) {
  // Components enabled before the system was added join now; later ones register themselves.
  for (Body* body : world.FindComponents<Body>()) {
    // The record check skips a component that is already registered, which would trip the assert
    // in AddBody.
    if (body->IsActiveAndEnabled() && body->record_ == nullptr) impl_->AddBody(*body);
  }
  for (Collider* collider : world.FindComponents<Collider>()) {
    if (collider->IsActiveAndEnabled() && collider->record_ == nullptr) {
      impl_->AddCollider(*collider);
    }
  }
  for (ParticleEmitter* emitter : world.FindComponents<ParticleEmitter>()) {
    if (emitter->IsActiveAndEnabled()) AddEmitter(*emitter);
  }
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->gravity = gravity;
  // Bodies ignore this world value, so the loop below sets gravity on them one by one. Sleeping
  // ones are woken, as they would otherwise hang where they are.
  impl_->dynamics.setGravity(ToBt(gravity));
  for (auto& body : impl_->bodies) {
    impl_->ApplyGravity(*body);
    body->rigid->activate(true);
  }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "layers are 0..31");
  auto set = [&](int row, int column) {
    uint32_t& bits = impl_->layerMatrix[static_cast<std::size_t>(row)];
    // Sets or clears one bit: for layers 2 and 5, bit 5 of row 2, and the second call bit 2 of row
    // 5. Both halves must agree because ShouldPair reads one of them.
    bits = collide ? (bits | (1u << column)) : (bits & ~(1u << column));
  };
  set(a, b);
  set(b, a);
  // Refresh returns early unless structureDirty is set, so both flags are needed for the new rule
  // to reach pairs that already exist.
  impl_->filterDirty = true;
  impl_->structureDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  assert(a >= 0 && a < 32 && b >= 0 && b < 32 && "layers are 0..31");
  return (impl_->layerMatrix[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void PhysicsWorld::SyncTransforms() {
  // Gives queries the current object poses between steps. Changes found here can mark colliders
  // dirty, which is why Refresh comes second.
  impl_->SyncBefore(false);
  impl_->Refresh();
}

std::size_t PhysicsWorld::ColliderCount() const {
  return impl_->colliders.size();
}
std::size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.size();
}
std::size_t PhysicsWorld::TouchingPairCount() const {
  return impl_->pairs.size();
}

void PhysicsWorld::OnSimulate(float step) {
  Impl& impl = *impl_;
  // Runs before Refresh because it finds the scale and parent changes that Refresh then rebuilds.
  impl.SyncBefore(true);
  impl.Refresh();
  // One substep of exactly `step`: no accumulator, no interpolation.
  impl.dynamics.stepSimulation(step, 0, step);
  ++impl.stepIndex;
  // Objects get their new poses before contacts go out, so callbacks see where things are after
  // the step.
  impl.SyncAfter();
  impl.CollectContacts(impl.events);
  impl.Dispatch(impl.events);
  impl.StepEmitters(step);
}

void PhysicsWorld::AddBody(Body& body) {
  impl_->AddBody(body);
}
void PhysicsWorld::RemoveBody(Body& body) {
  impl_->RemoveBody(body);
}
void PhysicsWorld::AddCollider(Collider& collider) {
  impl_->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) {
  impl_->RemoveCollider(collider);
}
void PhysicsWorld::ColliderChanged(Collider& collider) {
  // An unregistered collider needs nothing: its shape is built from its current values after it is
  // added.
  if (collider.record_ != nullptr) impl_->ColliderChanged(*collider.record_);
}

void PhysicsWorld::AddEmitter(ParticleEmitter& emitter) {
  // Kept as a handle, not a pointer, and without a check for duplicates.
  impl_->emitters.emplace_back(&emitter);
}

void PhysicsWorld::RemoveEmitter(ParticleEmitter& emitter) {
  const Handle<ParticleEmitter> handle(&emitter);
  // Removes all entries equal to this handle and does nothing if there are none.
  std::erase(impl_->emitters, handle);
}

}  // namespace engine
