#include "engine/render/primitive_mesh.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

void Vertex(MeshData& mesh, const Vec3& p, const Vec3& n) {
  mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

uint16_t Next(const MeshData& mesh) {
  return static_cast<uint16_t>(mesh.VertexCount());
}

void Quad(MeshData& mesh, const Vec3& normal, const Vec3& u, const Vec3& v) {
  // Corners centre +- u +- v, with u x v pointing along the normal (counter-clockwise outside).
  const Vec3 c = normal * 0.5f;
  const uint16_t base = Next(mesh);
  Vertex(mesh, c - u - v, normal);
  Vertex(mesh, c + u - v, normal);
  Vertex(mesh, c + u + v, normal);
  Vertex(mesh, c - u + v, normal);
  mesh.indices.insert(mesh.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                           uint16_t(base + 2), uint16_t(base + 3)});
}

MeshData Box() {
  MeshData mesh;
  const Vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  Quad(mesh, {1, 0, 0}, -z, y);
  Quad(mesh, {-1, 0, 0}, z, y);
  Quad(mesh, {0, 1, 0}, z, x);
  Quad(mesh, {0, -1, 0}, x, z);
  Quad(mesh, {0, 0, 1}, x, y);
  Quad(mesh, {0, 0, -1}, -x, y);
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  const uint16_t base = Next(mesh);
  const Vec3 up(0, 1, 0);
  Vertex(mesh, {-0.5f, 0, -0.5f}, up);
  Vertex(mesh, {-0.5f, 0, 0.5f}, up);
  Vertex(mesh, {0.5f, 0, 0.5f}, up);
  Vertex(mesh, {0.5f, 0, -0.5f}, up);
  mesh.indices.insert(mesh.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                           uint16_t(base + 2), uint16_t(base + 3)});
  return mesh;
}

// Rings of latitude from the top pole to the bottom pole; `stretch` moves the upper half up and
// the lower half down by that much (a capsule's cylinder).
MeshData Sphere(int segments, int rings, float stretch) {
  MeshData mesh;
  for (int r = 0; r <= rings; ++r) {
    const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    const float y = std::cos(theta);
    const float s = std::sin(theta);
    // The equator ring is doubled for a capsule so its cylinder has straight sides.
    const int copies = (stretch > 0.0f && r == rings / 2) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const float shift =
          stretch * ((copies == 2) ? (copy == 0 ? 1.0f : -1.0f) : (y >= 0 ? 1.0f : -1.0f));
      for (int i = 0; i <= segments; ++i) {
        const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n(s * std::sin(phi), y, s * std::cos(phi));
        Vertex(mesh, n * 0.5f + Vec3(0, shift, 0), n);
      }
    }
  }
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

MeshData Cylinder(int segments) {
  MeshData mesh;
  for (int i = 0; i <= segments; ++i) {
    const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 n(std::sin(phi), 0, std::cos(phi));
    Vertex(mesh, n * 0.5f + Vec3(0, 0.5f, 0), n);
    Vertex(mesh, n * 0.5f - Vec3(0, 0.5f, 0), n);
  }
  for (int i = 0; i < segments; ++i) {
    const auto a = static_cast<uint16_t>(i * 2);
    mesh.indices.insert(mesh.indices.end(), {a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 2),
                                             uint16_t(a + 1), uint16_t(a + 3)});
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? 0.5f : -0.5f;
    const Vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
    const uint16_t centre = Next(mesh);
    Vertex(mesh, {0, y, 0}, n);
    for (int i = 0; i <= segments; ++i) {
      const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vertex(mesh, {0.5f * std::sin(phi), y, 0.5f * std::cos(phi)}, n);
    }
    for (int i = 0; i < segments; ++i) {
      const auto a = static_cast<uint16_t>(centre + 1 + i);
      if (cap == 0) {
        mesh.indices.insert(mesh.indices.end(), {centre, a, uint16_t(a + 1)});
      } else {
        mesh.indices.insert(mesh.indices.end(), {centre, uint16_t(a + 1), a});
      }
    }
  }
  return mesh;
}

}  // namespace

MeshData MakePrimitiveMesh(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box:
      return Box();
    case ShapeKind::Sphere:
      return Sphere(16, 10, 0.0f);
    case ShapeKind::Cylinder:
      return Cylinder(16);
    case ShapeKind::Capsule:
      return Sphere(16, 10, 0.5f);
    case ShapeKind::Plane:
      return Plane();
  }
  return Box();
}

}  // namespace engine
