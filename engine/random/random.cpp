/*
 * Turns one 64-bit seed into a repeatable stream of numbers. Seed fills the four state words,
 * NextU32 steps them, and the other draws are computed from its output. Each step moves the shared
 * state, so adding or removing a draw shifts all later results. The static Random functions use
 * the current engine's generator.
 */
#include "engine/random/random.h"

#include "engine/engine.h"

namespace engine {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The mix is one-to-one and its two inputs differ, so a and b cannot both be 0; an all-zero state
// would yield 0 forever.
void RandomGenerator::Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
}

static inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t RandomGenerator::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; the order of these updates defines the sequence.
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float RandomGenerator::Value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float RandomGenerator::Range(float min, float max) {
  double u = static_cast<double>(NextU32()) / 4294967295.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int RandomGenerator::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first, since the distance between two ints can overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiply-shift keeps the draw uniform enough for game use without a loop.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  // For Range(0, 3), a draw of 2^31 gives (2^31 * 3) >> 32 = 1, and the largest draw gives 2.
  return static_cast<int>(min + static_cast<int64_t>(r));
}

bool RandomGenerator::Percent(float percent) {
  if (percent <= 0) return false;
  if (percent >= 100) return true;
  return Range(0.0f, 100.0f) < percent;
}

RandomGenerator& Random::generator() { return Engine::Current().random(); }
float Random::value() { return generator().Value(); }
float Random::Range(float min, float max) { return generator().Range(min, max); }
int Random::Range(int min, int maxExclusive) { return generator().Range(min, maxExclusive); }
bool Random::Percent(float percent) { return generator().Percent(percent); }

}  // namespace engine
