// Seeded random source. The same seed gives the same sequence on every run, so headless runs are
// repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed) { engine_.seed(seed); }

  // Uniform in [0, 1).
  float Value() { return static_cast<float>(engine_() >> 40) / static_cast<float>(1u << 24); }
  // Uniform in [min, max] (floats).
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
  }
  bool Chance(float probability) { return Value() < probability; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
