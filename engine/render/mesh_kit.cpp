/*
 * Builds triangle meshes on the CPU as one float array and one index array. The builders append
 * vertices ring by ring or face by face, then join them by index arithmetic, so the order of the
 * vertices matters as much as their values. Smoothing and occlusion then rework a finished mesh in
 * place. Occlusion reads the normals and multiplies the colours, so smoothing and painting belong
 * before it.
 */
#include "engine/render/mesh_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

Vec3 MeshData::Position(int vertex) const {
  const float* v = &vertices[static_cast<std::size_t>(vertex * kFloatsPerVertex)];
  return {v[0], v[1], v[2]};
}

Vec3 MeshData::Normal(int vertex) const {
  const float* v = &vertices[static_cast<std::size_t>(vertex * kFloatsPerVertex)];
  return {v[3], v[4], v[5]};
}

void MeshData::SetColor(int vertex, const Vec3& color) {
  float* v = &vertices[static_cast<std::size_t>(vertex * kFloatsPerVertex)];
  v[6] = color.r;
  v[7] = color.g;
  v[8] = color.b;
}

uint16_t MeshData::Add(const Vec3& p, const Vec3& n, const Vec3& c) {
  // The index is the count before the append. It has 16 bits, so a mesh must stay within 65536
  // vertices.
  const auto index = static_cast<uint16_t>(VertexCount());
  vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
  return index;
}

namespace mesh_kit {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds the triangle wound counter-clockwise as seen from the side `outward` points to.
void Facing(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c, const Vec3& outward) {
  const Vec3 pa = mesh.Position(a);
  const Vec3 n = glm::cross(mesh.Position(b) - pa, mesh.Position(c) - pa);
  // The cross product points to the side from which a, b, c run counter-clockwise; swapping two
  // corners turns it round. Callers can therefore pass corners in either order as long as
  // `outward` is right.
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  mesh.Triangle(a, b, c);
}

// Whether the ray from `origin` along `dir` meets the triangle within `reach` (Moller-Trumbore).
bool RayHits(const Vec3& origin, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c,
             float reach) {
  const Vec3 e1 = b - a;
  const Vec3 e2 = c - a;
  const Vec3 p = glm::cross(dir, e2);
  const float det = glm::dot(e1, p);
  // A ray parallel to the triangle's plane, or a triangle without area, would divide by almost
  // zero. Only the size of the determinant is tested, so triangles block from both sides.
  if (std::abs(det) < 1e-8f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = origin - a;
  const float u = glm::dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const Vec3 q = glm::cross(s, e1);
  const float v = glm::dot(dir, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  const float t = glm::dot(e2, q) * inv;
  // The lower bound drops hits at the ray's own start. `t` counts in lengths of `dir`, so `reach`
  // is a distance only when `dir` is a unit vector.
  return t > 1e-3f && t < reach;
}

}  // namespace

MeshData RoundedBox(float radius, int steps) {
  MeshData mesh;
  // A radius above 0.5 would make the inner box's half extent negative and turn its clamp limits
  // round.
  const float r = std::clamp(radius, 0.0f, 0.5f);
  steps = std::max(1, steps);
  // Grid lines across a face: the rounded band near each edge gets `steps` cells, the flat middle
  // one.
  std::vector<float> lines;
  // The cosine puts the lines closer together towards the edge. With r = 0.16 and one step they
  // are -0.5 and -0.34, and the mirrored loop adds 0.34 and 0.5: n = 4, so a face has 16 vertices
  // and 9 cells.
  for (int i = 0; i <= steps; ++i) {
    lines.push_back(-0.5f + r * (1.0f - std::cos(0.5f * kPi * static_cast<float>(i) /
                                                 static_cast<float>(steps))));
  }
  for (int i = steps; i >= 0; --i)
    lines.push_back(-lines[static_cast<std::size_t>(i)]);
  const int n = static_cast<int>(lines.size());
  const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  const Vec3 inner(0.5f - r);
  for (const auto& face : axes) {
    const auto base = static_cast<uint16_t>(mesh.VertexCount());
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const Vec3 p = face[0] * 0.5f + face[1] * lines[static_cast<std::size_t>(i)] +
                       face[2] * lines[static_cast<std::size_t>(j)];
        // `core` is the nearest point of the box left after taking the radius off each side, and
        // the vertex is pushed out from it by the radius. With r = 0.16, p = (0.5, 0.5, 0.34) has
        // core (0.34, 0.34, 0.34) and normal (0.707, 0.707, 0), so it lands at about (0.453,
        // 0.453, 0.34).
        const Vec3 core = glm::clamp(p, -inner, inner);
        Vec3 normal = p - core;
        // With no rounding p equals its core, and normalizing a zero vector would give no usable
        // normal; the face's own direction gives flat sides instead.
        normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : face[0];
        mesh.Add(core + normal * r, normal);
      }
    }
    for (int j = 0; j + 1 < n; ++j) {
      for (int i = 0; i + 1 < n; ++i) {
        const auto a = static_cast<uint16_t>(base + j * n + i);
        const auto b = static_cast<uint16_t>(a + 1);
        const auto c = static_cast<uint16_t>(a + n);
        const auto d = static_cast<uint16_t>(c + 1);
        Facing(mesh, a, b, d, face[0]);
        Facing(mesh, a, d, c, face[0]);
      }
    }
  }
  return mesh;
}

