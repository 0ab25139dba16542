// Contact component on a hero's foot collider that only logs its contacts with buildings.
#pragma once

#include "engine/core/component.h"

namespace game {

class FootManager : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerPersist(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  void OnCollisionBegin(const engine::Collision& collision) override;
  void OnCollisionPersist(const engine::Collision& collision) override;
  void OnCollisionEnd(const engine::Collision& collision) override;
};

}  // namespace game
