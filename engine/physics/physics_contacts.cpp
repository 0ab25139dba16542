// Contact pairs: found by diffing Bullet's manifolds after each step, then handed out to the
// components of both sides once the simulation is done.

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using detail::ColliderRecord;
using detail::ContactEvent;
using detail::ContactPhase;
using detail::FromBt;

namespace {

// A static collider has no body and counts as standing still.
Vec3 VelocityOf(const ColliderRecord& rec) {
  return rec.body != nullptr ? rec.body->preStepVelocity : Vec3(0.0f);
}

bool AnyListens(const Object& object, ComponentHook hook) {
  for (const auto& component : object.Components()) {
    if (component->Listens(hook)) return true;
  }
  return false;
}

// End leaves the switch and is answered by the last return.
ComponentHook HookOf(ContactPhase phase, bool trigger) {
  switch (phase) {
    case ContactPhase::Begin:
      return trigger ? kHookTriggerBegin : kHookCollisionBegin;
    case ContactPhase::Persist:
      return trigger ? kHookTriggerPersist : kHookCollisionPersist;
    case ContactPhase::End:
      break;
  }
  return trigger ? kHookTriggerEnd : kHookCollisionEnd;
}

// Calls `call` on every enabled component of `object` whose type overrides `hook`, re-checking
// before each call: a callback may deactivate the object or add components to it.
template <class Call>
void ForEachEnabled(Object& object, ComponentHook hook, Call call) {
  if (!AnyListens(object, hook)) return;
  const Handle<Object> handle(&object);
  // The size is read anew on each pass, so components added at the end by a callback are visited
  // too.
  for (std::size_t i = 0;; ++i) {
    Object* live = handle.Get();
    if (live == nullptr || !live->ActiveInHierarchy() || live->IsDestroying()) return;
    if (i >= live->Components().size()) return;
    Component& component = *live->Components()[i];
    if (component.Listens(hook) && component.IsActiveAndEnabled()) call(component);
  }
}

}  // namespace

