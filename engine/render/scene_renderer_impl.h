// The 3D pass of a frame (module-internal, GL): a sun shadow map, the instanced shapes and figures,
// the sky, then lines and particles. Collecting what to draw is plain CPU work over the render
// registry; each shape kind is one instanced draw call (two with shadows).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/burst_effect.h"
#include "engine/render/gl_program_impl.h"
#include "engine/render/render_settings.h"
#include "engine/render/shape_renderer.h"

namespace engine {

class Camera;
class FigureModelLibrary;
struct MeshData;
class World;
struct RenderRegistry;

struct DrawCounters {
  int drawCalls = 0;
  int instances = 0;  // shape and figure boxes drawn in the main pass
  int sprites = 0;    // particle and line quads
};

class SceneRenderer {
 public:
  // Needs the context current. False with `error` set when a shader fails.
  bool Init(bool gles, std::string& error);
  void Shutdown();

  // A frame in two steps. Prepare gathers what the camera sees, on the CPU only, so it may run
  // while the rasterizer still fills the frame before; DrawScaled then draws it into the window's
  // framebuffer of width x height pixels, through a smaller offscreen target scaled up at the end
  // when settings.renderScale is below 1.
  void Prepare(World& world, RenderRegistry& registry, const Camera& camera,
               const RenderSettings& settings);
  void DrawScaled(const RenderSettings& settings, int width, int height, DrawCounters& counters);
  // A software rasterizer starts on a frame only when it is flushed, and is idle until then. With
  // this set, the ground and the buildings go to it as soon as they are issued, and it fills them
  // while this thread issues everything else.
  void SetFlushAfterSurfaces(bool flush) { flushAfterSurfaces_ = flush; }

 private:
  struct Instance {
    float model[16];
    float color[4];
    float params[4];
  };
  struct SpriteVertex {
    float position[3];
    float uv[2];
    float color[4];
    float shape;
  };
  struct Mesh {
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
  };
  // The instances of one shape kind with one surface pattern: one draw call a pass.
  struct Batch {
    int kind = 0;
    int pattern = 0;
    GLuint mainVao = 0;
    GLuint mainInstances = 0;
    GLuint shadowVao = 0;
    GLuint shadowInstances = 0;
    // Visible instances with their squared distance to the eye: drawn nearest first, so the
    // depth test rejects hidden pixels before shading them.
    std::vector<std::pair<float, Instance>> visible;
    std::vector<Instance> casters;
  };
  struct LitUniforms {
    GLint viewProjection, shadowMatrix, sunDirection, sunColor, skyColor, horizonColor, groundColor,
        ambient, cameraPosition, cameraForward, fog, shadowMap, roadGrid;
  };

  struct SkyUniforms {
    GLint viewProjection, cameraPosition, sunDirection, sunColor, skyColor, horizonColor,
        groundColor;
  };
  struct SpriteUniforms {
    GLint viewProjection, cameraPosition, cameraForward, horizonColor, fog;
  };
  // What one frame is seen and lit from: the camera, and the sun's shadow square in front of it.
  struct FrameView {
    Mat4 view{1.0f}, viewProjection{1.0f}, lightViewProjection{1.0f}, shadowMatrix{1.0f};
    Vec3 eye{0.0f}, forward{0.0f, 0.0f, -1.0f}, toSun{0.0f, 1.0f, 0.0f};
    bool shadows = false;
    int mapSize = 1024;
  };

