// A sound ready to play: mono 16-bit samples at kSampleRate, synthesised from a recipe (see
// sound_recipe.h). Clips never change once made; sources and the device share them read-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  static constexpr int kSampleRate = 22050;

  std::string name;
  bool music = false;  // made from a music recipe (run reports list music apart from sounds)
  std::vector<int16_t> samples;

  // Seconds of sound at normal pitch.
  float LengthSeconds() const {
    return static_cast<float>(samples.size()) / static_cast<float>(kSampleRate);
  }
};

}  // namespace engine
