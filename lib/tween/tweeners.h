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

class AnchoredXTweener : public CurveTweener {
 public:
  // Authored.
  float fromLocalX = 0;
  float toLocalX = 0;

  void Play(float toLocalX);
  using Tweener::Play;
  // Plays back from where the rectangle is now to where the last forward
  // play began, with the same duration, curve and delay. The pair in force
  // before is kept as the origin (twice in a row keeps the reversed pair).
  void PlayReverse() override;
  // fromLocalX, toLocalX := the origin pair.
  void ResetToOrigin();
  void ResetToBegining() override;
  void ToEndFrame() override;

  void onCreate() override;
  static void Describe(engine::Fields<AnchoredXTweener>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  void Apply(float x);

  engine::Ref<engine::RectTransform> rect;
  float originFromLocalX = 0;
  float originToLocalX = 0;
  float delta = 0;
};

class XTweener : public CurveTweener {
 public:
  // Authored.
  float fromLocalX = 0;
  float toLocalX = 0;

  void Play(float toLocalX);
  using Tweener::Play;
  void ResetToBegining() override;
  void ToEndFrame() override;

  static void Describe(engine::Fields<XTweener>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  void Apply(float x);
  float delta = 0;
};

class PositionTween : public CurveTweener {
 public:
  // Authored.
  engine::Vector3 fromLocalPos{};
  engine::Vector3 toLocalPos{};

  void Play(engine::Vector3 toLocalPos);
  using Tweener::Play;
  void ResetToBegining() override;
  void ToEndFrame() override;
  // The local position the tween shows at `progress` of a pass (curve
  // applied), whether it runs or not.
  engine::Vector3 PositionAt(float progress) const;

  static void Describe(engine::Fields<PositionTween>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  engine::Vector3 delta{};
};

class RotationTweener : public CurveTweener {
 public:
  // Authored, Euler degrees.
  engine::Vector3 fromLocalRotation{};
  engine::Vector3 toLocalRotation{};

  void Play(engine::Vector3 toLocalRotation);
  using Tweener::Play;
  void ResetToBegining() override;
  void ToEndFrame() override;

  static void Describe(engine::Fields<RotationTweener>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  void Apply(engine::Vector3 euler);
  engine::Vector3 delta{};
};

// A RotationTweener for a UI rectangle: the same rotation on the
// rectangle's object, with a log line when the object has no RectTransform.
class RectRotationTweener : public RotationTweener {
 public:
  void onCreate() override;
  static void Describe(engine::Fields<RectRotationTweener>& f) { f.Base<RotationTweener>(); }
};

class ImageAlphaTweener : public CurveTweener {
 public:
  // Authored.
  float from = 0;
  float to = 1;

  void Play(float to);
  using Tweener::Play;
  void ResetToBegining() override;
  void ToEndFrame() override;

  void onCreate() override;
  static void Describe(engine::Fields<ImageAlphaTweener>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  void Apply(float alpha);
  engine::Ref<engine::Image> image;
  float delta = 0;
};

class SpriteAlphaTweener : public CurveTweener {
 public:
  // Authored.
  float from = 0;
  float to = 1;

  void Play(float to);
  using Tweener::Play;
  void ResetToBegining() override;
  void ToEndFrame() override;

  void onCreate() override;
  static void Describe(engine::Fields<SpriteAlphaTweener>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  void Apply(float alpha);
  engine::Ref<engine::SpriteRenderer> sprite;
  float delta = 0;
};

class TextColorTweener : public CurveTweener {
 public:
  // Authored.
  engine::Color from = engine::Color::white();
  engine::Color to = engine::Color::white();

  void Play(engine::Color to);
  using Tweener::Play;
  void ResetToBegining() override;
  void ToEndFrame() override;

  void onCreate() override;
  static void Describe(engine::Fields<TextColorTweener>& f);

 protected:
  void OnTweenStart() override;
  void OnTween() override;
  void OnTweenEnd() override;

 private:
  void Apply(engine::Color color);
  engine::Ref<engine::Text> text;
  engine::Color delta{0, 0, 0, 0};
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