// Keeps the deepest points once the set is full. If the shallowest one kept has separation 0.001,
// a new point at -0.01 replaces it, while one at 0.002 is dropped.
void detail::ContactSet::Add(const ContactPoint& p) {
  if (count < points.size()) {
    points[count++] = p;
    return;
  }
  auto shallowest = std::max_element(
      points.begin(), points.end(),
      [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
  if (p.separation < shallowest->separation) *shallowest = p;
}

// Works in two passes. The first stamps each pair touching now with the step index, creating new
// pairs as needed; the second walks all pairs and treats those without the stamp as ended. A pair
// first touching in step 10, still touching in 11 and apart in 12 gives Begin, Persist and End.
void PhysicsWorld::Impl::CollectContacts(std::vector<ContactEvent>& out) {
  out.clear();
  const uint64_t step = stepIndex;
  const int manifoldCount = dispatcher.getNumManifolds();
  for (int i = 0; i < manifoldCount; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int pointCount = manifold->getNumContacts();
    if (pointCount == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    // The points of one manifold nearly always name the same two parts: look the pair up once.
    int lastIndex0 = -2;
    // Starts at -2 rather than -1, because Bullet uses -1 for a point without a part index and the
    // first point must still be looked up.
    int lastIndex1 = -2;
    detail::PairState* pairPtr = nullptr;
    bool swapped = false;
    for (int j = 0; j < pointCount; ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      // Bullet also keeps points whose surfaces are slightly apart. A pair with only such points
      // gets no stamp and so counts as not touching.
      if (point.getDistance() > detail::kTouchDistance) continue;
      if (point.m_index0 != lastIndex0 || point.m_index1 != lastIndex1) {
        lastIndex0 = point.m_index0;
        lastIndex1 = point.m_index1;
        // Cleared before resolving, so if the lookup fails, later points with the same indices are
        // skipped by the null check below.
        pairPtr = nullptr;
        ColliderRecord* first = Resolve(object0, point.m_index0);
        ColliderRecord* second = Resolve(object1, point.m_index1);
        if (first == nullptr || second == nullptr || first == second) continue;
        // The lower id is always a, whichever order Bullet reports. Ids 7 and 3 give the key (3,
        // 7) with swapped set, so both orders reach the same pair.
        swapped = first->id > second->id;
        ColliderRecord* a = swapped ? second : first;
        ColliderRecord* b = swapped ? first : second;
        auto [it, inserted] = pairs.try_emplace(detail::PairKey{a->id, b->id});
        pairPtr = &it->second;
        if (inserted) {
          pairPtr->a = a;
          pairPtr->b = b;
          pairPtr->trigger = a->trigger || b->trigger;
          // Each collider counts the pairs it is in; the erase in the second pass takes these
          // counts back.
          ++a->pairCount;
          ++b->pairCount;
        }
        // Resets the pair only at its first point of the step. It can come up again, through
        // another manifold or after other parts, and those points must add to the set.
        if (pairPtr->seenStep != step) {
          pairPtr->seenStep = step;
          pairPtr->contacts.count = 0;
          pairPtr->velocityA = VelocityOf(*a);
          pairPtr->velocityB = VelocityOf(*b);
        }
      }
      if (pairPtr == nullptr) continue;
      detail::PairState& pair = *pairPtr;
      // Bullet's normal points from object1 towards object0; ours from b towards a.
      const Vec3 normal = FromBt(point.m_normalWorldOnB);
      // Bullet gives one point on each surface; the contact is placed halfway between them.
      const Vec3 middle =
          (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
      pair.contacts.Add({middle, swapped ? -normal : normal, point.getDistance()});
    }
  }

  for (auto it = pairs.begin(); it != pairs.end();) {
    detail::PairState& pair = it->second;
    const bool touching = pair.seenStep == step;
    // A pair that ended before either side was told of its beginning goes without an event.
    if (touching || pair.announcedA || pair.announcedB) {
      ContactEvent& event = out.emplace_back();
      event.key = it->first;
      event.pair = touching ? &pair : nullptr;
      // Dispatch compares this mark with the current count to tell whether the cached pair pointer
      // can still be used.
      event.endedMark = pairsEnded;
      event.phase = !touching ? ContactPhase::End
                              : (pair.fresh ? ContactPhase::Begin : ContactPhase::Persist);
      // An end goes only to a side that heard the begin.
      event.toA = touching || pair.announcedA;
      event.toB = touching || pair.announcedB;
      event.trigger = pair.trigger;
      // Handles, since a callback for an earlier event may destroy either collider before this one
      // is delivered.
      event.a = pair.a->handle;
      event.b = pair.b->handle;
      if (!touching) {
        // The pair goes now; a begin or persist reads its data from the live pair instead.
        event.contacts = pair.contacts;
        event.velocityA = pair.velocityA;
        event.velocityB = pair.velocityB;
      }
    }
    // Cleared after the phase is chosen, so only the first collection that sees the pair reports
    // Begin.
    pair.fresh = false;
    if (touching) {
      ++it;
    } else {
      // The counts go down before the erase, which destroys the pair that leads to both records.
      --pair.a->pairCount;
      --pair.b->pairCount;
      it = pairs.erase(it);
    }
  }
}

// Delivers each event to side a and then to side b. Callbacks can change the world between the
// two, so the pair and both handles are looked up again for each side.
void PhysicsWorld::Impl::Dispatch(std::vector<ContactEvent>& list) {
  // Index loop over a list nobody else appends to; callbacks may end pairs (which then are no
  // longer in `pairs`) or remove colliders (whose handles then read empty).
  // The pair of a begin or persist, or null once it has ended.
  auto livePair = [this](ContactEvent& event) -> detail::PairState* {
    if (event.phase == ContactPhase::End) return nullptr;
    // Some pair has ended since the pointer was stored, perhaps this one, so it is found again by
    // key. While the count stands still the lookup is saved.
    if (event.endedMark != pairsEnded) {
      auto it = pairs.find(event.key);
      event.pair = it != pairs.end() ? &it->second : nullptr;
      event.endedMark = pairsEnded;
    }
    return event.pair;
  };
  auto pairLive = [&](ContactEvent& event) {
    return event.phase == ContactPhase::End || livePair(event) != nullptr;
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    ContactEvent& event = list[i];
    if (event.toA && pairLive(event)) {
      detail::PairState* pair = livePair(event);
      // Set before the callbacks run and even if no component listens; a later End goes only to
      // sides marked here.
      if (pair != nullptr && event.phase == ContactPhase::Begin) pair->announcedA = true;
      const detail::ContactSet& contacts = pair != nullptr ? pair->contacts : event.contacts;
      // The other side's velocity minus the recipient's. If a moves at 10 m/s towards a static b,
      // a is told -10 along that direction and b is told +10.
      const Vec3 relative =
          pair != nullptr ? pair->velocityB - pair->velocityA : event.velocityB - event.velocityA;
      Collider* a = event.a.Get();
      Collider* b = event.b.Get();
      // With either collider gone there is nobody to tell or nothing to name, so side b is skipped
      // as well.
      if (a == nullptr || b == nullptr) continue;
      DeliverSide(*a, *b, event.phase, event.trigger,
                  std::span<const ContactPoint>(contacts.points.data(), contacts.count), relative);
    }
    // Checked again because side a's callbacks may have ended the pair, in which case b hears no
    // Begin or Persist.
    if (event.toB && pairLive(event)) {
      detail::PairState* pair = livePair(event);
      if (pair != nullptr && event.phase == ContactPhase::Begin) pair->announcedB = true;
      Collider* a = event.a.Get();
      Collider* b = event.b.Get();
      if (a == nullptr || b == nullptr) continue;
      if (event.trigger) {
        // Trigger callbacks receive only the other collider, so no contacts or velocity are
        // prepared.
        DeliverSide(*b, *a, event.phase, true, {}, Vec3(0.0f));
        continue;
      }
      // As seen from b: normals turned round.
      detail::ContactSet flipped = pair != nullptr ? pair->contacts : event.contacts;
      // Works on a copy, so the stored normals keep pointing towards a.
      for (std::size_t p = 0; p < flipped.count; ++p)
        flipped.points[p].normal *= -1.0f;
      const Vec3 relative =
          pair != nullptr ? pair->velocityA - pair->velocityB : event.velocityA - event.velocityB;
      DeliverSide(*b, *a, event.phase, false,
                  std::span<const ContactPoint>(flipped.points.data(), flipped.count), relative);
    }
  }
}

// Calls the components on the recipient's own object first, then those on its body's object if
// that is a different one. A wheel collider under a car body thus informs the wheel and then the
// car.
void PhysicsWorld::Impl::DeliverSide(Collider& recipient, Collider& other, ContactPhase phase,
                                     bool trigger, std::span<const ContactPoint> contacts,
                                     const Vec3& relativeVelocity) {
  Object& own = recipient.GetObject();
  Body* selfBody = recipient.GetAttachedBody();
  // Null when the body sits on the collider's own object, so that its components are not called
  // twice.
  Object* bodyOwner =
      selfBody != nullptr && &selfBody->GetObject() != &own ? &selfBody->GetObject() : nullptr;
  const ComponentHook hook = HookOf(phase, trigger);
  // Most contacts (a wheel on the road, a prop on the pavement) have nobody listening.
  if (!AnyListens(own, hook) && (bodyOwner == nullptr || !AnyListens(*bodyOwner, hook))) return;
  // Taken before any callback runs, because one on the collider's object may destroy the body's
  // object.
  const Handle<Object> bodyObject = bodyOwner;
  const Handle<Collider> otherHandle(&other);
  if (trigger) {
    auto call = [&](Component& component) {
      Collider* live = otherHandle.Get();
      // An earlier component may have destroyed the other collider; the remaining ones are then
      // not called.
      if (live == nullptr) return;
      switch (phase) {
        case ContactPhase::Begin:
          component.OnTriggerBegin(*live);
          break;
        case ContactPhase::Persist:
          component.OnTriggerPersist(*live);
          break;
        case ContactPhase::End:
          component.OnTriggerEnd(*live);
          break;
      }
    };
    ForEachEnabled(own, hook, call);
    if (Object* o = bodyObject.Get()) ForEachEnabled(*o, hook, call);
    return;
  }
  Body* otherBody = other.GetAttachedBody();
  Object& otherObject = otherBody != nullptr ? otherBody->GetObject() : other.GetObject();
  const Collision collision{other, otherObject, otherBody, contacts, relativeVelocity};
  auto call = [&](Component& component) {
    // The collision holds plain references to the other side, so the handle is tested before each
    // call hands them out.
    if (!otherHandle) return;
    switch (phase) {
      case ContactPhase::Begin:
        component.OnCollisionBegin(collision);
        break;
      case ContactPhase::Persist:
        component.OnCollisionPersist(collision);
        break;
      case ContactPhase::End:
        component.OnCollisionEnd(collision);
        break;
    }
  };
  ForEachEnabled(own, hook, call);
  if (Object* o = bodyObject.Get()) ForEachEnabled(*o, hook, call);
}

// Moves all active emitters first, gathering hits paired with the emitter that caused them, then
// runs the OnParticleHit callbacks.
void PhysicsWorld::Impl::StepEmitters(float step) {
  if (emitters.empty()) return;
  // Hits go out after every emitter has moved, so a callback that stops or removes an emitter
  // cannot disturb the others' step.
  std::vector<std::pair<Handle<ParticleEmitter>, Handle<Object>>> hits;
  std::vector<Handle<Object>> emitterHits;
  const std::vector<Handle<ParticleEmitter>> current = emitters;
  for (const Handle<ParticleEmitter>& handle : current) {
    ParticleEmitter* emitter = handle.Get();
    if (emitter == nullptr || !emitter->IsActiveAndEnabled()) continue;
    emitterHits.clear();
    emitter->Advance(step, self, emitterHits);
    for (const Handle<Object>& hit : emitterHits)
      hits.emplace_back(handle, hit);
  }
  for (const auto& [emitterHandle, objectHandle] : hits) {
    ParticleEmitter* emitter = emitterHandle.Get();
    // An emitter destroyed by an earlier callback has no object left to notify.
    if (emitter == nullptr) continue;
    const Handle<Object>& target = objectHandle;  // lambdas capture no structured bindings here
    ForEachEnabled(emitter->GetObject(), kHookParticleHit, [&](Component& component) {
      // Read again for each component, since the one before it may have destroyed the object that
      // was hit.
      if (Object* other = target.Get()) component.OnParticleHit(*other);
    });
  }
}

}  // namespace engine
