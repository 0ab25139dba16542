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
  Vec3 skyZenithColor{0.28f, 0.5f, 0.86f};
  Vec3 skyHorizonColor{0.75f, 0.85f, 0.95f};
  Vec3 groundColor{0.42f, 0.42f, 0.4f};  // the sky's lower half and the bounce light
  // Direction the sunlight travels (from the sun towards the ground); need not be unit length.
  Vec3 sunDirection{0.35f, -1.0f, 0.5f};
  Vec3 sunColor{1.0f, 0.95f, 0.85f};
  float sunIntensity = 1.0f;
  float ambientIntensity = 0.6f;
  // Fog fades to the horizon colour: none before fogStart metres, all by fogEnd.
  float fogStart = 60.0f;
  float fogEnd = 260.0f;
  // Blobs by default: on software GL the shadow map costs about a third of the frame rate.
  ShadowMode shadows = ShadowMode::Blobs;
  float shadowDistance = 70.0f;  // metres across the shadowed area in front of the camera
  int shadowMapSize = 1024;      // texels a side
  // The 3D scene is drawn at this fraction of the window's resolution (0.25..1) and scaled up;
  // the UI always draws at full resolution. Below 1 on slow (software) GL to keep the frame rate.
  float renderScale = 1.0f;
};

}  // namespace engine
