// The surface-direction service: which face of an object the alignment ray from the carrying
// object towards the rope's anchor meets (in the hit object's own axes), and a turn of the
// carrier about the vertical axis to match. One instance per scene, reached through Instance().
// No component of the game asks it to classify; the rope hero aligns itself by the surface normal
// instead (RopeHeroManager::SetupPlayerDirection).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/rope_flight/surface_direction.h"

namespace engine {
class World;
}

namespace game {

class DirectionManager : public engine::Component {
 public:
  using HitDirection = game::HitDirection;

  // The single instance, forgotten when it is destroyed.
  static inline engine::Handle<DirectionManager> m_Instance;

  // The instance in `world`: the remembered one, else the first active one, else a new object
  // "DirectionManager" carrying one. Any phase but contact delivery.
  static DirectionManager& Instance(engine::World& world);

  void OnCreate() override;
  void OnDestroy() override;

  // Casts the alignment ray from this object towards RopeHeroManager::targetPos (CastAlignmentRay);
  // on a hit logs "Hit Direction : " and the hit object's name, classifies the face of
  // AlignmentNormal against the hit object's axes (ClassifySurface, logging "Bottom...", "Top...",
  // "Right...", "Left...", "Forward..." or "Back..." for a face) and calls RotateAround with it.
  // A miss does nothing and logs nothing. Needs the physics module.
  void SetupPlayerDirection();
  // Logs "Set to : " and the value's name, then turns this object to FaceYaw(_direction) with
  // zero pitch and roll; None, Top and Bottom leave the rotation alone.
  void RotateAround(HitDirection _direction);
};

}  // namespace game
