// A perspective camera on its object: it looks along the object's forward (+Z) with the object's up
// as up. Cameras work without a window: the viewport size defaults to 1280x720 and the render
// system sets the real one every drawn frame, so viewport rays are the same headless and drawn.
//
// Viewport points are (x, y) from 0 to 1, measured from the bottom-left corner of the viewport,
// with z the distance in metres in front of the camera (along its forward), where one is needed.
// Screen points are pixels with the origin at the top-left corner, as the pointer reports them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace engine {

class World;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // On a screen narrower than tall the view widens its vertical angle so that the horizontal one
  // is at least this (degrees); 0: the vertical angle always holds.
  float minHorizontalFieldOfView = 0.0f;
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 1000.0f;  // metres
  // Draw order: of the enabled cameras on active objects, the one with the highest depth fills
  // the screen (a cut-scene camera over the player's).
  float depth = 0.0f;

  // Viewport size in pixels, which gives the aspect ratio. Any phase; the render system calls it
  // before it draws.
  void SetViewportSize(int width, int height);
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  float Aspect() const;
  // The vertical angle in use (degrees): fieldOfView, widened on narrow screens (see above).
  float VerticalFieldOfView() const;

  // World to camera space (looking down -Z, the GL convention, with the camera's right on +X) and
  // camera space to clip space (depth -1..1). They follow the object's current world placement.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // The ray from the near plane through a viewport point (its z is ignored); the direction is unit
  // length.
  Ray ViewportPointToRay(const Vec3& viewportPoint) const;
  // As above for a screen pixel (origin top-left, the pointer's convention).
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  // A world point to (x, y) in the viewport and z = its distance in front of the camera along the
  // camera's forward; z < 0 means behind the camera (x and y are then mirrored, as a projection
  // is).
  Vec3 WorldToViewportPoint(const Vec3& worldPoint) const;
  // The inverse: the world point at viewport (x, y), z metres in front of the camera.
  Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
  // A world point to screen pixels (origin top-left) with z as in WorldToViewportPoint.
  Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;

  // The camera the game sees through: the first enabled camera on an active object tagged
  // "MainCamera", else the first enabled camera at all; null when there is none.
  static Camera* Main(const World& world);
  // The camera the screen shows: the highest depth among the enabled cameras on active objects;
  // among equals, the one Main would pick. Null when there is none.
  static Camera* Drawn(const World& world);

  void Fields(FieldVisitor& fields) override;
  // Join and leave the render system's camera list, when the world has one.
  void OnEnable() override;
  void OnDisable() override;

 private:
  int pixelWidth_ = 1280;
  int pixelHeight_ = 720;
};

}  // namespace engine
