// AnimationCurve (cubic Hermite keys, clamped outside the first and last key)
// and Gradient (colour and alpha keys, linear in between).
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Cubic Hermite between keys; the first or last value outside them.
  float Evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  size_t length() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  bool operator==(const AnimationCurve&) const = default;

  static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve Constant(float t0 = 0, float t1 = 1, float v = 1);
  // "linear", "easeInOut", "constant", "zero", "one"; false when unknown.
  static bool Preset(std::string_view name, AnimationCurve& out);

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

struct GradientColorKey {
  Color color;
  float time = 0;
  bool operator==(const GradientColorKey&) const = default;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  Color Evaluate(float t) const;
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
};

}  // namespace engine
