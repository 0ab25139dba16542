#include "engine/navigation/nav_mesh.h"

#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh_impl.h"

namespace engine {

NavMeshImpl::NavMeshImpl() {
  filter.setIncludeFlags(kWalkablePolyFlag);
  filter.setExcludeFlags(0);
}

NavMeshImpl::~NavMeshImpl() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

dtPolyRef NavMeshImpl::FindNearest(const Vec3& point, const Vec3& halfExtents,
                                   Vec3& nearest) const {
  dtPolyRef ref = 0;
  if (dtStatusFailed(
          query->findNearestPoly(Ptr(point), Ptr(halfExtents), &filter, &ref, Ptr(nearest)))) {
    return 0;
  }
  // Detour takes any polygon whose bounds touch the box; hold the point itself to the box.
  const Vec3 offset = glm::abs(nearest - point);
  if (ref == 0 || offset.x > halfExtents.x || offset.y > halfExtents.y ||
      offset.z > halfExtents.z) {
    return 0;
  }
  return ref;
}

bool NavMeshImpl::InitQuery() {
  query = dtAllocNavMeshQuery();
  // Nodes for main-thread queries; a city-wide path visits a few thousand polygons.
  return query != nullptr && dtStatusSucceed(query->init(mesh, 8192));
}

float NavPath::Length() const {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += Distance(corners[i - 1], corners[i]);
  return length;
}

NavMesh::NavMesh(std::unique_ptr<NavMeshImpl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) const {
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  Vec3 nearest;
  if (impl_->FindNearest(point, Vec3(maxDistance), nearest) == 0) return std::nullopt;
  // The search box is larger than the sphere the caller asked for.
  if (Distance(point, nearest) > maxDistance) return std::nullopt;
  return nearest;
}

NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to) const {
  NavPath result;
  const Vec3 extents{kQueryHorizontal, kQueryVertical, kQueryHorizontal};
  Vec3 start;
  Vec3 end;
  const dtPolyRef startRef = impl_->FindNearest(from, extents, start);
  const dtPolyRef endRef = impl_->FindNearest(to, extents, end);
  if (startRef == 0 || endRef == 0) return result;

  // Detour writes only what it returns: the buffers are left unset (a path is searched often,
  // and setting 32 kB to zero each time cost more than most searches). A plain array new leaves
  // them unset on every standard library we build with (the browser's has no
  // make_unique_for_overwrite).
  const std::unique_ptr<dtPolyRef[]> polys(new dtPolyRef[kMaxPathPolygons]);
  int polyCount = 0;
  const dtStatus status =
      impl_->query->findPath(startRef, endRef, Ptr(start), Ptr(end), &impl_->filter, polys.get(),
                             &polyCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polyCount == 0) return result;
  if (polys[static_cast<std::size_t>(polyCount - 1)] != endRef) {
    // The search ended short of the target: walk to the nearest point of the last polygon.
    result.partial = true;
    impl_->query->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], Ptr(end),
                                     Ptr(end), nullptr);
  }

  const std::unique_ptr<float[]> points(new float[static_cast<std::size_t>(kMaxPathPolygons) * 3]);
  int pointCount = 0;
  impl_->query->findStraightPath(Ptr(start), Ptr(end), polys.get(), polyCount, points.get(),
                                 nullptr, nullptr, &pointCount, kMaxPathPolygons);
  result.corners.reserve(static_cast<std::size_t>(pointCount));
  for (int i = 0; i < pointCount; ++i)
    result.corners.push_back(ToVec3(&points[i * 3u]));
  return result;
}

std::optional<NavRaycastHit> NavMesh::Raycast(const Vec3& from, const Vec3& to) const {
  const Vec3 extents{kQueryHorizontal, kQueryVertical, kQueryHorizontal};
  Vec3 start;
  const dtPolyRef startRef = impl_->FindNearest(from, extents, start);
  if (startRef == 0) return std::nullopt;

  float t = 0.0f;
  Vec3 normal{0.0f};
  std::vector<dtPolyRef> visited(256);
  int visitedCount = 0;
  Vec3 end = to;
  end.y = start.y;
  if (dtStatusFailed(impl_->query->raycast(startRef, Ptr(start), Ptr(end), &impl_->filter, &t,
                                           Ptr(normal), visited.data(), &visitedCount,
                                           static_cast<int>(visited.size())))) {
    return std::nullopt;
  }
  if (t > 1.0f) return std::nullopt;  // FLT_MAX: the walk reached `to`

  NavRaycastHit hit;
  hit.point = start + (end - start) * t;
  // The ray runs in the plane of the start; put the hit back on the surface it stopped over.
  if (visitedCount > 0) {
    float height = hit.point.y;
    const dtPolyRef last = visited[static_cast<std::size_t>(visitedCount - 1)];
    if (dtStatusSucceed(impl_->query->getPolyHeight(last, Ptr(hit.point), &height))) {
      hit.point.y = height;
    }
  }
  hit.normal = normal;
  hit.distance = Distance(start, hit.point);
  return hit;
}

Vec3 NavMesh::BoundsMin() const {
  return impl_->boundsMin;
}
Vec3 NavMesh::BoundsMax() const {
  return impl_->boundsMax;
}
int NavMesh::TileCount() const {
  return impl_->tileCount;
}
int NavMesh::PolygonCount() const {
  return impl_->polygonCount;
}
const NavMeshSettings& NavMesh::Settings() const {
  return impl_->settings;
}

}  // namespace engine
