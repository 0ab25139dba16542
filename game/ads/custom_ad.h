// A placeholder ad slot: when enabled, it waits one second (game time) while the ads component
// exists and then ends; it shows nothing. Disabling it stops the wait.
#pragma once

#include "engine/core/component.h"

namespace game {

class CustomAd : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine WaitWhileAds();
  engine::RoutineId wait_ = 0;
};

}  // namespace game
