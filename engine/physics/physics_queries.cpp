// Ray casts, sphere casts and sphere overlaps against the solid colliders.

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using detail::ColliderRecord;
using detail::FromBt;
using detail::ToBt;

namespace {

// Bullet needs a finite ray; nothing in a city is further away than this.
constexpr float kLongestRay = 100000.0f;

// Decides what a query may hit, in two stages. Consider sees whole broadphase objects and drops
// hopeless ones early; Accept judges the one collider a hit resolved to, by trigger flag, layer
// and exclusion. Excluding an object also excludes its descendants.
struct QueryFilter {
  const PhysicsWorld::Impl& impl;
  LayerMask mask;
  const Object* excluded;

  // Broadphase test: body compounds are decided part by part once hit.
  bool Consider(const btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == detail::kBodyActor) {
      // A body without parts carries the shared empty shape, so there is nothing on it to hit.
      return !static_cast<const detail::BodyRecord*>(object->getUserPointer())->parts.empty();
    }
    if (object->getUserIndex() != detail::kColliderActor) return false;
    return Accept(static_cast<const ColliderRecord*>(object->getUserPointer()));
  }
  bool Accept(const ColliderRecord* rec) const {
    // Null arrives when Resolve cannot name the part that was hit. Queries call Refresh first,
    // which clears dirty, so a dirty record here would mean a shape that lags behind its collider.
    if (rec == nullptr || rec->trigger || rec->dirty) return false;
    const Object& object = rec->collider->GetObject();
    // Tests the current layer of the collider's own object, not the record's copy or the body's
    // layer: layer 3 needs bit 1u << 3 = 8 in the mask.
    if ((mask & (1u << object.Layer())) == 0) return false;
    return excluded == nullptr || (&object != excluded && !object.IsDescendantOf(*excluded));
  }
};

// A hit on a child part reports the object of the attached body, the one that moves; without a
// body it reports the collider's own object.
RaycastHit MakeHit(ColliderRecord& rec, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = Normalized(normal);
  hit.distance = distance;
  hit.collider = rec.collider;
  hit.body = rec.collider->GetAttachedBody();
  hit.object = hit.body != nullptr ? &hit.body->GetObject() : &rec.collider->GetObject();
  return hit;
}

// Bullet calls addSingleResult per hit and cuts the ray to the fraction it returns (0 at the
// origin, 1 at the far end). Closest mode keeps one entry and shortens the ray; collect-all mode
// leaves the ray at full length and keeps one entry per collider.
struct RayCallback : btCollisionWorld::RayResultCallback {
  struct Found {
    ColliderRecord* rec;
    float fraction;
    btVector3 normal;
  };

