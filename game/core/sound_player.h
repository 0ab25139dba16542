// What the hero forms need of the scene's sound list: an effect played by name
// (SoundNameManager). The sound component (AudioManager) implements it; scenes without one play
// nothing.
#pragma once

#include <string_view>

namespace game {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  // Starts the effect named `_name` from its beginning, unless the effects switch is off. An
  // unknown name writes a warning.
  virtual void Play(std::string_view _name) = 0;
  // Stops it (a loop such as the robot's thrusters), whatever the switches say.
  virtual void Stop(std::string_view _name) = 0;
};

}  // namespace game
