/*
 * Loads a .gltf or .glb file into a single mesh scaled to the unit shape, together with the size
 * and centre that undo the scaling. LoadGltfMesh has tinygltf parse the file, then a Builder walks
 * the scene's nodes, multiplying transforms down the tree and appending each triangle primitive in
 * model space. ReadFloats and ReadIndices check accessors against the file's buffers before
 * copying, since the numbers in a file can point anywhere. The first failure stops the walk, and
 * its text goes back to the caller with the path in front. Only after the whole mesh is gathered
 * are its bounds known, so the scaling comes last.
 */
#include "engine/render/gltf_mesh.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <vector>

// The glTF reader is used header-only, its implementation compiled here once; images are never
// decoded (the renderer draws vertex colours only).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace engine {
namespace {

// Mesh indices are 16 bits wide. With this many vertices the highest index is 65534, which leaves
// out 65535, the value OpenGL ES 3.0 can take as a primitive restart.
constexpr int kMaxVertices = 65535;

// Images are left alone: a model with textures still loads, drawn in its vertex colours.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // True tells tinygltf the image was handled; false would make the whole load fail.
  return true;
}

// An accessor's elements as floats, `width` of them each (normalised integers become 0..1). False
// when the accessor or its view lies outside its buffer, is sparse, or is of another shape.
bool ReadFloats(const tinygltf::Model& model, int index, int width, std::vector<float>& out) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size())) return false;
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (a.sparse.isSparse || a.bufferView < 0 ||
      a.bufferView >= static_cast<int>(model.bufferViews.size()))
    return false;
  // This check also lets a caller find out the width by trying: a VEC4 accessor is refused at
  // width 3.
  if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != width) return false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
  const std::vector<unsigned char>& data =
      model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const int componentSize =
      tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (componentSize <= 0) return false;
  const std::size_t element = static_cast<std::size_t>(componentSize * width);
  // A byteStride of 0 means the elements are tightly packed.
  const std::size_t stride = view.byteStride > 0 ? view.byteStride : element;
  const std::size_t start = view.byteOffset + a.byteOffset;
  // Leaves before count - 1 below would wrap around.
  if (a.count == 0) return true;
  // The last element needs only its own bytes, not a full stride. Three float VEC3s at stride 24
  // end at 24 * 2 + 12 = 60, not 72.
  const std::size_t end = start + stride * (a.count - 1) + element;
  if (end > data.size() || end > view.byteOffset + view.byteLength || stride < element)
    return false;
  out.resize(a.count * static_cast<std::size_t>(width));
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* at = data.data() + start + i * stride;
    for (int c = 0; c < width; ++c) {
      float value = 0.0f;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
          // Copied bytewise because nothing guarantees that the address is aligned for a float.
          std::memcpy(&value, at + c * 4, 4);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          value = static_cast<float>(at[c]) / 255.0f;
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t v = 0;
          std::memcpy(&v, at + c * 2, 2);
          value = static_cast<float>(v) / 65535.0f;
          break;
        }
        default:
          return false;
      }
      out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = value;
    }
  }
  return true;
}

// A triangle list's vertex numbers: its indices, or 0..count-1 without any.
bool ReadIndices(const tinygltf::Model& model, int index, std::size_t vertices,
                 std::vector<uint32_t>& out) {
  out.clear();
  if (index < 0) {
    // Without an index accessor the vertices form triangles in the order they are stored.
    for (std::size_t i = 0; i < vertices; ++i)
      out.push_back(static_cast<uint32_t>(i));
    return true;
  }
  if (index >= static_cast<int>(model.accessors.size())) return false;
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (a.sparse.isSparse || a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
      a.bufferView >= static_cast<int>(model.bufferViews.size()))
    return false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
  const std::vector<unsigned char>& data =
      model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (size != 1 && size != 2 && size != 4) return false;
  const std::size_t stride = view.byteStride > 0 ? view.byteStride : static_cast<std::size_t>(size);
  const std::size_t start = view.byteOffset + a.byteOffset;
  if (a.count > 0 && start + stride * (a.count - 1) + static_cast<std::size_t>(size) > data.size())
    return false;
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* at = data.data() + start + i * stride;
    uint32_t v = 0;
    if (size == 1) {
      v = at[0];
    } else if (size == 2) {
      uint16_t s = 0;
      std::memcpy(&s, at, 2);
      v = s;
    } else {
      std::memcpy(&v, at, 4);
    }
    // Indices count within their own primitive, so with 24 vertices 0 to 23 are valid. A larger
    // one would reach another primitive's vertices or run past the mesh.
    if (v >= vertices) return false;
    out.push_back(v);
  }
  return out.size() % 3 == 0;
}

Mat4 NodeMatrix(const tinygltf::Node& node) {
  // A full matrix takes the place of the separate parts. Both glTF and glm store it column by
  // column, so the 16 numbers copy straight across.
  if (node.matrix.size() == 16) {
    Mat4 m(1.0f);
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  // Each step multiplies on the right, so a point is scaled first, then rotated, then moved: with
  // scale 2 and translation (0, 1, 0), the point (1, 0, 0) lands on (2, 1, 0).
  Mat4 m(1.0f);
  if (node.translation.size() == 3) {
    m = glm::translate(
        m, Vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                static_cast<float>(node.translation[2])));
  }
  if (node.rotation.size() == 4) {
    // glTF stores x, y, z, w.
    m *= glm::mat4_cast(
        Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
             static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  }
  if (node.scale.size() == 3) {
    m = glm::scale(m, Vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                           static_cast<float>(node.scale[2])));
  }
  return m;
}

