// The look of a drawn frame that is not tied to one object: sky, sun, fog and shadows. The render
// system holds one; scenes set it when they load. Colours are linear RGB 0..1.
#pragma once

#include "engine/core/math.h"

namespace engine {

enum class ShadowMode : int {
  Off = 0,
  Blobs = 1,  // a soft dark disc under each figure: cheapest
  Map = 2,    // a sun shadow map around the camera's view: buildings shade the street too
};

struct RenderSettings {
  Vec3 skyZenithColor{0.22f, 0.47f, 0.88f};
  Vec3 skyHorizonColor{0.78f, 0.87f, 0.96f};
  Vec3 groundColor{0.45f, 0.43f, 0.4f};  // the sky's lower half and the bounce light
  // Direction the sunlight travels (from the sun towards the ground); need not be unit length.
  // Low and from one side, so each face of a building takes its own shade.
  Vec3 sunDirection{0.55f, -0.7f, 0.42f};
  Vec3 sunColor{1.0f, 0.93f, 0.8f};
  float sunIntensity = 1.05f;
  float ambientIntensity = 0.55f;
  // Fog fades to the horizon colour: none before fogStart metres, all by fogEnd.
  float fogStart = 60.0f;
  float fogEnd = 300.0f;
  // Shapes smaller than a person are left out from about this depth (metres; the smallest from
  // half of it): they would be a few pixels each.
  float detailDistance = 70.0f;
  int clouds = 9;  // drawn on the sky, behind everything
  // Roads cross every roadGrid.x metres, one at roadGrid.y (on both axes): road surfaces are
  // plain in the junctions and have zebra crossings before them. x = 0: no junctions.
  Vec2 roadGrid{0.0f, 0.0f};
  // Blobs by default: on software GL the shadow map costs about a third of the frame rate.
  ShadowMode shadows = ShadowMode::Blobs;
  float shadowDistance = 70.0f;  // metres across the shadowed area in front of the camera
  int shadowMapSize = 1024;      // texels a side
  // The 3D scene is drawn at this fraction of the window's resolution (0.25..1) and scaled up;
  // the UI always draws at full resolution. Below 1 on slow (software) GL to keep the frame rate.
  float renderScale = 1.0f;
};

}  // namespace engine
