/*
 * Both types sort their keys on construction, and evaluation relies on that order to find the two
 * keys around a time. Times outside the keys get the end values. AnimationCurve then blends with a
 * cubic that follows the tangents, while Gradient samples colour and alpha separately and joins
 * them.
 */
#include "engine/math/curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // A stable sort keeps keys with equal times in the order given, so such a pair between the ends
  // acts as a step: the curve arrives at the first and leaves from the second.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than t. With t strictly between the end times, both that key and the
  // one before it exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  // Hermite basis; tangents are slopes per unit time, so scale by the span.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal tangents matching the slope reduce the cubic to a straight line. The zero outer tangents
  // are not read, as values are clamped there.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

// Zero tangents flatten both ends: with the defaults, 0.25 gives 0.15625 and 0.5 gives 0.5.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// An unknown name leaves out untouched.
bool AnimationCurve::Preset(std::string_view name, AnimationCurve& out) {
  if (name == "linear") {
    out = Linear();
  } else if (name == "easeInOut") {
    out = EaseInOut();
  } else if (name == "constant" || name == "one") {
    out = Constant(0, 1, 1);
  } else if (name == "zero") {
    out = Constant(0, 1, 0);
  } else {
    return false;
  }
  return true;
}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

// Stops at the first key at or after t, so at a time shared by two inner keys the earlier one
// wins, whereas AnimationCurve takes the later.
template <class K, class V, class Get>
static V Sample(const std::vector<K>& keys, float t, V fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const K& a = keys[i - 1];
      const K& b = keys[i];
      float span = b.time - a.time;
      float s = span > 0 ? (t - a.time) / span : 1;
      if constexpr (std::is_same_v<V, Color>) {
        return Color::Lerp(get(a), get(b), s);
      } else {
        return get(a) + (get(b) - get(a)) * s;
      }
    }
  }
  return get(keys.back());
}

Color Gradient::Evaluate(float t) const {
  Color c = Sample(colors_, t, Color::white(), [](const GradientColorKey& k) { return k.color; });
  // Replaces any alpha from the colour keys. With no keys at all the result is opaque white.
  c.a = Sample(alphas_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace engine
