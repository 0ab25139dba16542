// Shader sources, embedded so a build needs no asset path. Written in the common subset of GLSL
// 3.30 core and GLSL ES 3.00; the version line is prefixed at compile time (gl_program.cpp).

#include "engine/render/gl_program_impl.h"

namespace engine::gl {

// Instanced shapes. Per instance: the world matrix of the unit primitive, a colour, and params
// (x unused, yzw = the primitive's size in metres, which also undoes the scale in normals).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
layout(location = 8) in vec3 aVertexColor;  // the mesh's own shading: baked occlusion, paint
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;  // unit
// A software rasterizer pays per pixel for every value it carries across a face, flat ones
// included, so each program carries only what its pixels use. The sun is a direction, so the light
// is worked out per vertex and interpolated: exact on flat faces, smooth on rounded ones. Fog goes by depth along the view, which is affine in
// the world position and so exact when interpolated. The patterns' coordinates are affine in the
// box's own position too, so they are worked out here and only interpolated.
out float vDepth;
#if SHADOW_MAP
out vec3 vShadow;
out vec3 vAmbient;
out vec3 vSunLight;
#endif
#if PATTERN == 0 && !SHADOW_MAP
out vec3 vLit;  // colour times light
#elif PATTERN == 0
out vec3 vColor;
#else
flat out vec3 vColor;
#endif
#if !SHADOW_MAP && PATTERN != 0
flat out vec3 vLight;
#endif
#if PATTERN == 1
out vec2 vCell;      // window cells across and up the face
flat out vec4 vFace; // roof (2) or window style, top window row, the face's lighting seed
#elif PATTERN == 2
// Metres across (from the middle); along the road in dashes (6 m each); along the road in crossing
// spacings, from the middle between two crossings (0.5 at a crossing's centre line).
out vec3 vRoad;
flat out vec2 vLane; // top (1) or side, half the road's width
#elif PATTERN == 3
out vec2 vSlab;      // paving slabs
flat out float vTop;
#endif
#if PATTERN == 2
uniform vec2 uRoadGrid;  // spacing of the crossing roads and where one runs (metres); 0: none
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 size = max(abs(aParams.yzw), vec3(1e-4));
  vec3 n = normalize(mat3(model) * (aNormal / (size * size)));
  vec3 local = aPosition * size;
  vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
  vec3 sunLight = uSunColor * max(dot(n, uSunDirection), 0.0);
#if SHADOW_MAP
  vShadow = (uShadowMatrix * world).xyz;
  vAmbient = ambient;
  vSunLight = sunLight;
#endif
  vec3 albedo = aColor.rgb * aVertexColor;
#if PATTERN == 0 && !SHADOW_MAP
  vLit = albedo * (ambient + sunLight);
#else
  vColor = albedo;
#endif
#if !SHADOW_MAP && PATTERN != 0
  vLight = ambient + sunLight;
#endif
#if PATTERN == 1
  float across = abs(aNormal.x) > 0.5 ? local.z + size.z * 0.5 : local.x + size.x * 0.5;
  vCell = vec2(across, local.y + size.y * 0.5) / vec2(3.0, 3.3);
  vec2 seed = floor(n.xz * 7.0) + floor(aModel3.xz * 0.05) * 13.0;
  // x: 2 on a roof, else the building's window style (0..1, the same on all its faces).
  vec2 building = floor(aModel3.xz * 0.05) * 13.0;
  vec3 q = fract(vec3(building.xyx) * 0.1031 + 0.37);
  q += dot(q, q.yzx + 33.33);
  vFace = vec4(abs(aNormal.y) > 0.5 ? 2.0 : fract((q.x + q.y) * q.z), (size.y - 1.0) / 3.3, seed);
#elif PATTERN == 2
  bool alongZ = size.z >= size.x;
  vec2 road = alongZ ? vec2(local.x, world.z) : vec2(local.z, world.x);
  float spacing = max(uRoadGrid.x, 1e-3);
  vRoad = vec3(road.x, road.y / 6.0, (road.y - uRoadGrid.y) / spacing + 0.5);
  vLane = vec2(aNormal.y > 0.5 ? 1.0 : 0.0, (alongZ ? size.x : size.z) * 0.5);
#elif PATTERN == 3
  vSlab = (local.xz + size.xz * 0.5) / 1.5;
  vTop = aNormal.y > 0.5 ? 1.0 : 0.0;
#endif
  gl_Position = uViewProjection * world;
}
)";