// Gathers the primitives into one mesh. It only refers to the model, which must outlive it, and it
// is set up by a brace list, so the order of the fields matters. After a failure the mesh is half
// built and must be dropped.
struct Builder {
  const tinygltf::Model& model;
  MeshData mesh;
  std::string error;
  // Number of AddNode calls under way. It ends the recursion when nodes form a loop: 64 levels
  // pass, the 65th fails.
  int depth = 0;

  Vec3 BaseColor(int material) const {
    // White leaves vertex colours unchanged when multiplied, so it stands in for an absent
    // material.
    if (material < 0 || material >= static_cast<int>(model.materials.size())) return Vec3(1.0f);
    const std::vector<double>& f =
        model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
    if (f.size() < 3) return Vec3(1.0f);
    return Vec3(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]));
  }

  // False fails the whole model. Lines, points and primitives without positions are skipped with
  // true, so the rest of the model still loads.
  bool AddPrimitive(const tinygltf::Primitive& primitive, const Mat4& place) {
    // A mode of -1 is one the file left out, which glTF defines as triangles.
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) return true;
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) return true;
    std::vector<float> positions, normals, colors;
    if (!ReadFloats(model, position->second, 3, positions)) {
      error = "a primitive's positions cannot be read";
      return false;
    }
    const std::size_t count = positions.size() / 3;
    if (const auto n = primitive.attributes.find("NORMAL"); n != primitive.attributes.end()) {
      if (!ReadFloats(model, n->second, 3, normals) || normals.size() != positions.size()) {
        error = "a primitive's normals cannot be read";
        return false;
      }
    }
    int colorWidth = 0;
    if (const auto c = primitive.attributes.find("COLOR_0"); c != primitive.attributes.end()) {
      // Colours may be RGB or RGBA, so both widths are tried; an alpha is read but not used.
      for (int width : {3, 4}) {
        if (ReadFloats(model, c->second, width, colors) && colors.size() == count * width) {
          colorWidth = width;
          break;
        }
      }
      if (colorWidth == 0) {
        error = "a primitive's colours cannot be read";
        return false;
      }
    }
    std::vector<uint32_t> indices;
    if (!ReadIndices(model, primitive.indices, count, indices)) {
      error = "a primitive's indices cannot be read";
      return false;
    }
    // Checked before anything is added, so the casts to uint16_t below cannot wrap.
    if (mesh.VertexCount() + static_cast<int>(count) > kMaxVertices) {
      error = "more than " + std::to_string(kMaxVertices) + " vertices";
      return false;
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the normal (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(place));
    // A mirroring transform, such as scale (-1, 1, 1) with determinant -1, reverses the winding.
    // Swapping two corners of each triangle restores it, so front faces stay in front.
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0.0f;
    const Vec3 base = BaseColor(primitive.material);
    // Offset from the primitive's own numbering to the mesh's: with 24 vertices already there,
    // index 5 becomes 29.
    const auto first = static_cast<uint32_t>(mesh.VertexCount());
    for (std::size_t v = 0; v < count; ++v) {
      const Vec3 p(place *
                   Vec4(positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2], 1.0f));
      Vec3 n(0.0f);
      if (!normals.empty())
        n = Normalized(normalMatrix * Vec3(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]));
      Vec3 color = base;
      if (colorWidth > 0) {
        const std::size_t at = v * static_cast<std::size_t>(colorWidth);
        color *= Vec3(colors[at], colors[at + 1], colors[at + 2]);
      }
      mesh.Add(p, n, color);
    }
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      const auto a = static_cast<uint16_t>(first + indices[t]);
      auto b = static_cast<uint16_t>(first + indices[t + 1]);
      auto c = static_cast<uint16_t>(first + indices[t + 2]);
      if (mirrored) std::swap(b, c);
      mesh.Triangle(a, b, c);
    }
    // Must follow the triangle loop, as it reads those triangles back, with their winding already
    // put right.
    if (normals.empty()) SmoothFrom(first);
    return true;
  }

  // Area-weighted normals for the vertices from `first` on, which came without any.
  void SmoothFrom(uint32_t first) {
    const std::size_t triangles = mesh.indices.size() / 3;
    std::vector<Vec3> sums(static_cast<std::size_t>(mesh.VertexCount()) - first, Vec3(0.0f));
    for (std::size_t t = 0; t < triangles; ++t) {
      const uint16_t* i = &mesh.indices[t * 3];
      // One corner is enough to test, because a primitive's triangles use only its own vertices.
      if (i[0] < first) continue;
      const Vec3 a = mesh.Position(i[0]), b = mesh.Position(i[1]), c = mesh.Position(i[2]);
      // Left unnormalised on purpose: its length is twice the triangle's area, which gives the
      // weighting. Right-angled legs of 2 and 3 count 6, legs of 1 and 1 count 1.
      const Vec3 n = glm::cross(b - a, c - a);
      for (int k = 0; k < 3; ++k)
        sums[i[k] - first] += n;
    }
    for (std::size_t v = 0; v < sums.size(); ++v) {
      const Vec3 n = Normalized(sums[v]);
      // The normal follows the three position floats of each vertex.
      float* at = &mesh.vertices[(first + v) * MeshData::kFloatsPerVertex + 3];
      at[0] = n.x, at[1] = n.y, at[2] = n.z;
    }
  }

  bool AddNode(int index, const Mat4& parent) {
    if (index < 0 || index >= static_cast<int>(model.nodes.size()) || ++depth > 64) {
      error = "a node is out of range or nested too deep";
      return false;
    }
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
    // The parent's matrix goes on the left, so the node's own transform applies first and its
    // ancestors' after it.
    const Mat4 place = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model.meshes.size())) {
        error = "a node names a mesh the file does not have";
        return false;
      }
      for (const tinygltf::Primitive& p :
           model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
        if (!AddPrimitive(p, place)) return false;
    }
    for (int child : node.children)
      if (!AddNode(child, place)) return false;
    // Undone only on success; after a failure the builder is not used again.
    --depth;
    return true;
  }
};

