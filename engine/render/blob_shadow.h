// How a figure's blob shadow looks on what lies below it: a soft dark disc that shrinks and fades
// as the figure rises, and stays readable for as high as heroes fly and swing over the streets.
#pragma once

namespace engine {

struct BlobShadowLook {
  float halfSize = 0.0f;  // metres from the disc's centre to its edge
  float alpha = 0.0f;     // 0: no shadow
};

// Metres above the ground at which a shadow has faded out; the ray down reaches this far.
inline constexpr float kBlobShadowReach = 30.0f;

// `height`: metres from the ground up to the figure's feet; the figure's height and bulk scale
// the disc as they scale the figure.
BlobShadowLook BlobShadowFor(float height, float figureHeight, float bulk);

}  // namespace engine