// The in variables mirror kLitVertex's outs, so both stages must be built with the same PATTERN
// and SHADOW_MAP defines or the program does not link. On a road 8 m wide (half width 4) the zebra
// lies 4.8 to 7.6 m from the crossing road's centre line, the dashed lines start at 7.9 m, and the
// edge line runs 3.55 to 3.75 m from the middle. Shadow() subtracts a small depth bias against
// self-shadowing and fades to fully lit over the outer twelfth of the map, so its border does not
// show. Fog is eased: a raw 0.25 blends in about 0.16 of the horizon.
const char* const kLitFragment = R"(
in float vDepth;
#if SHADOW_MAP
in vec3 vShadow;
in vec3 vAmbient;
in vec3 vSunLight;
#endif
#if PATTERN == 0 && !SHADOW_MAP
in vec3 vLit;
#elif PATTERN == 0
in vec3 vColor;
#else
flat in vec3 vColor;
#endif
#if !SHADOW_MAP && PATTERN != 0
flat in vec3 vLight;
#endif
#if PATTERN == 1
in vec2 vCell;
flat in vec4 vFace;
#elif PATTERN == 2
in vec3 vRoad;
flat in vec2 vLane;
#elif PATTERN == 3
in vec2 vSlab;
flat in float vTop;
#endif
uniform vec2 uFog;  // fog = clamp(depth * uFog.x + uFog.y, 0, 1): none before its start, all by its end
uniform vec3 uHorizonColor;
#if PATTERN == 2
uniform vec2 uRoadGrid;
#endif
#if SHADOW_MAP
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;