MeshData Ellipsoid(int segments, int rings, float stretch) {
  MeshData mesh;
  // Rings run from the top pole down. The doubling below takes rings / 2 as the equator, which
  // holds for an even ring count. With 4 rings and a stretch of 0.5, six rows result, and the
  // poles lie at y = 1 and -1.
  for (int r = 0; r <= rings; ++r) {
    const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    const float y = std::cos(theta);
    const float s = std::sin(theta);
    // The equator ring is doubled for a capsule so its cylinder has straight sides.
    const int copies = (stretch > 0.0f && r == rings / 2) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const float shift =
          stretch * ((copies == 2) ? (copy == 0 ? 1.0f : -1.0f) : (y >= 0 ? 1.0f : -1.0f));
      // The last column repeats the first one's position, so the cells below can use i + 1 without
      // wrapping round.
      for (int i = 0; i <= segments; ++i) {
        const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n(s * std::sin(phi), y, s * std::cos(phi));
        mesh.Add(n * 0.5f + Vec3(0, shift, 0), n);
      }
    }
  }
  // Counted from the vertices because a capsule has one row more than rings + 1. The fixed index
  // order is already counter-clockwise from outside, since rows go down and columns turn from +Z
  // towards +X. At a pole one triangle of each cell has no area.
  const int rows = mesh.VertexCount() / (segments + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int i = 0; i < segments; ++i) {
      const auto a = static_cast<uint16_t>(r * (segments + 1) + i);
      const auto b = static_cast<uint16_t>(a + segments + 1);
      mesh.indices.insert(mesh.indices.end(),
                          {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)});
    }
  }
  return mesh;
}

