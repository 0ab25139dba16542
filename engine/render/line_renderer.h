// A polyline in world space drawn as a camera-facing ribbon of constant width: the rope of the
// rope-swinging hero, aiming guides. Points are world positions (not relative to the object), set
// by game code at any phase; the line is drawn as it is at the end of the frame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;  // world space, metres; fewer than two draw nothing
  float width = 0.05f;       // metres
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

  int PositionCount() const { return static_cast<int>(points.size()); }
  // Resizes the point list; new points are at the world origin.
  void SetPositionCount(int count);
  // An index out of range is a programmer error.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
