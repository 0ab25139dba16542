// Where sound is heard from: the AudioSystem places the listener at this component's object
// (position and axes) every frame. With several enabled listeners the one enabled last hears;
// with none, the listener stays at the origin facing +Z.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
