/*
 * Turns a world's shapes, figures, lines and particles into a GL frame in two steps. Prepare fixes
 * the camera's view, culls what is registered into instance lists per mesh and pattern, and builds
 * the sprite quads; its only GL work is uploading newly loaded models. DrawScaled then uploads
 * those lists and issues the shadow map, opaque, sky and sprite passes. The steps share view_,
 * batches_ and sprites_, so a draw shows what the last Prepare gathered. Init must succeed before
 * either, and Shutdown needs the GL context still alive.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/emitter_sprites_impl.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_renderer_impl.h"

namespace engine {

namespace {

// Shape codes that PushQuad stores in the sprite vertices and attribute 3 hands to the sprite
// shader, so a change here has to be matched there.
constexpr float kSpriteDot = 0.0f;
constexpr float kSpriteRing = 1.0f;
constexpr float kSpriteCrack = 2.0f;
constexpr float kSpriteSolid = 3.0f;
constexpr float kSpriteBlob = 4.0f;
constexpr float kSpriteCloud = 5.0f;
constexpr float kSpriteSun = 6.0f;
constexpr float kSpriteSpark = 7.0f;

void* Offset(std::size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// Planes in the order left, right, bottom, top, near, far, with normals pointing inwards: a point
// p is inside a plane when dot(normal, p) + w is at least 0.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  // Rows of the clip matrix combined (Gribb and Hartmann); glm is column-major.
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  std::array<Vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  // Dividing the whole vector, w included, by the normal's length makes the plane equation give a
  // distance in world units, which SphereVisible compares with a radius. The lower bound avoids
  // dividing by zero.
  for (Vec4& p : planes)
    p /= std::max(1e-6f, Length(Vec3(p)));
  return planes;
}

// Rejects a sphere only when it lies wholly behind one plane: at a signed distance of -3 a radius
// of 2 is dropped and a radius of 4 kept. A sphere just outside a corner of the frustum can still
// pass, which costs a draw but loses nothing visible.
bool SphereVisible(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
  for (const Vec4& p : planes) {
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

// Reads the size back from a matrix as the lengths of its axis columns. The results are not
// negative, so mirroring is lost.
Vec3 ColumnScale(const Mat4& m) {
  return Vec3(Length(Vec3(m[0])), Length(Vec3(m[1])), Length(Vec3(m[2])));
}

void SetVec3(GLint location, const Vec3& v) {
  glUniform3f(location, v.x, v.y, v.z);
}

// Sends the elements byte for byte, so T must have the layout that the buffer's attribute pointers
// were set up with.
template <class T>
void Upload(GLuint buffer, const std::vector<T>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Orphan then fill: the driver need not wait for last frame's draws to finish with it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)),
                  data.data());
}

// The sky's colour at a direction `up` (the sine of its elevation) below the horizon, as the sky
// shader has it (without the sun's glow, which is faint that low).
Vec3 SkyColorBelowHorizon(const RenderSettings& settings, float up) {
  // The blend reaches the full ground colour at up = -1/6, a little under 10 degrees below the
  // horizon.
  return glm::mix(settings.skyHorizonColor, settings.groundColor,
                  std::clamp(-up * 6.0f, 0.0f, 1.0f));
}

// The shaders' fog, clamp(depth * x + y, 0, 1): none before fogStart, all by fogEnd (which is at
// least a metre further). A multiply and an add a pixel instead of a division.
Vec2 FogTerms(const RenderSettings& settings) {
  // With fogStart 60 and fogEnd 300 the terms are 1/240 and -0.25, so a depth of 180 gives 0.75 -
  // 0.25 = 0.5, half fog.
  const float range = std::max(settings.fogEnd - settings.fogStart, 1.0f);
  return Vec2(1.0f / range, -settings.fogStart / range);
}

// Where an instance comes in its batch's drawing order: nearest first, so the depth test rejects
// what is hidden before it is shaded. Ground surfaces lie on one another (a plaza on the ground,
// the ground under the whole city), and the one on top is not always the nearer by its centre, so
// they go highest first: what lies under another is then rejected wherever the upper one covers it.
float DrawOrderKey(ShapePattern pattern, const Vec3& centre, const Vec3& scale,
                   float distanceSquared) {
  // Squared distances and the ground keys below are on different scales; that does no harm because
  // keys are compared only within a batch, which is for one pattern.
  if (pattern != ShapePattern::Road && pattern != ShapePattern::Sidewalk) return distanceSquared;
  const float top = centre.y + 0.5f * std::abs(scale.y);
  // For example, a top at 0.1 seen from 50 m gives 50 - 100000 = -99950, and a top at 0.102 seen
  // from 900 m gives 900 - 102000 = -101100: the higher one sorts first although it is much
  // further away.
  return std::sqrt(distanceSquared) - top * 1.0e6f;  // a millimetre higher outranks a kilometre
}

}  // namespace

// Builds the programs, the meshes, the sky dome and the sprite buffer. It stops at the first
// program that fails, with the cause in error; what was made until then stays in the members for
// Shutdown to delete.
bool SceneRenderer::Init(bool gles, std::string& error) {
  gles_ = gles;
  // A variant is the pattern, plus kPatternCount when the shadow map is on; DrawOpaque picks
  // programs by the same sum. With four patterns, variant 6 is pattern 2 with shadows.
  for (int variant = 0; variant < 2 * kPatternCount; ++variant) {
    const std::string define = "#define PATTERN " + std::to_string(variant % kPatternCount) +
                               "\n#define SHADOW_MAP " + std::to_string(variant / kPatternCount) +
                               "\n";
    GLuint& program = litPrograms_[static_cast<std::size_t>(variant)];
    program = gl::BuildProgram(gles, gl::kLitVertex, gl::kLitFragment, error, define);
    if (program == 0) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
    // Filled by position, so the names must keep the order of the LitUniforms fields. A uniform
    // that a variant does not use gets location -1, which glUniform calls ignore.
    lit_[static_cast<std::size_t>(variant)] = {
        at("uViewProjection"), at("uShadowMatrix"),  at("uSunDirection"), at("uSunColor"),
        at("uSkyColor"),       at("uHorizonColor"),  at("uGroundColor"),  at("uAmbient"),
        at("uCameraPosition"), at("uCameraForward"), at("uFog"),          at("uShadowMap"),
        at("uRoadGrid")};
  }
  shadowProgram_ = gl::BuildProgram(gles, gl::kShadowVertex, gl::kShadowFragment, error);
  if (shadowProgram_ == 0) return false;
  skyProgram_ = gl::BuildProgram(gles, gl::kSkyVertex, gl::kSkyFragment, error);
  if (skyProgram_ == 0) return false;
  spriteProgram_ = gl::BuildProgram(gles, gl::kSpriteVertex, gl::kSpriteFragment, error);
  if (spriteProgram_ == 0) return false;
  shadowViewProjection_ = glGetUniformLocation(shadowProgram_, "uLightViewProjection");
  {
    auto at = [&](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    sky_ = {at("uViewProjection"), at("uCameraPosition"), at("uSunDirection"), at("uSunColor"),
            at("uSkyColor"),       at("uHorizonColor"),   at("uGroundColor")};
  }
  {
    auto at = [&](const char* name) { return glGetUniformLocation(spriteProgram_, name); };
    sprite_ = {at("uViewProjection"), at("uCameraPosition"), at("uCameraForward"),
               at("uHorizonColor"), at("uFog")};
  }

  // Shutdown leaves zeroed entries in both lists. Starting from empty ones is what makes a mesh's
  // number equal its ShapeKind in the loop below.
  meshes_.clear();
  batches_.clear();
  for (int k = 0; k < kShapeKindCount; ++k)
    AddMesh(MakePrimitiveMesh(static_cast<ShapeKind>(k)));
  for (int k = 0; k < kShapeKindCount; ++k) {
    int& far = farMeshes_[static_cast<std::size_t>(k)];
    // A kind without a coarser mesh stands for itself, so AddInstance can look up the far mesh
    // without asking whether there is one.
    far = k;
    if (const auto mesh = MakeFarPrimitiveMesh(static_cast<ShapeKind>(k))) {
      far = static_cast<int>(meshes_.size());
      AddMesh(*mesh);
    }
  }
  // From here on the list holds library models only: model m is mesh modelMeshBase_ + m. Appending
  // any other mesh after this point would shift that numbering and the upload count in
  // AddModelMeshes.
  modelMeshBase_ = static_cast<int>(meshes_.size());
  glBindVertexArray(0);

  // The sky dome: rings of unit directions, dense near the horizon where the colour changes most.
  // It stops a little below the horizon: lower down the ground (which runs on far beyond the
  // city) covers every view, and the frame is cleared to the dome's lowest colour there. Each
  // triangle of the dome costs a software rasterizer a depth test over every pixel it spans, the
  // covered ones too.
  {
    // Degrees above the horizon, one ring each, from the lowest up to the zenith.
    const float elevations[] = {kSkyLowestElevation, -1, 0, 2, 6, 12, 22, 35, 55, 75, 90};
    constexpr int kSegments = 24;
    std::vector<float> directions;
    std::vector<uint16_t> indices;
    const int rings = static_cast<int>(std::size(elevations));
    // A ring has kSegments + 1 = 25 vertices, the last repeating the first direction to close the
    // circle. Eleven rings make 275 vertices, well within 16-bit indices.
    for (int r = 0; r < rings; ++r) {
      const float e = glm::radians(elevations[r]);
      for (int i = 0; i <= kSegments; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / kSegments;
        directions.insert(directions.end(),
                          {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)});
      }
    }
    for (int r = 0; r + 1 < rings; ++r) {
      for (int i = 0; i < kSegments; ++i) {
        // v is a vertex on ring r and w the one straight above it. For r = 1 and i = 2 they are 27
        // and 52, giving the triangles 27, 52, 28 and 28, 52, 53.
        const auto v = static_cast<uint16_t>(r * (kSegments + 1) + i);
        const auto w = static_cast<uint16_t>(v + kSegments + 1);
        indices.insert(indices.end(), {v, w, uint16_t(v + 1), uint16_t(v + 1), w, uint16_t(w + 1)});
      }
    }
    skyIndexCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(float)),
                 directions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 3, Offset(0));
    glGenBuffers(1, &skyIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
  }

  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  // Stride and offsets are taken from SpriteVertex itself, so reordering its fields needs no
  // change here; changing a field's type or component count does.
  const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, shape)));
  glBindVertexArray(0);
  return true;
}

// Deletes the GL objects, so it has to run while the context exists; RenderSystem::Close calls it
// before dropping the window. The glDelete calls ignore the name 0, which covers objects that were
// never made.
void SceneRenderer::Shutdown() {
  for (Batch& batch : batches_) {
    glDeleteVertexArrays(1, &batch.mainVao);
    glDeleteVertexArrays(1, &batch.shadowVao);
    GLuint buffers[] = {batch.mainInstances, batch.shadowInstances};
    glDeleteBuffers(2, buffers);
    batch = Batch{};
  }
  for (Mesh& mesh : meshes_) {
    GLuint buffers[] = {mesh.vbo, mesh.ibo};
    glDeleteBuffers(2, buffers);
    mesh = Mesh{};
  }
  glDeleteVertexArrays(1, &skyVao_);
  GLuint skyBuffers[] = {skyVbo_, skyIbo_};
  glDeleteBuffers(2, skyBuffers);
  glDeleteVertexArrays(1, &spriteVao_);
  glDeleteBuffers(1, &spriteVbo_);
  if (shadowFbo_ != 0) glDeleteFramebuffers(1, &shadowFbo_);
  // ScaledTarget makes the framebuffer and its two renderbuffers together, so one test covers all
  // three.
  if (scaledFbo_ != 0) {
    glDeleteFramebuffers(1, &scaledFbo_);
    glDeleteRenderbuffers(2, scaledBuffers_.data());
  }
  scaledFbo_ = 0;
  scaledWidth_ = scaledHeight_ = 0;
  if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
  for (GLuint& program : litPrograms_) {
    if (program != 0) glDeleteProgram(program);
    program = 0;
  }
  for (GLuint program : {shadowProgram_, skyProgram_, spriteProgram_}) {
    if (program != 0) glDeleteProgram(program);
  }
  shadowProgram_ = skyProgram_ = spriteProgram_ = 0;
  shadowFbo_ = shadowTexture_ = 0;
  shadowSize_ = 0;
}

// The gate through which shapes and figure parts enter the batches. It drops what fog or size
// makes pointless, may swap in a coarser mesh, then tests the camera's and the light's frustum
// separately, so that something off screen can still throw its shadow into view. It relies on
// eye_, forward_, the distances and both frustums having been set for this frame.
void SceneRenderer::AddInstance(int mesh, ShapePattern pattern, const Mat4& model,
                                const Vec3& scale, const Vec4& color, bool castShadows,
                                bool shadows) {
  // A mesh number that was never uploaded draws nothing instead of indexing past the lists.
  if (mesh < 0 || mesh >= static_cast<int>(meshes_.size())) return;
  const int p = std::clamp(static_cast<int>(pattern), 0, kPatternCount - 1);
  const Vec3 centre(model[3]);
  // Half the diagonal of the scaled unit box: a 2 x 1 x 2 box has a diagonal of 3 and a radius of
  // 1.5. The capsule's mesh is 2 units tall and arrives with its y scale halved, so its radius is
  // doubled to still enclose it.
  const float radius =
      0.5f * Length(scale) * (mesh == static_cast<int>(ShapeKind::Capsule) ? 2.0f : 1.0f);
  const float distanceSquared = SqrLength(centre - eye_);
  // Wholly in full fog (fog goes by depth along the view): the horizon colour anyway. Small
  // details (a bench, a lamp's head, a figure's eye) go from detailDistance_ on: a few pixels
  // each that cost a software rasterizer more to set up than they show.
  const float depth = glm::dot(centre - eye_, forward_);
  if (depth - radius > cullDistance_) return;
  // The limit grows with size: with detailDistance_ 70 it is about 35 for the tiniest shapes, 70
  // at half of kDetailRadius and close to 105 just below kDetailRadius. From that radius on, only
  // the fog limit applies.
  if (radius < kDetailRadius && depth > detailDistance_ * (0.5f + radius / kDetailRadius)) return;
  // Drawn small: the kind's coarser mesh.
  if (mesh < kShapeKindCount && radius * lodScale_ < depth * kFarMeshScreenFraction)
    mesh = farMeshes_[static_cast<std::size_t>(mesh)];
  Instance instance;
  std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  // Opaque shapes are drawn with blending off, so the colour's own alpha is not passed on.
  instance.color[3] = 1.0f;
  instance.params[0] = static_cast<float>(p);
  instance.params[1] = scale.x;
  instance.params[2] = scale.y;
  instance.params[3] = scale.z;
  // Follows the order in which AddMesh appends batches: with four patterns, mesh 3 with pattern 2
  // is batch 14. The mesh may be the coarser one by now, which has batches of its own.
  Batch& batch = batches_[static_cast<std::size_t>(mesh * kPatternCount + p)];
  if (SphereVisible(frustum_, centre, radius)) {
    batch.visible.emplace_back(DrawOrderKey(pattern, centre, scale, distanceSquared), instance);
  }
  // Casters carry no sort key: the shadow pass shades nothing, so their order does not change the
  // result.
  if (shadows && castShadows && SphereVisible(lightFrustum_, centre, radius)) {
    batch.casters.push_back(instance);
  }
}

// Refills the batches for one frame. The frustums and the cleared lists must be in place before
// the first AddInstance; clearing keeps the vectors' memory, so a steady scene soon stops
// allocating.
void SceneRenderer::Collect(World& world, RenderRegistry& registry, const Mat4& viewProjection,
                            const Mat4& lightViewProjection, bool shadows,
                            const RenderSettings& settings) {
  frustum_ = FrustumPlanes(viewProjection);
  lightFrustum_ = FrustumPlanes(lightViewProjection);
  for (Batch& batch : batches_) {
    batch.visible.clear();
    batch.casters.clear();
  }
  // Before the shapes and figures, because AddInstance drops instances whose model is not uploaded
  // yet.
  if (const RenderSystem* render = world.GetSystem<RenderSystem>())
    AddModelMeshes(render->Models());
  registry.shapes.ForEach([&](ShapeRenderer& shape) {
    const int k = static_cast<int>(shape.kind);
    if (k < 0 || k >= kShapeKindCount) return;  // out-of-range data draws nothing
    // A mesh number of 0 or more selects a library model in place of the kind's own mesh. The
    // model takes the world matrix as it is, without the capsule's height correction.
    if (shape.mesh >= 0) {
      AddInstance(modelMeshBase_ + shape.mesh, shape.pattern, shape.WorldMatrix(),
                  shape.WorldSize(), shape.color, shape.castShadows, shadows);
      return;
    }
    // Halves y for a capsule, whose mesh runs from -1 to 1: at a height of 1.8 the mesh is scaled
    // by 0.9 and comes out 1.8 tall. The size below gets the same factor so that matrix and size
    // agree.
    const Mat4 model =
        glm::scale(shape.WorldMatrix(), Vec3(1.0f, PrimitiveHeightScale(shape.kind), 1.0f));
    const Vec3 scale = shape.WorldSize() * Vec3(1.0f, PrimitiveHeightScale(shape.kind), 1.0f);
    AddInstance(k, shape.pattern, model, scale, shape.color, shape.castShadows, shadows);
  });
  // Shared by the figures in turn, so its memory is reused.
  std::vector<FigurePart> parts;
  registry.figures.ForEach([&](FigureRenderer& figure) {
    parts.clear();
    const Vec3 feet = figure.GetTransform().Position();
    // A generous radius around the figure: its full height, or more when the arms are scaled up,
    // so that a raised or outstretched limb does not vanish at the screen's edge.
    const float reach = figure.style.height * std::max(1.0f, figure.style.armScale);
    const bool seen = SphereVisible(frustum_, feet + Vec3(0, figure.style.height * 0.5f, 0), reach);
    const bool shades = shadows && figure.castShadows && SphereVisible(lightFrustum_, feet, reach);
    // Posing a figure and building its parts is the costly step, so it is skipped when neither the
    // camera nor the light can see the figure.
    if (!seen && !shades) return;
    figure.AppendParts(figure.CurrentPose(), parts);
    for (const FigurePart& part : parts) {
      // A part carries its size only inside its matrix, so ColumnScale reads it back for the
      // culling in AddInstance.
      const int mesh = part.mesh >= 0 ? modelMeshBase_ + part.mesh : static_cast<int>(part.kind);
      AddInstance(mesh, ShapePattern::Plain, part.world, ColumnScale(part.world),
                  Vec4(part.color, 1.0f), figure.castShadows && part.castShadows, shadows);
    }
  });
  (void)settings;
}

// Adds a quad as two triangles of three vertices each, without indices. u and v are half extents,
// so the quad is twice their length across; uv.x runs from 0 to 1 along u and uv.y along v.
void SceneRenderer::PushQuad(const Vec3& centre, const Vec3& u, const Vec3& v, const Vec4& color,
                             float shape) {
  const Vec3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
  const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) {
    SpriteVertex vertex;
    vertex.position[0] = corners[i].x;
    vertex.position[1] = corners[i].y;
    vertex.position[2] = corners[i].z;
    vertex.uv[0] = uvs[i][0];
    vertex.uv[1] = uvs[i][1];
    vertex.color[0] = color.r;
    vertex.color[1] = color.g;
    vertex.color[2] = color.b;
    vertex.color[3] = color.a;
    vertex.shape = shape;
    sprites_.push_back(vertex);
  }
}

// Rebuilds the frame's sprites in world space: lines, sun and clouds, particles, then blob
// shadows. Nothing sorts them later, so the order of appending is the order of blending. forward_
// must already be this frame's.
void SceneRenderer::CollectSprites(World& world, RenderRegistry& registry, const Mat4& view,
                                   const RenderSettings& settings) {
  sprites_.clear();
  // The rows of the view's rotation are the camera's axes in world space, because a rotation's
  // inverse is its transpose.
  const Vec3 right(view[0][0], view[1][0], view[2][0]);
  const Vec3 up(view[0][1], view[1][1], view[2][1]);
  const Vec3 eye = Vec3(glm::inverse(view)[3]);

  registry.lines.ForEach([&](LineRenderer& line) {
    const std::vector<Vec3>& p = line.points;
    // Written as i + 1 < size so that an empty line does not wrap around below zero; a single
    // point draws nothing.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      const Vec3 along = p[i + 1] - p[i];
      // Repeated points have no direction to build a ribbon from.
      if (SqrLength(along) < 1e-12f) continue;
      const Vec3 mid = (p[i] + p[i + 1]) * 0.5f;
      // At right angles to both the segment and the line of sight, so the flat ribbon shows its
      // full width to the camera.
      Vec3 side = glm::cross(along, eye - mid);
      // Seen end on, the segment points at the eye and the cross product vanishes; the camera's
      // right axis keeps the division in the normalisation sound.
      if (SqrLength(side) < 1e-12f) side = right;
      side = Normalized(side) * (line.width * 0.5f);
      PushQuad(mid, side, along * 0.5f, line.color, kSpriteSolid);
    }
  });

  AppendClouds(eye, right, up, settings);

  // Bursts and emitters fill the same list, so one loop turns both into quads.
  burstScratch_.clear();
  registry.bursts.ForEach([&](BurstEffect& burst) {
    if (burst.IsPlaying()) burst.Sample(burst.Age(), burstScratch_);
  });
  AppendEmitterSprites(world, burstScratch_);
  for (const BurstSprite& s : burstScratch_) {
    const float half = s.size * 0.5f;
    if (s.shape == BurstSprite::Shape::Spark) {
      // A streak along its motion as seen on the screen, the longer the faster it flies.
      Vec3 along = s.velocity - forward_ * glm::dot(s.velocity, forward_);
      const float speed = Length(along);
      // A spark flying straight at or away from the eye has no direction on the screen, so it
      // stands upright.
      along = speed > 1e-3f ? along / speed : up;
      const Vec3 across = glm::cross(forward_, along);
      // A speed of 10 across the screen gives 2.5 times the length; from about 17 on, the stretch
      // stays at 3.5.
      const float stretch = 1.0f + std::min(speed * 0.15f, 2.5f);
      PushQuad(s.position, along * (half * stretch), across * half, s.color, kSpriteSpark);
      continue;
    }
    // Sprites off the ground use the camera's axes and so face it; those on the ground are laid
    // flat in the horizontal plane below.
    if (!s.ground) {
      PushQuad(s.position, right * half, up * half, s.color, kSpriteDot);
      continue;
    }
    const Vec3 a(std::cos(s.angle), 0.0f, std::sin(s.angle));
    const Vec3 b(-a.z, 0.0f, a.x);
    if (s.shape == BurstSprite::Shape::Crack) {
      // From the centre out along the angle: uv.x runs 0 at the centre to 1 at the tip.
      PushQuad(s.position + a * half, a * half, b * (s.size * 0.08f), s.color, kSpriteCrack);
    } else {
      PushQuad(s.position, a * half, b * half, s.color,
               s.shape == BurstSprite::Shape::Ring ? kSpriteRing : kSpriteDot);
    }
  }

  if (settings.shadows == ShadowMode::Blobs) {
    PhysicsWorld* physics = world.GetSystem<PhysicsWorld>();
    registry.figures.ForEach([&](FigureRenderer& figure) {
      if (!figure.castShadows) return;
      // On whatever is below the figure (the street, a roof, a car), smaller and fainter the
      // higher the figure is above it (blob_shadow.h).
      const Vec3 feet = figure.GetTransform().Position();
      // Without a physics world there is nothing to cast against, and the blob lies level at the
      // feet.
      Vec3 ground = feet;
      Vec3 normal(0.0f, 1.0f, 0.0f);
      if (physics != nullptr) {
        // The figure's own colliders may sit on an object above the model: skip its whole tree.
        const Object* owner = &figure.GetObject();
        while (owner->Parent() != nullptr)
          owner = owner->Parent();
        // Starts slightly above the feet, so that a surface level with them, or just over them, is
        // still hit.
        const Vec3 start = feet + Vec3(0.0f, 0.05f, 0.0f);
        const auto hit = physics->RaycastExcluding(start, Vec3(0.0f, -1.0f, 0.0f), kBlobShadowReach,
                                                   kDefaultRaycastLayers, *owner);
        // Nothing within reach below: the figure is too high up to leave a blob.
        if (!hit) return;
        ground = hit->point;
        normal = hit->normal;
      }
      const BlobShadowLook look =
          BlobShadowFor(feet.y - ground.y, figure.style.height, figure.style.bulk);
      if (look.alpha <= 0.0f) return;
      // Two axes lying in the surface, so the blob tilts with a slope. Level ground gives x and z;
      // a normal along z makes the product vanish, and x serves instead.
      Vec3 u = glm::cross(normal, Vec3(0.0f, 0.0f, 1.0f));
      if (SqrLength(u) < 1e-6f) u = Vec3(1.0f, 0.0f, 0.0f);
      u = Normalized(u);
      const Vec3 v = glm::cross(u, normal);
      // The small lift along the normal keeps the blob from flickering against the surface it lies
      // on.
      PushQuad(ground + normal * 0.04f, u * look.halfSize, v * look.halfSize,
               Vec4(0, 0, 0, look.alpha), kSpriteBlob);
    });
  }
}

// Adds the sun's disc and the clouds around the eye. Both are placed relative to it, so they show
// no parallax as the camera moves.
void SceneRenderer::AppendClouds(const Vec3& eye, const Vec3& right, const Vec3& up,
                                 const RenderSettings& settings) {
  // Clouds hang on the sky like the dome: at a fixed bearing and height above the horizon, seen
  // from wherever the eye is. Each is a row of soft puffs, biggest in the middle.
  constexpr float kDistance = 300.0f;
  const Vec3 toSun = -Normalized(settings.sunDirection);
  // toSun.y is the sine of the sun's elevation, so the disc is drawn until its centre is about 3
  // degrees below the horizon.
  if (toSun.y > -0.05f) {
    const float sun = kDistance * 0.08f;
    PushQuad(eye + toSun * kDistance, right * sun, up * sun,
             Vec4(glm::min(settings.sunColor * 1.15f, Vec3(1.0f)), 1.0f), kSpriteSun);
  }
  for (int i = 0; i < settings.clouds; ++i) {
    // Depends on the cloud's number only, so a cloud has the same shape and place in each frame
    // without anything being stored.
    const auto seed = static_cast<uint32_t>(i) * 2654435761u;
    // Hashes seed and salt, with unsigned wrap-around, into 0 up to but not including 1: the shift
    // keeps 24 bits, which a float holds exactly, and the divisor is 2 to the 24th. Different
    // salts give one cloud its separate values.
    auto unit = [&](uint32_t salt) {
      return static_cast<float>(((seed ^ (salt * 40503u)) * 2246822519u) >> 8) / 16777216.0f;
    };
    // Clouds get equal slots around the horizon and move by at most 0.6 of a slot. With nine
    // clouds a slot is 40 degrees, so neighbouring centres stay at least 16 degrees apart.
    const float bearing =
        6.2831853f * (static_cast<float>(i) + 0.6f * unit(1)) / static_cast<float>(settings.clouds);
    const float elevation = glm::radians(9.0f + 22.0f * unit(2));
    const Vec3 direction(std::cos(elevation) * std::sin(bearing), std::sin(elevation),
                         std::cos(elevation) * std::cos(bearing));
    const Vec3 centre = eye + direction * kDistance;
    const float size = 20.0f + 20.0f * unit(3);
    // unit stays below 1, so the cast adds 0 or 1: three or four puffs.
    const int puffs = 3 + static_cast<int>(unit(4) * 2.0f);
    for (int p = 0; p < puffs; ++p) {
      // Runs from -0.5 to 0.5 along the row; at either end the factor 1 - 0.9 * t * t is 0.775,
      // before the random part.
      const float t = puffs > 1 ? static_cast<float>(p) / static_cast<float>(puffs - 1) - 0.5f : 0;
      const float puff = size * (1.0f - 0.9f * t * t) * (0.75f + 0.3f * unit(10u + p));
      const Vec3 at = centre + right * (t * size * 1.6f) + up * (puff * 0.12f * unit(20u + p));
      PushQuad(at, right * puff * 0.75f, up * puff * 0.5f, Vec4(1.0f, 1.0f, 1.0f, 0.92f),
               kSpriteCloud);
    }
  }
}

// Makes the shadow texture and its framebuffer on first use and gives the same texture new storage
// when the size changes. It leaves framebuffer 0 bound, so the caller binds its target afterwards.
void SceneRenderer::EnsureShadowTarget(int size) {
  if (shadowSize_ == size && shadowFbo_ != 0) return;
  if (shadowTexture_ == 0) glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // One compared texel per pixel: filtered comparison costs four on a software rasterizer.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling the texture then returns the result of a depth comparison, not the depth: lit where
  // the pixel is no further from the light than what the map holds.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (shadowFbo_ == 0) glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment; desktop GL calls such a framebuffer incomplete unless drawing
  // to and reading from colour are turned off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

// Renders the casters' depth as the light sees it. It leaves its own framebuffer and viewport set,
// which Draw replaces before the main pass.
void SceneRenderer::DrawShadowMap(const Mat4& lightViewProjection, int size,
                                  DrawCounters& counters) {
  EnsureShadowTarget(size);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Pushes the stored depths a little away from the light, so that a lit surface does not shade
  // itself in stripes through rounding.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  for (Batch& batch : batches_) {
    if (batch.casters.empty()) continue;
    Upload(batch.shadowInstances, batch.casters);
    glBindVertexArray(batch.shadowVao);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[static_cast<std::size_t>(batch.kind)].indexCount,
                            GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(batch.casters.size()));
    ++counters.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Works out the camera and light matrices of a frame. The light's are computed even when shadows
// is false, because Collect and the lit uniforms take them regardless.
SceneRenderer::FrameView SceneRenderer::MakeFrameView(const Camera& camera,
                                                      const RenderSettings& settings) {
  FrameView v;
  v.view = camera.ViewMatrix();
  v.viewProjection = camera.ProjectionMatrix() * v.view;
  v.eye = camera.GetTransform().Position();
  v.forward = Normalized(camera.GetTransform().Forward());
  v.toSun = -Normalized(settings.sunDirection);
  v.shadows = settings.shadows == ShadowMode::Map;

  // The shadowed square: in front of the camera on the ground plane, snapped to whole texels so
  // shadow edges do not crawl as the camera moves.
  const float extent = std::max(5.0f, settings.shadowDistance);
  v.mapSize = std::clamp(settings.shadowMapSize, 256, 4096);
  Vec3 flatForward = camera.GetTransform().Forward();
  flatForward.y = 0.0f;
  flatForward = Normalized(flatForward);
  // With an extent of 70 the centre lies 28 ahead of the eye and the square reaches 35 from it, so
  // the ground right around the camera is still covered.
  const Vec3 focus = v.eye + flatForward * (extent * 0.4f);
  // lookAt needs an up vector that is not parallel to the view, which y would be with the sun
  // almost overhead.
  const Vec3 lightUp = std::abs(v.toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Looks from the origin, so it only rotates: the texel grid stays fixed in the world and does
  // not travel with the camera.
  const Mat4 lightView = glm::lookAt(Vec3(0.0f), -v.toSun, lightUp);
  const float texel = extent / static_cast<float>(v.mapSize);
  Vec3 focusLight = Vec3(lightView * Vec4(focus, 1.0f));
  // With an extent of 70 over 1024 texels, a texel is about 0.068: x = 10 falls in texel 146 and
  // snaps to about 9.98.
  focusLight.x = std::floor(focusLight.x / texel) * texel;
  focusLight.y = std::floor(focusLight.y / texel) * texel;
  const float half = extent * 0.5f;
  const float depthRange = 400.0f;
  // The light looks down its negative z axis, so the focus is at depth -focusLight.z, with 200 in
  // front of it and 200 behind to take in tall casters.
  const Mat4 lightProjection =
      glm::ortho(focusLight.x - half, focusLight.x + half, focusLight.y - half, focusLight.y + half,
                 -focusLight.z - depthRange * 0.5f, -focusLight.z + depthRange * 0.5f);
  v.lightViewProjection = lightProjection * lightView;
  // Maps clip coordinates from -1..1 to 0..1 for the texture lookup and the depth comparison; the
  // scale applies first, then the shift.
  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  v.shadowMatrix = bias * v.lightViewProjection;
  return v;
}

// Gathers a frame without drawing it, which lets RenderSystem call it before presenting the
// previous one. The members are set first because AddInstance and CollectSprites read them.
void SceneRenderer::Prepare(World& world, RenderRegistry& registry, const Camera& camera,
                            const RenderSettings& settings) {
  view_ = MakeFrameView(camera, settings);
  eye_ = view_.eye;
  forward_ = view_.forward;
  cullDistance_ = std::max(settings.fogEnd, 1.0f);
  // In a perspective projection this is the cotangent of half the vertical field of view, so
  // radius * lodScale_ / depth is the share of half the screen's height that a shape takes. At 60
  // degrees it is about 1.73: a radius of 1 at a depth of 100 takes about 0.017.
  lodScale_ = camera.ProjectionMatrix()[1][1];
  detailDistance_ = settings.detailDistance;
  Collect(world, registry, view_.viewProjection, view_.lightViewProjection, view_.shadows,
          settings);
  CollectSprites(world, registry, view_.view, settings);
}

// Draws what Prepare gathered into the given framebuffer, 0 being the window. The passes depend on
// the depth and culling state set between them, so their order matters.
void SceneRenderer::Draw(const RenderSettings& settings, GLuint target, int width, int height,
                         DrawCounters& counters) {
  const FrameView& view = view_;

  // Set in full for each frame, because the UI shares this context and may leave other state
  // behind. The depth mask and scissor also matter to glClear, which obeys both.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  // The light's view is not mirrored and the camera's is (camera.h): cull only in the main pass,
  // where outward faces wind clockwise on screen.
  glDisable(GL_CULL_FACE);
  if (view.shadows) DrawShadowMap(view.lightViewProjection, view.mapSize, counters);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  // The sky dome covers every pixel above its lowest ring that nothing else does; below it, the
  // clear colour, the dome's own there.
  const Vec3 below = SkyColorBelowHorizon(settings, std::sin(glm::radians(kSkyLowestElevation)));
  glClearColor(below.r, below.g, below.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawOpaque(view, settings, counters);
  // Sky last among the opaque: it fills only what nothing else covered.
  glDepthMask(GL_FALSE);
  // The dome is seen from inside, and the sprite quads have no fixed winding, so culling could
  // remove either.
  glDisable(GL_CULL_FACE);
  DrawSky(view, settings, counters);
  DrawSprites(view, settings, counters);
  // With depth writes left off, a later clear would not touch the depth buffer.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Uniform values belong to a program, so each variant in use needs the full set for the frame.
void SceneRenderer::UseLitProgram(int variant, const FrameView& view,
                                  const RenderSettings& settings) {
  const LitUniforms& lit = lit_[static_cast<std::size_t>(variant)];
  glUseProgram(litPrograms_[static_cast<std::size_t>(variant)]);
  glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(view.shadowMatrix));
  SetVec3(lit.sunDirection, view.toSun);
  // Intensity is folded into the colour here; DrawSky passes the plain colour, so it brightens
  // surfaces but not the sky.
  SetVec3(lit.sunColor, settings.sunColor * settings.sunIntensity);
  SetVec3(lit.skyColor, settings.skyZenithColor);
  SetVec3(lit.horizonColor, settings.skyHorizonColor);
  SetVec3(lit.groundColor, settings.groundColor);
  glUniform1f(lit.ambient, settings.ambientIntensity);
  SetVec3(lit.cameraPosition, view.eye);
  SetVec3(lit.cameraForward, view.forward);
  const Vec2 fog = FogTerms(settings);
  glUniform2f(lit.fog, fog.x, fog.y);
  // Texture unit 0 is where DrawOpaque binds the shadow map.
  if (view.shadows) glUniform1i(lit.shadowMap, 0);
  if (lit.roadGrid >= 0) glUniform2f(lit.roadGrid, settings.roadGrid.x, settings.roadGrid.y);
}

// Draws the visible instances with one instanced call per batch. Patterns are visited one after
// another, so a lit program is switched to, and its uniforms set, at most once a frame.
void SceneRenderer::DrawOpaque(const FrameView& view, const RenderSettings& settings,
                               DrawCounters& counters) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, view.shadows ? shadowTexture_ : 0);
  int programInUse = -1;
  // Lets the flush below ignore the shadow map's draws and fire only if patterned surfaces were
  // drawn in this pass.
  const int drawsBefore = counters.drawCalls;
  // Roads and pavements first, then facades, then everything plain: the ground under a road or a
  // pavement, and whatever stands behind a building, fails the depth test instead of being shaded.
  static constexpr int kPatternOrder[kPatternCount] = {2, 3, 1, 0};
  for (int pattern : kPatternOrder) {
    // The patterned surfaces (roads, pavements, facades) are a few draws that cover most of the
    // frame: the rasterizer can start on them now.
    if (pattern == 0 && flushAfterSurfaces_ && counters.drawCalls > drawsBefore) glFlush();
    for (Batch& batch : batches_) {
      if (batch.visible.empty() || batch.pattern != pattern) continue;
      const int variant = (view.shadows ? kPatternCount : 0) + batch.pattern;
      if (programInUse != variant) {
        programInUse = variant;
        UseLitProgram(variant, view, settings);
      }
      // Orders by key alone, smallest first, as DrawOrderKey intends.
      std::sort(batch.visible.begin(), batch.visible.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      // The GPU buffer needs instances back to back, so the sort keys are stripped into a scratch
      // list first.
      sortedScratch_.clear();
      for (const auto& entry : batch.visible)
        sortedScratch_.push_back(entry.second);
      Upload(batch.mainInstances, sortedScratch_);
      glBindVertexArray(batch.mainVao);
      glDrawElementsInstanced(
          GL_TRIANGLES, meshes_[static_cast<std::size_t>(batch.kind)].indexCount, GL_UNSIGNED_SHORT,
          nullptr, static_cast<GLsizei>(batch.visible.size()));
      ++counters.drawCalls;
      counters.instances += static_cast<int>(batch.visible.size());
    }
  }
}

// Relies on Draw for its state: the depth test is on, so the dome shows only where nothing nearer
// was drawn, and depth writes are off.
void SceneRenderer::DrawSky(const FrameView& view, const RenderSettings& settings,
                            DrawCounters& counters) {
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(sky_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  SetVec3(sky_.cameraPosition, view.eye);
  SetVec3(sky_.sunDirection, view.toSun);
  SetVec3(sky_.sunColor, settings.sunColor);
  SetVec3(sky_.skyColor, settings.skyZenithColor);
  SetVec3(sky_.horizonColor, settings.skyHorizonColor);
  SetVec3(sky_.groundColor, settings.groundColor);
  glBindVertexArray(skyVao_);
  glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_SHORT, nullptr);
  ++counters.drawCalls;
}

// Blends the sprites in one draw, in the order they were collected. They are tested against the
// opaque depth but write none, so walls hide them while they never cut holes in one another.
void SceneRenderer::DrawSprites(const FrameView& view, const RenderSettings& settings,
                                DrawCounters& counters) {
  if (sprites_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(spriteProgram_);
  glUniformMatrix4fv(sprite_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  SetVec3(sprite_.cameraPosition, view.eye);
  SetVec3(sprite_.cameraForward, view.forward);
  SetVec3(sprite_.horizonColor, settings.skyHorizonColor);
  const Vec2 fog = FogTerms(settings);
  glUniform2f(sprite_.fog, fog.x, fog.y);
  Upload(spriteVbo_, sprites_);
  glBindVertexArray(spriteVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
  ++counters.drawCalls;
  // PushQuad adds six vertices per sprite.
  counters.sprites += static_cast<int>(sprites_.size() / 6);
  glDisable(GL_BLEND);
}

// Returns the offscreen framebuffer for a reduced resolution, allocating storage again only when
// the size changes, such as after a window resize. Framebuffer 0 is bound afterwards if it did.
GLuint SceneRenderer::ScaledTarget(int width, int height) {
  if (width == scaledWidth_ && height == scaledHeight_ && scaledFbo_ != 0) return scaledFbo_;
  if (scaledFbo_ == 0) {
    glGenFramebuffers(1, &scaledFbo_);
    glGenRenderbuffers(2, scaledBuffers_.data());
  }
  glBindRenderbuffer(GL_RENDERBUFFER, scaledBuffers_[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, scaledBuffers_[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            scaledBuffers_[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            scaledBuffers_[1]);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  scaledWidth_ = width;
  scaledHeight_ = height;
  return scaledFbo_;
}

void SceneRenderer::DrawScaled(const RenderSettings& settings, int width, int height,
                               DrawCounters& counters) {
  const float scale = std::clamp(settings.renderScale, 0.25f, 1.0f);
  // Close enough to full size that the detour and its extra copy would gain nothing.
  if (scale >= 0.999f) {
    Draw(settings, 0, width, height, counters);
    return;
  }
  // At least one pixel a side, because truncation could otherwise give an empty target for a tiny
  // window.
  const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
  Draw(settings, ScaledTarget(w, h), w, h, counters);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied, as linear filtering is not allowed for depth; the window's own depth
  // buffer does not receive the scene's.
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  ++counters.drawCalls;
}

}  // namespace engine
