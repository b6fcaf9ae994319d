/*
 * Computes eased progress for a tween. EvaluateEase clamps t, then picks a formula by ease,
 * calling the helpers for the power, bounce, elastic and flash families. Out forms are In forms
 * turned around, 1 - In(1 - t), and InOut forms join two half-size halves at 0.5. Nothing is
 * stored between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/math.h"

namespace engine {

namespace {

constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// The In, Out and InOut forms of a power ease.
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) * 0.5f; }

float OutBounce(float t) {
  // Four parabolic arcs, each lower than the last, touching 1 at their ends.
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  // n equals d * d, so this arc reaches exactly 1 at t = 1/d. The next is centred on 1.5/d with
  // its floor at 0.75, and half a 1/d to either side adds the missing 0.25.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic: a sine wave under an exponential envelope. `s` shifts the wave so
// that it passes through the ends.
struct ElasticShape {
  float a, p, s;
  explicit ElasticShape(const EaseParams& params) {
    p = params.period > 0 ? params.period : 0.3f;
    // asin(1 / a) is defined only for a of at least 1, so smaller amplitudes count as 1, where the
    // shift is a quarter period.
    if (params.amplitude < 1) {
      a = 1;
      s = p / 4;
    } else {
      a = params.amplitude;
      s = p / kTwoPi * std::asin(1 / a);
    }
  }
  // The In form on [0, 1].
  float In(float t) const { return -(a * std::exp2(10 * (t - 1)) * std::sin((t - 1 - s) * kTwoPi / p)); }
};

float Flash(Ease ease, float t, int flashes) {
  const int n = flashes < 1 ? 1 : flashes;
  float x = t * static_cast<float>(n);
  int k = static_cast<int>(std::floor(x));
  // At t = 1, x equals n and would open a ramp past the last one. Staying on the last ramp gives f
  // = 1: with two flashes k is 1, and the result is 1 - 1 = 0.
  if (k >= n) k = n - 1;
  const float f = x - static_cast<float>(k);
  float g = f;
  switch (ease) {
    case Ease::InFlash:
      g = f * f;
      break;
    case Ease::OutFlash:
      g = 1 - (1 - f) * (1 - f);
      break;
    case Ease::InOutFlash:
      g = InOutPow(f, 2);
      break;
    default:
      break;
  }
  return (k % 2 == 0) ? g : 1 - g;
}

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
  // The circular eases need this range to keep their square roots real, and the exact tests for 0
  // and 1 below rely on it too.
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) * 0.5f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::Default:
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // The exponential never reaches 0 (2^-10 is about 0.001 at the start), so the end is
      // returned exactly.
      return t == 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::exp2(20 * t - 10) * 0.5f : (2 - std::exp2(-20 * t + 10)) * 0.5f;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) * 0.5f : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) * 0.5f;
    case Ease::InBack: {
      const float c = params.overshoot;
      // Negative until t = c / (c + 1), about 0.63 with the default overshoot, then rises to 1.
      return (c + 1) * t * t * t - c * t * t;
    }
    case Ease::OutBack: {
      const float c = params.overshoot;
      const float u = t - 1;
      return 1 + (c + 1) * u * u * u + c * u * u;
    }
    case Ease::InOutBack: {
      // The usual in-out overshoot is a little larger than the one-sided one.
      const float c = params.overshoot * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((c + 1) * u - c) * 0.5f;
      }
      const float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) * 0.5f;
    }
    case Ease::InElastic:
      // The envelope is still about 0.001 at t = 0, so the ends bypass the wave.
      if (t == 0 || t == 1) return t;
      return ElasticShape(params).In(t);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return 1 - ElasticShape(params).In(1 - t);
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      const ElasticShape e(params);
      // The first half is the In form at double speed and half height; the second is its mirror
      // image, so t = 0.75 gives 1 - In(0.5) / 2.
      return t < 0.5f ? e.In(2 * t) * 0.5f : 1 - e.In(2 - 2 * t) * 0.5f;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : (1 + OutBounce(2 * t - 1)) * 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return Flash(ease, t, params.flashes);
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

}  // namespace engine