MeshData Lathe(const std::vector<Vec2>& profile, int segments) {
  MeshData mesh;
  const int count = static_cast<int>(profile.size());
  if (count < 2) return mesh;
  // Clamping makes an end point its own missing neighbour, so its tangent comes from the one
  // segment it has.
  auto at = [&](int i) { return profile[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
  // Profile normals (outward in the radius-height plane): a repeated point splits the tangent.
  std::vector<Vec2> normals(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Vec2 before = at(i - 1);
    Vec2 after = at(i + 1);
    // Each copy of a repeated point takes its tangent from its own side only. In the profile (0,
    // -0.5), (0.5, -0.5), (0.5, -0.5), (0.5, 0.5) the first copy gets the tangent (0.5, 0) and the
    // normal (0, -1) of the base, the second gets (0, 1) and the normal (1, 0) of the wall.
    if (i + 1 < count && glm::length(at(i + 1) - at(i)) < 1e-6f) after = at(i);  // crease: below
    if (i > 0 && glm::length(at(i) - at(i - 1)) < 1e-6f) before = at(i);         // crease: above
    Vec2 t = after - before;
    if (glm::length(t) < 1e-6f) t = Vec2(0.0f, 1.0f);
    // A quarter turn clockwise, which points away from the axis when the profile climbs; a profile
    // given top to bottom would have its normals inside.
    normals[static_cast<std::size_t>(i)] = glm::normalize(Vec2(t.y, -t.x));
  }
  for (int i = 0; i < count; ++i) {
    const Vec2 p = at(i);
    const Vec2 n = normals[static_cast<std::size_t>(i)];
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 radial(std::sin(phi), 0.0f, std::cos(phi));
      mesh.Add(radial * p.x + Vec3(0, p.y, 0), glm::normalize(radial * n.x + Vec3(0, n.y, 0)));
    }
  }
  for (int i = 0; i + 1 < count; ++i) {
    if (glm::length(at(i + 1) - at(i)) < 1e-6f) continue;  // the two rings of a crease
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<uint16_t>(i * (segments + 1) + s);
      const auto b = static_cast<uint16_t>(a + segments + 1);
      const Vec3 outward = mesh.Normal(a) + mesh.Normal(b + 1);
      // This triangle has its edge on ring i and the next one on ring i + 1. A ring on the axis is
      // a single point, so the triangle with its edge there would have no area and is left out.
      if (at(i).x > 1e-6f) Facing(mesh, a, uint16_t(a + 1), b, outward);
      if (at(i + 1).x > 1e-6f) Facing(mesh, uint16_t(a + 1), uint16_t(b + 1), b, outward);
    }
  }
  return mesh;
}

MeshData Extrude(const std::vector<Vec2>& outline) {
  MeshData mesh;
  const int count = static_cast<int>(outline.size());
  if (count < 3) return mesh;
  // The mean of the outline's points, not the centre of its area. It serves as the inside point
  // for the side normals and as the hub of the end caps, hence the star shape asked of the
  // outline.
  Vec2 centroid(0.0f);
  for (const Vec2& p : outline)
    centroid += p;
  centroid /= static_cast<float>(count);
  auto point = [&](int i, float x) {
    const Vec2& p = outline[static_cast<std::size_t>(i % count)];
    return Vec3(x, p.y, p.x);
  };
  for (int i = 0; i < count; ++i) {
    const Vec2 a = outline[static_cast<std::size_t>(i)];
    const Vec2 b = outline[static_cast<std::size_t>((i + 1) % count)];
    const Vec2 edge = b - a;
    Vec2 n2 = glm::length(edge) > 1e-6f ? glm::normalize(Vec2(edge.y, -edge.x)) : Vec2(0.0f);
    // The side normal must point away from the centroid at the edge's midpoint, whichever way the
    // outline runs.
    if (glm::dot(n2, (a + b) * 0.5f - centroid) < 0.0f) n2 = -n2;
    const Vec3 normal(0.0f, n2.y, n2.x);
    // Sides and caps share no vertices, as each needs its own normal for a hard edge. A
    // three-point outline gives 12 side and 8 cap vertices.
    const uint16_t v0 = mesh.Add(point(i, -0.5f), normal);
    const uint16_t v1 = mesh.Add(point(i, 0.5f), normal);
    const uint16_t v2 = mesh.Add(point(i + 1, 0.5f), normal);
    const uint16_t v3 = mesh.Add(point(i + 1, -0.5f), normal);
    Facing(mesh, v0, v1, v2, normal);
    Facing(mesh, v0, v2, v3, normal);
  }
  for (float x : {-0.5f, 0.5f}) {
    const Vec3 normal(x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    const uint16_t centre = mesh.Add(Vec3(x, centroid.y, centroid.x), normal);
    const auto first = static_cast<uint16_t>(mesh.VertexCount());
    for (int i = 0; i < count; ++i)
      mesh.Add(point(i, x), normal);
    for (int i = 0; i < count; ++i) {
      Facing(mesh, centre, static_cast<uint16_t>(first + i),
             static_cast<uint16_t>(first + (i + 1) % count), normal);
    }
  }
  return mesh;
}

void SmoothNormals(MeshData& mesh, float tolerance) {
  const int n = mesh.VertexCount();
  // Sums are kept apart until all are complete, so each reads the original normals and not ones
  // already averaged. Comparing all pairs makes the cost grow with the square of the vertex count.
  std::vector<Vec3> sums(static_cast<std::size_t>(n), Vec3(0.0f));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (glm::length(mesh.Position(i) - mesh.Position(j)) <= tolerance)
        sums[static_cast<std::size_t>(i)] += mesh.Normal(j);
    }
  }
  for (int i = 0; i < n; ++i) {
    const Vec3 s = sums[static_cast<std::size_t>(i)];
    // Opposite normals cancel out and leave no direction to use, so such a vertex keeps the normal
    // it had.
    if (glm::length(s) < 1e-6f) continue;
    const Vec3 unit = glm::normalize(s);
    float* v = &mesh.vertices[static_cast<std::size_t>(i * MeshData::kFloatsPerVertex)];
    v[3] = unit.x;
    v[4] = unit.y;
    v[5] = unit.z;
  }
}

