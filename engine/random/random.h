// Seeded random numbers (xoshiro128**), the same sequence on every platform
// for the same seed, so a seeded run repeats frame for frame.
#pragma once

#include <cstdint>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // [0, 1], both ends included.
  float Value();
  // [min, max], both ends included.
  float Range(float min, float max);
  // [min, max): max excluded; returns min when max <= min.
  int Range(int min, int maxExclusive);
  // True with the given chance in percent (0 never, 100 always).
  bool Percent(float percent);

 private:
  uint32_t s_[4];
};

// The running engine's generator.
class Random {
 public:
  static float value();
  static float Range(float min, float max);
  static int Range(int min, int maxExclusive);
  static bool Percent(float percent);
  static RandomGenerator& generator();
};

}  // namespace engine
