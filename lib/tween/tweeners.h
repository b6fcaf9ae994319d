// The property tweeners. Each finds its target on its own object at
// onCreate (a missing one is logged, and the tweener then changes nothing),
// remembers its authored startDelay, and applies
// from + (to - from) x animCurve(progress) to one property. The change
// (to - from) is taken when each pass starts, so a Play(to) or a changed
// field counts from the next pass on.
//
//   class                target            from / to              Play(to)
//   AnchoredXTweener     RectTransform     fromLocalX, toLocalX   anchored (x, 0)
//   XTweener             Transform         fromLocalX, toLocalX   local x only
//   PositionTween        Transform         fromLocalPos, ...      local position
//   RotationTweener      Transform         fromLocalRotation, ... local Euler degrees
//   RectRotationTweener  RectTransform     as RotationTweener     its object's rotation
//   ImageAlphaTweener    Image             from, to               alpha, colour kept
//   SpriteAlphaTweener   SpriteRenderer    from, to               alpha, colour kept
//   TextColorTweener     Text              from, to (colours)     each channel
//   TextCounter          PositiveIntTextAggregator  from, to (int) a linear count
//
// Rotations interpolate each Euler angle on its own (0 to 360 is a full
// turn), never along the shortest arc.
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/ref.h"
#include "lib/tween/tweener.h"

namespace engine {
class RectTransform;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Orvo::UI {
class PositiveIntTextAggregator;
}

namespace Orvo::Tween {

namespace detail {
// Change and interpolation per value type; unclamped, so an overshooting
// curve overshoots the value too (colours per channel).
inline float Minus(float a, float b) { return a - b; }
inline engine::Vector3 Minus(engine::Vector3 a, engine::Vector3 b) { return a - b; }
inline engine::Color Minus(engine::Color a, engine::Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Along(float from, float delta, float k) { return from + delta * k; }
inline engine::Vector3 Along(engine::Vector3 from, engine::Vector3 delta, float k) { return from + delta * k; }
inline engine::Color Along(engine::Color from, engine::Color delta, float k) {
  return {from.r + delta.r * k, from.g + delta.g * k, from.b + delta.b * k, from.a + delta.a * k};
}
}  // namespace detail

// The mechanics every curve-driven tweener shares: the change (end - start)
// is taken when each pass starts and applied along the curve. A subclass
// names its start and end values and how to apply a value.
template <class V>
class ValueTweener : public CurveTweener {
 public:
  void ResetToBegining() override { Apply(StartValue()); }
  void ToEndFrame() override { Apply(EndValue()); }

 protected:
  virtual V StartValue() const = 0;
  virtual V EndValue() const = 0;
  virtual void Apply(V value) = 0;

  void OnTweenStart() override {
    CurveTweener::OnTweenStart();
    delta = detail::Minus(EndValue(), StartValue());
  }
  void OnTween() override { Apply(detail::Along(StartValue(), delta, CurvedProgress())); }
  void OnTweenEnd() override { Apply(EndValue()); }

 private:
  V delta{};
};

class AnchoredXTweener : public ValueTweener<float> {
 public:
  // Authored.
  float fromLocalX = 0;
  float toLocalX = 0;

  void Play(float to);
  using Tweener::Play;
  // Plays back from where the rectangle is now to where the last forward
  // play began, with the same duration, curve and delay. The pair in force
  // before is kept as the origin (twice in a row keeps the reversed pair).
  void PlayReverse() override;
  // fromLocalX, toLocalX := the origin pair.
  void ResetToOrigin();

  void onCreate() override;
  static void Describe(engine::Fields<AnchoredXTweener>& f);

 protected:
  float StartValue() const override { return fromLocalX; }
  float EndValue() const override { return toLocalX; }
  void Apply(float x) override;

 private:
  engine::Ref<engine::RectTransform> rect;
  float originFromLocalX = 0;
  float originToLocalX = 0;
};

class XTweener : public ValueTweener<float> {
 public:
  // Authored.
  float fromLocalX = 0;
  float toLocalX = 0;

  void Play(float to);
  using Tweener::Play;
  static void Describe(engine::Fields<XTweener>& f);