// Only the text is lowered, so the ending must be given in lower case: "Ship.GLB" matches ".glb".
bool EndsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 can be.
    const auto c = static_cast<unsigned char>(text[text.size() - end.size() + i]);
    if (std::tolower(c) != end[i]) return false;
  }
  return true;
}

}  // namespace

// The result is written only after the last check has passed, so a failed load leaves it as it
// was.
bool LoadGltfMesh(const std::string& path, GltfMesh& out, std::string& error) {
  std::error_code missing;
  // The error_code form returns false for a path that cannot be examined, where the other form
  // would throw.
  if (!std::filesystem::is_regular_file(path, missing)) {
    error = path + ": no such model file";
    return false;
  }
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  tinygltf::Model model;
  std::string problem, warning;
  bool read = false;
  if (EndsWith(path, ".glb")) {
    read = loader.LoadBinaryFromFile(&model, &problem, &warning, path);
  } else if (EndsWith(path, ".gltf")) {
    read = loader.LoadASCIIFromFile(&model, &problem, &warning, path);
  } else {
    error = path + ": a model file is .gltf or .glb";
    return false;
  }
  if (!read) {
    error = path + ": not a glTF 2.0 model: " + (problem.empty() ? warning : problem);
    return false;
  }
  Builder build{model, {}, {}, 0};
  bool ok = true;
  if (!model.scenes.empty()) {
    // A missing or out-of-range default scene falls back to the first one. Nodes outside the
    // chosen scene are not loaded.
    const int scene =
        model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
            ? model.defaultScene
            : 0;
    for (int node : model.scenes[static_cast<std::size_t>(scene)].nodes)
      ok = ok && build.AddNode(node, Mat4(1.0f));
  } else {
    // Without a scene no node is walked, so every mesh is taken once, untransformed.
    for (const tinygltf::Mesh& mesh : model.meshes)
      for (const tinygltf::Primitive& p : mesh.primitives)
        ok = ok && build.AddPrimitive(p, Mat4(1.0f));
  }
  if (!ok) {
    error = path + ": " + build.error;
    return false;
  }
  if (build.mesh.indices.empty()) {
    error = path + ": the model has no triangles";
    return false;
  }
  // Starting inside out lets the first vertex set both corners.
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int v = 0; v < build.mesh.VertexCount(); ++v) {
    lo = glm::min(lo, build.mesh.Position(v));
    hi = glm::max(hi, build.mesh.Position(v));
  }
  // A flat model has no extent on one axis, and the floor of 1 mm keeps the division below from
  // being by zero.
  out.size = glm::max(hi - lo, Vec3(1e-3f));
  out.center = (lo + hi) * 0.5f;
  // Into the unit shape: positions by 1 / size about the centre, normals by size (the inverse
  // transpose of that scale), so the instance's size gives back the model as it was.
  for (int v = 0; v < build.mesh.VertexCount(); ++v) {
    float* at = &build.mesh.vertices[static_cast<std::size_t>(v) * MeshData::kFloatsPerVertex];
    // With x running from 2 to 6, the size is 4 and the centre 4, so the ends become -0.5 and 0.5.
    const Vec3 p = (Vec3(at[0], at[1], at[2]) - out.center) / out.size;
    // For size (4, 1, 1) a normal along (1, 1, 0) is stored along (4, 1, 0). kLitVertex divides by
    // the squared size, giving (0.25, 1, 0), and the instance's scale of 4 brings back (1, 1, 0).
    const Vec3 n = Normalized(Vec3(at[3], at[4], at[5]) * out.size);
    at[0] = p.x, at[1] = p.y, at[2] = p.z;
    at[3] = n.x, at[4] = n.y, at[5] = n.z;
  }
  out.mesh = std::move(build.mesh);
  return true;
}

}  // namespace engine