#if PATTERN == 1
float Hash(vec2 p) {  // arithmetic only: cheaper than sin() on a software rasterizer
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

// Building facades: a shop floor of wide glass and doors at street level, then rows of windows
// whose shape each building picks (square, wide bands or tall), sills and floor lines.
vec3 Windows(vec3 base) {
  if (vFace.x > 1.5) return base * 0.8;  // flat roof
  vec2 id = floor(vCell);
  vec2 f = vCell - id;
  float kind = vFace.x;
  if (id.y < 1.0) {
    float door = step(Hash(vec2(id.x, 7.0) + vFace.zw), 0.3);
    float pane = step(0.06, f.x) * step(f.x, 0.94) * step(0.1, f.y) * step(f.y, 0.78);
    float doorway = step(0.32, f.x) * step(f.x, 0.68) * step(f.y, 0.72);
    vec3 shop = mix(vec3(0.3, 0.42, 0.5), vec3(0.95, 0.85, 0.6), 0.35 * Hash(id + vFace.zw));
    vec3 color = mix(base * 0.72, shop, pane * (1.0 - door));
    return mix(color, vec3(0.32, 0.2, 0.12), doorway * door);
  }
  vec4 box = kind < 0.34 ? vec4(0.18, 0.82, 0.28, 0.86)
                         : (kind < 0.67 ? vec4(0.06, 0.94, 0.34, 0.8) : vec4(0.3, 0.7, 0.14, 0.9));
  float window = step(box.x, f.x) * step(f.x, box.y) * step(box.z, f.y) * step(f.y, box.w);
  window *= step(vCell.y, vFace.y);
  float sill = step(box.x - 0.04, f.x) * step(f.x, box.y + 0.04) * step(box.z - 0.07, f.y) *
               step(f.y, box.z) * step(vCell.y, vFace.y);
  float lit = Hash(id + vFace.zw);
  vec3 glass = mix(vec3(0.2, 0.3, 0.42), vec3(0.68, 0.8, 0.9), lit * lit);
  float band = step(0.95, f.y) * 0.1;
  vec3 wall = mix(base * (1.0 - band), min(base * 1.25 + 0.08, vec3(1.0)), sill);
  return mix(wall, glass, window);
}
#elif PATTERN == 2
// Asphalt with edge lines and a dashed centre line (and lane lines on wide roads), plain in the
// junctions, with a zebra crossing before each one. Every coordinate comes interpolated in the unit
// it is used in, and the paint is one blend with no branches per pixel: a software rasterizer shades
// many pixels at once and pays for every branch any of them takes.
vec3 Road(vec3 base) {
  if (vLane.x < 0.5) return base * 0.9;  // the kerb side: the same for a whole face
  float halfWidth = vLane.y;
  float a = abs(vRoad.x);
  // Metres from the centre line of the nearest crossing road.
  float junction = uRoadGrid.x > 0.0 ? abs(fract(vRoad.z) - 0.5) * uRoadGrid.x : 1e4;
  float zebra = step(halfWidth + 0.8, junction) * step(junction, halfWidth + 3.6) *
                step(0.5, fract(vRoad.x * (1.0 / 1.1))) * step(a, halfWidth - 0.4);
  float lines = step(halfWidth + 3.9, junction);
  float edge = step(halfWidth - 0.45, a) * step(a, halfWidth - 0.25) * step(halfWidth, junction);
  float dash = step(fract(vRoad.y), 0.5);
  float centre = step(a, 0.08) * dash * lines;
  float lanes = halfWidth > 5.0 ? step(abs(a - halfWidth * 0.5), 0.07) * dash * lines : 0.0;
  vec3 paint = centre > 0.5 ? vec3(0.95, 0.8, 0.25) : vec3(0.92, 0.9, 0.8);
  return mix(base, paint, max(max(max(edge, centre), lanes), zebra));
}
#elif PATTERN == 3
vec3 Sidewalk(vec3 base) {
  if (vTop < 0.5) return base * 0.85;
  vec2 f = fract(vSlab);
  float joint = 1.0 - step(0.04, f.x) * step(0.04, f.y);
  return base * (1.0 - 0.18 * joint);
}
#endif

#if SHADOW_MAP
float Shadow() {
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
  vec2 edge = min(p.xy, 1.0 - p.xy);
  return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));  // soft edge of the area
}
#endif

// PATTERN and SHADOW_MAP are defined per program, so no pixel pays for another's work.
void main() {
#if PATTERN == 0 && !SHADOW_MAP
  vec3 color = vLit;
#else
  vec3 base = vColor;
#if PATTERN == 1
  base = Windows(base);
#elif PATTERN == 2
  base = Road(base);
#elif PATTERN == 3
  base = Sidewalk(base);
#endif
#if SHADOW_MAP
  vec3 color = base * (vAmbient + vSunLight * Shadow());
#else
  vec3 color = base * vLight;
#endif
#endif
  float fog = clamp(vDepth * uFog.x + uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(color, uHorizonColor, fog * fog * (3.0 - 2.0 * fog)), 1.0);
}
)";

// Depth-only pass from the light. Position and matrix columns sit at the same attribute locations
// as in kLitVertex (0 and 2 to 5), so both programs can read one vertex layout; a location changed
// in one must change in the other. This pass yields clip coordinates in -1..1, while Shadow() in
// kLitFragment looks up 0..1 and never divides by w. The lit pass's uShadowMatrix therefore has to
// include the halving and shift (clip x -0.5 is map x 0.25), and the light's projection has to be
// orthographic.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Depth is written by the fixed pipeline, so there is no colour to output. The empty stage still
// has to exist: OpenGL ES links no program without a fragment shader, and BuildProgram compiles
// both stages.
const char* const kShadowFragment = R"(
void main() {}
)";

// The sky: a dome around the eye drawn at the far plane (depth 1, behind everything), coloured
// per vertex so each pixel costs one interpolation. The sun's disc is a sprite.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  float up = aDirection.y;
  vec3 color = up >= 0.0 ? mix(uHorizonColor, uSkyColor, sqrt(up))
                         : mix(uHorizonColor, uGroundColor, clamp(-up * 6.0, 0.0, 1.0));
  float sun = max(dot(aDirection, uSunDirection), 0.0);
  color += uSunColor * (sun * sun * sun * sun * 0.16);
  vColor = color;
  gl_Position = (uViewProjection * vec4(uCameraPosition + aDirection * 10.0, 1.0)).xyww;
}
)";