  static FrameView MakeFrameView(const Camera& camera, const RenderSettings& settings);
  // The drawing steps of a prepared frame, in order: shadow map, opaque shapes, sky, sprites.
  void Draw(const RenderSettings& settings, GLuint target, int width, int height,
            DrawCounters& counters);
  GLuint ScaledTarget(int width, int height);
  void Collect(World& world, RenderRegistry& registry, const Mat4& viewProjection,
               const Mat4& lightViewProjection, bool shadows, const RenderSettings& settings);
  // `mesh` is a shape kind's number (drawn small: its far mesh), or modelMeshBase_ + a model
  // mesh's (figure_model.h).
  void AddInstance(int mesh, ShapePattern pattern, const Mat4& model, const Vec3& scale,
                   const Vec4& color, bool castShadows, bool shadows);
  // Uploads a unit mesh with its batches, as the next mesh number (scene_meshes.cpp).
  void AddMesh(const MeshData& data);
  // Uploads the library's models loaded since the last call.
  void AddModelMeshes(const FigureModelLibrary& models);
  void CollectSprites(World& world, RenderRegistry& registry, const Mat4& view,
                      const RenderSettings& settings);
  void AppendClouds(const Vec3& eye, const Vec3& right, const Vec3& up,
                    const RenderSettings& settings);
  void PushQuad(const Vec3& centre, const Vec3& u, const Vec3& v, const Vec4& color, float shape);
  void UseLitProgram(int variant, const FrameView& view, const RenderSettings& settings);
  void DrawOpaque(const FrameView& view, const RenderSettings& settings, DrawCounters& counters);
  void DrawSky(const FrameView& view, const RenderSettings& settings, DrawCounters& counters);
  void DrawSprites(const FrameView& view, const RenderSettings& settings, DrawCounters& counters);
  void DrawShadowMap(const Mat4& lightViewProjection, int size, DrawCounters& counters);
  void EnsureShadowTarget(int size);

  bool gles_ = false;
  bool flushAfterSurfaces_ = false;
  static constexpr int kPatternCount = 4;
  // The shape kinds, then the library's models: kind-major, kPatternCount batches each.
  // Meshes: the shape kinds (by kind number), the far meshes of some, then the model library's.
  std::vector<Mesh> meshes_;
  FrameView view_;                                // the prepared frame's
  std::array<int, kShapeKindCount> farMeshes_{};  // a kind's far mesh (itself when none)
  int modelMeshBase_ = kShapeKindCount;           // a model mesh's number in meshes_ starts here
  float lodScale_ = 1.0f;  // the projection's vertical scale: a radius over a depth times this is
                           // a fraction of half the view's height
  std::vector<Batch> batches_;
  // One program per pattern, without and with the shadow map: index shadowMap * kPatternCount +
  // pattern, so no pixel pays for a lookup it does not use.
  std::array<GLuint, 2 * kPatternCount> litPrograms_{};
  std::array<LitUniforms, 2 * kPatternCount> lit_{};
  float cullDistance_ = 0.0f;    // instances wholly deeper than this (full fog) are not drawn
  float detailDistance_ = 1e9f;  // small instances beyond about this are not drawn
  static constexpr float kDetailRadius = 1.2f;  // metres: what counts as small
  // Degrees: the sky dome's lowest ring. The ground reaches the far clip plane this far below the
  // horizon for an eye up to about 80 m.
  static constexpr float kSkyLowestElevation = -5.0f;
  // A shape whose bounding radius is under this fraction of half the view's height (about 12
  // pixels of a 720-pixel view) is drawn with its kind's far mesh.
  static constexpr float kFarMeshScreenFraction = 1.0f / 30.0f;
  Vec3 forward_{0.0f, 0.0f, -1.0f};  // the camera's, unit
  GLuint shadowProgram_ = 0;
  GLint shadowViewProjection_ = -1;
  GLuint skyProgram_ = 0;
  SkyUniforms sky_{};
  SpriteUniforms sprite_{};
  GLuint skyVao_ = 0;
  GLuint skyVbo_ = 0;
  GLuint skyIbo_ = 0;
  GLsizei skyIndexCount_ = 0;
  GLuint spriteProgram_ = 0;
  GLuint spriteVao_ = 0;
  GLuint spriteVbo_ = 0;
  GLuint shadowFbo_ = 0;
  GLuint shadowTexture_ = 0;
  int shadowSize_ = 0;
  GLuint scaledFbo_ = 0;
  std::array<GLuint, 2> scaledBuffers_{};  // colour, depth
  int scaledWidth_ = 0;
  int scaledHeight_ = 0;
  std::vector<SpriteVertex> sprites_;
  std::vector<Instance> sortedScratch_;
  Vec3 eye_{0.0f};
  std::vector<BurstSprite> burstScratch_;
  // Frustum of the camera for culling: planes as (normal, distance), inside where dot >= -d.
  std::array<Vec4, 6> frustum_{};
  std::array<Vec4, 6> lightFrustum_{};
};

}  // namespace engine
