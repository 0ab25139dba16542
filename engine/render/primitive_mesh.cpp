#include "engine/render/primitive_mesh.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

void Quad(MeshData& mesh, const Vec3& normal, const Vec3& u, const Vec3& v) {
  // Corners centre +- u +- v, with u x v pointing along the normal (counter-clockwise outside).
  const Vec3 c = normal * 0.5f;
  const uint16_t base = mesh.Add(c - u - v, normal);
  mesh.Add(c + u - v, normal);
  mesh.Add(c + u + v, normal);
  mesh.Add(c - u + v, normal);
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
  const Vec3 up(0, 1, 0);
  const uint16_t base = mesh.Add({-0.5f, 0, -0.5f}, up);
  mesh.Add({-0.5f, 0, 0.5f}, up);
  mesh.Add({0.5f, 0, 0.5f}, up);
  mesh.Add({0.5f, 0, -0.5f}, up);
  mesh.indices.insert(mesh.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                           uint16_t(base + 2), uint16_t(base + 3)});
  return mesh;
}

// A cylinder: the lathe of a rectangle, creased at the rims.
MeshData Cylinder(int segments) {
  return mesh_kit::Lathe(
      {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}},
      segments);
}

MeshData Cone() {
  MeshData mesh = mesh_kit::Lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, 8);
  mesh_kit::BakeOcclusion(mesh);
  return mesh;
}

// Light within the hub's radius, dark rubber outside it.
void PaintHub(MeshData& mesh) {
  for (int v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 p = mesh.Position(v);
    const float radius = std::sqrt(p.x * p.x + p.z * p.z);
    mesh.SetColor(v, radius < 0.32f ? Vec3(1.0f) : Vec3(0.13f));
  }
}

// A tyre about y with a recessed hub: the hub's vertices are painted light, the rubber dark, so
// one instance colour (the hub's) draws both.
MeshData Wheel() {
  const std::vector<Vec2> profile = {{0.0f, -0.38f}, {0.3f, -0.38f}, {0.34f, -0.5f}, {0.42f, -0.5f},
                                     {0.5f, -0.36f}, {0.5f, 0.36f},  {0.42f, 0.5f},  {0.34f, 0.5f},
                                     {0.3f, 0.38f},  {0.0f, 0.38f}};
  MeshData mesh = mesh_kit::Lathe(profile, 10);
  PaintHub(mesh);
  return mesh;
}

MeshData Dome() {
  std::vector<Vec2> profile = {{0.0f, 0.0f}, {0.5f, 0.0f}};
  constexpr int kSteps = 4;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = 0.5f * kPi * static_cast<float>(i) / kSteps;
    profile.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
  }
  // The unit dome spans y 0..0.5: centre it like every other kind.
  for (Vec2& p : profile)
    p.y = p.y * 2.0f - 0.5f;
  MeshData mesh = mesh_kit::Lathe(profile, 10);
  mesh_kit::BakeOcclusion(mesh);
  return mesh;
}

}  // namespace

std::optional<MeshData> MakeFarPrimitiveMesh(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Sphere:
      return mesh_kit::Ellipsoid(8, 4);
    case ShapeKind::Cylinder:
      return Cylinder(8);
    case ShapeKind::Capsule:
      return mesh_kit::Ellipsoid(8, 4, 0.5f);
    case ShapeKind::RoundedBox: {
      // Its rounding is under a pixel that small; the baked shading stays.
      MeshData mesh = Box();
      mesh_kit::BakeOcclusion(mesh);
      return mesh;
    }
    case ShapeKind::Wheel: {
      // A plain drum: the hub's light centre fades out to the rubber across each face.
      MeshData mesh = Cylinder(8);
      PaintHub(mesh);
      return mesh;
    }
    default:
      return std::nullopt;
  }
}

MeshData MakePrimitiveMesh(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box:
      return Box();
    case ShapeKind::Sphere:
      return mesh_kit::Ellipsoid(10, 6);
    case ShapeKind::Cylinder:
      return Cylinder(16);
    case ShapeKind::Capsule:
      return mesh_kit::Ellipsoid(10, 6, 0.5f);
    case ShapeKind::Plane:
      return Plane();
    case ShapeKind::RoundedBox: {
      MeshData mesh = mesh_kit::RoundedBox(0.16f, 1);
      mesh_kit::BakeOcclusion(mesh);
      return mesh;
    }
    case ShapeKind::Cone:
      return Cone();
    case ShapeKind::Wheel:
      return Wheel();
    case ShapeKind::Wedge:
      return mesh_kit::Extrude({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}});
    case ShapeKind::Cabin:
      return mesh_kit::Extrude({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.22f, 0.5f}, {-0.32f, 0.5f}});
    case ShapeKind::Dome:
      return Dome();
  }
  return Box();
}

}  // namespace engine