  RayCallback(const QueryFilter& f, bool all) : filter(f), collectAll(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Consider(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // For a compound, Bullet puts the child index in m_triangleIndex. Without shape info -1 is
    // passed on, which Resolve can still use for a standalone collider or a body with a single
    // part.
    const int child =
        result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = filter.impl.Resolve(result.m_collisionObject, child);
    // Returning the unchanged fraction keeps the ray as long as it was, so a rejected collider
    // does not hide what lies behind it.
    if (!filter.Accept(rec)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld
            ? result.m_hitNormalLocal
            : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (collectAll) {
      // A collider reported twice keeps its nearer hit: fractions 0.6 and then 0.4 leave 0.4.
      auto same =
          std::find_if(found.begin(), found.end(), [rec](const Found& f) { return f.rec == rec; });
      if (same == found.end()) {
        found.push_back({rec, result.m_hitFraction, normal});
      } else if (result.m_hitFraction < same->fraction) {
        *same = {rec, result.m_hitFraction, normal};
      }
      m_collisionObject = result.m_collisionObject;
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    // Bullet reports hits nearer than m_closestHitFraction, so a newly accepted one replaces the
    // previous one.
    found.assign(1, {rec, result.m_hitFraction, normal});
    m_collisionObject = result.m_collisionObject;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }

  const QueryFilter& filter;
  bool collectAll;
  std::vector<Found> found;
};

// Common path of the three ray queries. Fractions become distances along the unit direction:
// length 50 and fraction 0.2 give a hit 10 from the origin. The result is sorted nearest first and
// is empty when nothing was hit.
std::vector<RaycastHit> CastRay(PhysicsWorld::Impl& impl, const Vec3& origin, const Vec3& direction,
                                float maxDistance, const QueryFilter& filter, bool all) {
  std::vector<RaycastHit> hits;
  const Vec3 unit = Normalized(direction);
  // The negated comparison also turns away a NaN distance. An infinite one passes and is cut to
  // kLongestRay below.
  if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return hits;
  const float length = std::min(maxDistance, kLongestRay);
  // Must come before the ray test: it attaches pending colliders and rebuilds compounds, so that
  // child indices match the body's parts. Objects moved since the last sync are not looked for
  // here; SyncTransforms does that.
  impl.Refresh();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  RayCallback callback(filter, all);
  impl.dynamics.rayTest(from, to, callback);
  for (const RayCallback::Found& f : callback.found) {
    hits.push_back(MakeHit(*f.rec, origin + unit * (length * f.fraction), FromBt(f.normal),
                           length * f.fraction));
  }
  std::sort(hits.begin(), hits.end(),
            [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return hits;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, LayerMask mask) {
  // The callback keeps a reference to this temporary filter, which lives until CastRay has
  // returned.
  std::vector<RaycastHit> hits =
      CastRay(*impl_, origin, direction, maxDistance, {*impl_, mask, nullptr}, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<RaycastHit> PhysicsWorld::RaycastExcluding(const Vec3& origin, const Vec3& direction,
                                                         float maxDistance, LayerMask mask,
                                                         const Object& excluded) {
  std::vector<RaycastHit> hits =
      CastRay(*impl_, origin, direction, maxDistance, {*impl_, mask, &excluded}, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask) {
  return CastRay(*impl_, origin, direction, maxDistance, {*impl_, mask, nullptr}, true);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius,
                                                   const Vec3& direction, float maxDistance,
                                                   LayerMask mask) {
  const Vec3 unit = Normalized(direction);
  if (unit == Vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
  const float length = std::min(maxDistance, kLongestRay);
  impl_->Refresh();
  const QueryFilter filter{*impl_, mask, nullptr};

  // Same contract as the ray callback in closest mode: a rejected hit leaves the fraction alone,
  // an accepted one shortens the sweep, so rec, point and normal end up describing the nearest
  // accepted hit.
  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Consider(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorld) override {
      const int child =
          result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
      ColliderRecord* found = filter.impl.Resolve(result.m_hitCollisionObject, child);
      if (!filter.Accept(found)) return m_closestHitFraction;
      rec = found;
      point = result.m_hitPointLocal;  // in world space for sweeps
      normal = normalInWorld ? result.m_hitNormalLocal
                             : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                   result.m_hitNormalLocal;
      m_closestHitFraction = result.m_hitFraction;
      return result.m_hitFraction;
    }
    const QueryFilter& filter;
    ColliderRecord* rec = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
  } callback(filter);

  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  impl_->dynamics.convexSweepTest(&sphere, from, to, callback, 0.0f);
  if (callback.rec == nullptr) return std::nullopt;
  // The distance is how far the sphere's centre travels, not how far away the contact point is:
  // radius 1 swept over 20 towards a wall 10 away stops at fraction 0.45 and reports 9.
  return MakeHit(*callback.rec, FromBt(callback.point), FromBt(callback.normal),
                 length * callback.m_closestHitFraction);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   LayerMask mask) {
  std::vector<Collider*> found;
  if (!(radius > 0.0f)) return found;
  impl_->Refresh();
  const QueryFilter filter{*impl_, mask, nullptr};
  btSphereShape sphere(radius);
  // The probe is not added to the world; contactTest works with a free-standing object, so there
  // is nothing to take out afterwards.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject& p, std::vector<Collider*>& out)
        : filter(f), probe(p), found(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Consider(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0,
                             int /*part0*/, int index0, const btCollisionObjectWrapper* wrapper1,
                             int /*part1*/, int index1) override {
      // A positive distance is a gap: the shapes are near each other but do not overlap yet.
      if (point.getDistance() > 0.0f) return 0.0f;
      // Bullet may pass the two objects in either order, so the other object and its child index
      // have to be picked from the same side.
      const bool probeFirst = wrapper0->getCollisionObject() == &probe;
      const btCollisionObject* other =
          probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
      ColliderRecord* rec = filter.impl.Resolve(other, probeFirst ? index1 : index0);
      if (!filter.Accept(rec)) return 0.0f;
      // One collider can produce several contact points but is listed once.
      if (std::find(found.begin(), found.end(), rec->collider) == found.end()) {
        found.push_back(rec->collider);
      }
      return 0.0f;
    }
    const QueryFilter& filter;
    const btCollisionObject& probe;
    std::vector<Collider*>& found;
  } callback(filter, probe, found);

  impl_->dynamics.contactTest(&probe, callback);
  return found;
}

}  // namespace engine
