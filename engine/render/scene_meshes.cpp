// The scene renderer's meshes on the GPU: the kit's shape kinds at start-up (then the coarser
// meshes of those that have one) and the models of the model library as they are loaded. Each mesh
// gets one batch per surface pattern.

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/figure_model.h"
#include "engine/render/scene_renderer_impl.h"

namespace engine {

namespace {

// GL takes the byte offset into the bound buffer through a pointer parameter, hence the cast.
void* Offset(std::size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// Records the per-instance attributes in the vertex array bound by the caller. An instance is 24
// floats: the matrix as four columns in locations 2 to 5, then four floats of colour in 6 and four
// of parameters in 7.
void InstanceAttributes(GLuint buffer, bool withColor) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(float) * 24);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, Offset(sizeof(float) * 4 * i));
    // A divisor of 1 steps the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(2 + i, 1);
  }
  // The shadow pass reads only the matrix, yet its stride is still 24 floats because its buffer
  // holds whole instances too.
  if (!withColor) return;
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, Offset(sizeof(float) * 16));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(sizeof(float) * 20));
  glVertexAttribDivisor(7, 1);
}

}  // namespace

// Appends one mesh and kPatternCount batches, so batch mesh * kPatternCount + pattern belongs to
// that mesh and pattern. AddInstance finds batches by this sum, so the two lists must grow
// together.
void SceneRenderer::AddMesh(const MeshData& data) {
  const int kind = static_cast<int>(meshes_.size());
  Mesh& mesh = meshes_.emplace_back();
  glGenBuffers(1, &mesh.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
               GL_STATIC_DRAW);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    Batch& batch = batches_.emplace_back();
    batch.kind = kind;
    batch.pattern = pattern;
    glGenBuffers(1, &batch.mainInstances);
    glGenBuffers(1, &batch.shadowInstances);
    for (int pass = 0; pass < 2; ++pass) {
      GLuint& vao = pass == 0 ? batch.mainVao : batch.shadowVao;
      glGenVertexArrays(1, &vao);
      glBindVertexArray(vao);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
      const auto vertexStride = static_cast<GLsizei>(sizeof(float) * MeshData::kFloatsPerVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride, Offset(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexStride, Offset(sizeof(float) * 3));
      glEnableVertexAttribArray(8);
      glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, vertexStride, Offset(sizeof(float) * 6));
      // The index buffer binding is stored in the vertex array, so it is bound again for each one.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
      InstanceAttributes(pass == 0 ? batch.mainInstances : batch.shadowInstances, pass == 0);
    }
  }
  glBindVertexArray(0);
}

// Uploads only what the library gained since the last call: with modelMeshBase_ 9 and 11 meshes
// held, two models are there already and m starts at 2. With nothing new the loop does not run.
void SceneRenderer::AddModelMeshes(const FigureModelLibrary& models) {
  const std::vector<MeshData>& loaded = models.Meshes();
  for (std::size_t m = meshes_.size() - static_cast<std::size_t>(modelMeshBase_); m < loaded.size();
       ++m)
    AddMesh(loaded[m]);
}

}  // namespace engine