void BakeOcclusion(MeshData& mesh, float reach, float strength) {
  // A fixed spread of directions over the unit sphere (a spiral), flipped into each hemisphere.
  constexpr int kRays = 24;
  std::array<Vec3, kRays> directions{};
  for (int i = 0; i < kRays; ++i) {
    // Even steps in y give each ray an equal share of the sphere's area.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kRays;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float phi = 2.39996323f * static_cast<float>(i);
    directions[static_cast<std::size_t>(i)] = Vec3(r * std::cos(phi), y, r * std::sin(phi));
  }
  float lowest = 1e9f, highest = -1e9f;
  for (int v = 0; v < mesh.VertexCount(); ++v) {
    lowest = std::min(lowest, mesh.Position(v).y);
    highest = std::max(highest, mesh.Position(v).y);
  }
  // The floor keeps a flat mesh from dividing by zero; its vertices all count as the bottom.
  const float span = std::max(1e-4f, highest - lowest);
  const std::size_t triangles = mesh.indices.size() / 3;
  for (int v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 n = mesh.Normal(v);
    // Lifted off the surface so that the faces around the vertex do not block its own rays.
    const Vec3 origin = mesh.Position(v) + n * 2e-3f;
    int blocked = 0;
    int cast = 0;
    for (Vec3 d : directions) {
      float facing = glm::dot(d, n);
      // Directions almost along the surface would graze neighbouring faces, so they are neither
      // cast nor counted.
      if (std::abs(facing) < 0.05f) continue;
      if (facing < 0.0f) d = -d;
      ++cast;
      for (std::size_t t = 0; t < triangles; ++t) {
        const Vec3 a = mesh.Position(mesh.indices[t * 3]);
        const Vec3 b = mesh.Position(mesh.indices[t * 3 + 1]);
        const Vec3 c = mesh.Position(mesh.indices[t * 3 + 2]);
        if (RayHits(origin, d, a, b, c, reach)) {
          ++blocked;
          break;
        }
      }
    }
    // A vertex with a zero normal casts no rays and counts as fully open.
    const float open = cast > 0 ? 1.0f - static_cast<float>(blocked) / static_cast<float>(cast) : 1;
    const float height = (mesh.Position(v).y - lowest) / span;
    // With the default strength, half the rays blocked and a vertex halfway up, this is (1 - 0.55
    // * 0.5) * (0.82 + 0.09), about 0.66.
    const float shade = (1.0f - strength * (1.0f - open)) * (0.82f + 0.18f * height);
    const float* c = &mesh.vertices[static_cast<std::size_t>(v * MeshData::kFloatsPerVertex + 6)];
    // Scales the colour already there, so painted colours survive, but a second bake would darken
    // the mesh again.
    mesh.SetColor(v, Vec3(c[0], c[1], c[2]) * shade);
  }
}

}  // namespace mesh_kit
}  // namespace engine