 protected:
  float StartValue() const override { return fromLocalX; }
  float EndValue() const override { return toLocalX; }
  void Apply(float x) override;
};

class PositionTween : public ValueTweener<engine::Vector3> {
 public:
  // Authored.
  engine::Vector3 fromLocalPos{};
  engine::Vector3 toLocalPos{};

  void Play(engine::Vector3 to);
  using Tweener::Play;
  // The local position the tween shows at `progress` of a pass (curve
  // applied), whether it runs or not.
  engine::Vector3 PositionAt(float progress) const;

  static void Describe(engine::Fields<PositionTween>& f);

 protected:
  engine::Vector3 StartValue() const override { return fromLocalPos; }
  engine::Vector3 EndValue() const override { return toLocalPos; }
  void Apply(engine::Vector3 position) override;
};

class RotationTweener : public ValueTweener<engine::Vector3> {
 public:
  // Authored, Euler degrees.
  engine::Vector3 fromLocalRotation{};
  engine::Vector3 toLocalRotation{};

  void Play(engine::Vector3 to);
  using Tweener::Play;
  static void Describe(engine::Fields<RotationTweener>& f);

 protected:
  engine::Vector3 StartValue() const override { return fromLocalRotation; }
  engine::Vector3 EndValue() const override { return toLocalRotation; }
  void Apply(engine::Vector3 euler) override;
};

// A RotationTweener for a UI rectangle: the same rotation on the
// rectangle's object, with a log line when the object has no RectTransform.
class RectRotationTweener : public RotationTweener {
 public:
  void onCreate() override;
  static void Describe(engine::Fields<RectRotationTweener>& f) { f.Base<RotationTweener>(); }
};

// The alpha of a colour-bearing component on the same object (an Image or
// a SpriteRenderer), the colour kept.
template <class Target>
class AlphaTweener : public ValueTweener<float> {
 public:
  // Authored.
  float from = 0;
  float to = 1;

  void Play(float end) {
    to = end;
    Play();
  }
  using Tweener::Play;

  void onCreate() override;
  static void Describe(engine::Fields<AlphaTweener>& f) {
    f.template Base<CurveTweener>();
    f("from", &AlphaTweener::from);
    f("to", &AlphaTweener::to);
  }

 protected:
  float StartValue() const override { return from; }
  float EndValue() const override { return to; }
  void Apply(float alpha) override;

 private:
  engine::Ref<Target> target;
};

class ImageAlphaTweener : public AlphaTweener<engine::Image> {
 public:
  static void Describe(engine::Fields<ImageAlphaTweener>& f) { f.Base<AlphaTweener<engine::Image>>(); }
};

class SpriteAlphaTweener : public AlphaTweener<engine::SpriteRenderer> {
 public:
  static void Describe(engine::Fields<SpriteAlphaTweener>& f) { f.Base<AlphaTweener<engine::SpriteRenderer>>(); }
};

class TextColorTweener : public ValueTweener<engine::Color> {
 public:
  // Authored.
  engine::Color from = engine::Color::white();
  engine::Color to = engine::Color::white();

  void Play(engine::Color end);
  using Tweener::Play;

  void onCreate() override;
  static void Describe(engine::Fields<TextColorTweener>& f);

 protected:
  engine::Color StartValue() const override { return from; }
  engine::Color EndValue() const override { return to; }
  void Apply(engine::Color color) override;

 private:
  engine::Ref<engine::Text> text;
};

// Counts from `from` to `to` on the digit display of its object: it shows
// from + truncate((to - from) x progress), a linear count without a curve,
// and exactly `to` at the end.
class TextCounter : public Tweener {
 public:
  // Authored.
  int from = 0;
  int to = 0;

  void Play(int from, int to, float duration);
  void Play(int to);
  using Tweener::Play;
  // Shows `value` at once; a running count goes on.
  void Set(int value);
  void ResetToBegining() override;
  void ToEndFrame() override;

  void onCreate() override;
  static void Describe(engine::Fields<TextCounter>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  engine::Ref<UI::PositiveIntTextAggregator> aggregator;
  int64_t delta = 0;
};

}  // namespace Orvo::Tween