// The colour arrives finished from the vertices, sun glow included: 0.16 of the sun's colour
// straight towards it, and 0.04 at 45 degrees, as the cosine is taken to the fourth power. The
// vertex stage's xyww makes the depth exactly 1 after the divide, so a GL_LESS depth test against
// a buffer cleared to 1 would reject the whole sky; equal depth must pass.
const char* const kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Lines and particles: world-space vertices with a colour, a shape and its uv.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;  // unit
out float vDepth;  // fog by depth along the view, as the shapes have it
out vec2 vUv;
out vec4 vColor;
out float vShape;
void main() {
  vDepth = dot(aPosition - uCameraPosition, uCameraForward);
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  // Clouds, the sun: on the sky, behind all.
  if (aShape > 4.5 && aShape < 6.5) gl_Position.z = gl_Position.w;
}
)";

const char* const kSpriteFragment = R"(
in float vDepth;
in vec2 vUv;
in vec4 vColor;
in float vShape;
uniform vec3 uHorizonColor;
uniform vec2 uFog;  // as the shapes have it
out vec4 fragColor;
void main() {
  int shape = int(vShape + 0.5);
  float alpha = vColor.a;
  vec2 c = vUv * 2.0 - 1.0;
  float r = length(c);
  if (shape == 0) {
    alpha *= 1.0 - smoothstep(0.55, 1.0, r);  // soft dot
  } else if (shape == 1) {
    alpha *= smoothstep(0.72, 0.86, r) * (1.0 - smoothstep(0.9, 1.0, r));  // ring
  } else if (shape == 2) {
    float wobble = 0.18 * sin(vUv.x * 23.0) * sin(vUv.x * 7.0 + 1.3);
    float width = 0.16 * (1.0 - vUv.x) + 0.03;
    alpha *= 1.0 - smoothstep(width * 0.6, width, abs(c.y - wobble));  // crack line
  } else if (shape == 4) {
    alpha *= 1.0 - smoothstep(0.3, 1.0, r);  // blob shadow
  } else if (shape == 7) {
    // A spark: a streak, white-hot at the core when its colour is bright (a chip of stone stays
    // its colour), its colour towards the rim.
    alpha *= 1.0 - smoothstep(0.45, 1.0, r);
    if (alpha < 0.01) discard;
    float heat = smoothstep(1.3, 2.2, vColor.r + vColor.g + vColor.b);
    float core = heat * (1.0 - smoothstep(0.1, 0.7, r));
    fragColor = vec4(mix(vColor.rgb, vec3(1.0, 0.98, 0.9), core), alpha);
    return;
  } else if (shape >= 5) {
    // A cloud puff lit from above, or the sun's disc with its glow: neither is fogged.
    alpha *= shape == 5 ? 1.0 - smoothstep(0.6, 1.0, r) : (1.0 - smoothstep(0.3, 0.36, r)) +
                                                            0.35 * (1.0 - smoothstep(0.36, 1.0, r));
    if (alpha < 0.01) discard;
    fragColor = vec4(vColor.rgb * (shape == 5 ? 0.84 + 0.16 * vUv.y : 1.0), min(alpha, 1.0));
    return;
  }
  if (alpha < 0.01) discard;
  vec3 color = vColor.rgb;
  if (shape == 3) {
    // A strand (rope, beam): round across its width, lit from one side with a highlight.
    float across = c.x;
    float round = sqrt(max(1.0 - across * across, 0.0));
    color *= 0.45 + 0.55 * round + 0.35 * smoothstep(0.55, 0.95, round) * step(across, 0.0);
  }
  float fog = clamp(vDepth * uFog.x + uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(color, uHorizonColor, fog), alpha);
}
)";

}  // namespace engine::gl
