/*
 * Writes an animated value to one property of the tweener's own object: position, rotation, alpha,
 * text colour or a displayed number. onCreate looks up the component to change, where one is
 * needed, and keeps a reference to it. Play with an argument stores a new end value, then starts
 * the inherited Play. During a pass the curve-driven classes receive interpolated values through
 * their Apply overrides, while TextCounter overrides the tween hooks and computes its number
 * itself.
 */
#include "lib/tween/tweeners.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "lib/test/logger.h"
#include "lib/ui/positive_int_text_aggregator.h"
#include "lib/util/util.h"

namespace Orvo::Tween {

namespace {

constexpr const char* kTag = "[ Tweener ]";

// The component the tweener animates, from its own object; logged when absent.
template <class T>
T* FindTarget(const Tweener& tweener, std::string_view what, std::string_view where) {
  T* found = tweener.GetComponent<T>();
  // A miss is not fatal: the null goes back to the caller, and the Apply and Set methods that use
  // a stored reference test it before writing.
  if (!found) Orvo::Test::Logger::Error(std::string(where) + " finds no " + std::string(what) + " to animate", kTag);
  return found;
}

// Overloads chosen by pointer type alone; the argument is never read, so AlphaTweener can pass a
// typed null. A new alpha target needs an overload here.
const char* TargetName(const engine::Image*) { return "Image"; }
const char* TargetName(const engine::SpriteRenderer*) { return "SpriteRenderer"; }

}  // namespace

// ---- AnchoredXTweener ----

void AnchoredXTweener::Describe(engine::Fields<AnchoredXTweener>& f) {
  f.Base<CurveTweener>();
  f("fromLocalX", &AnchoredXTweener::fromLocalX);
  f("toLocalX", &AnchoredXTweener::toLocalX);
}

void AnchoredXTweener::onCreate() {
  CurveTweener::onCreate();
  rect = FindTarget<engine::RectTransform>(*this, "RectTransform", Where());
}

void AnchoredXTweener::Apply(float x) {
  // The vertical anchored coordinate is forced to 0 on purpose: these slide
  // panels along one row.
  if (engine::RectTransform* r = rect.get()) r->SetAnchoredPosition({x, 0});
}

// Only the end changes: the pass starts at fromLocalX, not where the rectangle currently is.
void AnchoredXTweener::Play(float to) {
  toLocalX = to;
  Play();
}

void AnchoredXTweener::PlayReverse() {
  // Stopped before the ends change, because a running pass reads the start value afresh on each
  // step.
  Stop();
  originFromLocalX = fromLocalX;
  originToLocalX = toLocalX;
  const engine::RectTransform* r = rect.get();
  // Saved before the next line overwrites it. With ends 0 and 100 and the rectangle at 60, the new
  // pass runs from 60 to 0 and the origin pair holds 0 and 100. Without a rectangle both ends
  // equal the old start.
  const float startX = fromLocalX;
  fromLocalX = r ? r->anchoredPosition().x : fromLocalX;
  toLocalX = startX;
  Play();
}

// Restores only the fields; the rectangle does not move. PlayReverse fills the pair, which is 0
// and 0 until then.
void AnchoredXTweener::ResetToOrigin() {
  fromLocalX = originFromLocalX;
  toLocalX = originToLocalX;
}

// ---- XTweener ----

void XTweener::Describe(engine::Fields<XTweener>& f) {
  f.Base<CurveTweener>();
  f("fromLocalX", &XTweener::fromLocalX);
  f("toLocalX", &XTweener::toLocalX);
}

void XTweener::Apply(float x) { Util::Util::SetLocalPositionX(transform(), x); }

void XTweener::Play(float to) {
  toLocalX = to;
  Play();
}

// ---- PositionTween ----

void PositionTween::Describe(engine::Fields<PositionTween>& f) {
  f.Base<CurveTweener>();
  f("fromLocalPos", &PositionTween::fromLocalPos);
  f("toLocalPos", &PositionTween::toLocalPos);
}

void PositionTween::Play(engine::Vector3 to) {
  toLocalPos = to;
  Play();
}

engine::Vector3 PositionTween::PositionAt(float progress) const {
  // Progress is clamped but the curve's result is not, so an overshooting curve can still pass the
  // ends. Without a curve, from x 2 to 10 at progress 0.25 gives 4.
  const float p = std::fmin(std::fmax(progress, 0.0f), 1.0f);
  const float eased = animCurve.empty() ? p : animCurve.Evaluate(p);
  return fromLocalPos + (toLocalPos - fromLocalPos) * eased;
}

void PositionTween::Apply(engine::Vector3 position) { transform().SetLocalPosition(position); }

// ---- RotationTweener ----

void RotationTweener::Describe(engine::Fields<RotationTweener>& f) {
  f.Base<CurveTweener>();
  f("fromLocalRotation", &RotationTweener::fromLocalRotation);
  f("toLocalRotation", &RotationTweener::toLocalRotation);
}

void RotationTweener::Apply(engine::Vector3 euler) { transform().SetLocalEulerAngles(euler); }

void RotationTweener::Play(engine::Vector3 to) {
  toLocalRotation = to;
  Play();
}

void RectRotationTweener::onCreate() {
  RotationTweener::onCreate();
  // The result is dropped because the inherited Apply writes through transform(); the lookup
  // serves only to log a missing RectTransform.
  FindTarget<engine::RectTransform>(*this, "RectTransform", Where());
}

// ---- ImageAlphaTweener, SpriteAlphaTweener ----

template <class Target>
void AlphaTweener<Target>::onCreate() {
  CurveTweener::onCreate();
  target = FindTarget<Target>(*this, TargetName(static_cast<const Target*>(nullptr)), this->Where());
}

template <class Target>
void AlphaTweener<Target>::Apply(float alpha) {
  if (Target* t = target.get()) Util::Util::SetAlpha(*t, alpha);
}

// The member templates are defined in this source file, so each target type must be instantiated
// here to link elsewhere.
template class AlphaTweener<engine::Image>;
template class AlphaTweener<engine::SpriteRenderer>;

// ---- TextColorTweener ----

void TextColorTweener::Describe(engine::Fields<TextColorTweener>& f) {
  f.Base<CurveTweener>();
  f("from", &TextColorTweener::from);
  f("to", &TextColorTweener::to);
}

void TextColorTweener::onCreate() {
  CurveTweener::onCreate();
  text = FindTarget<engine::Text>(*this, "Text", Where());
}

void TextColorTweener::Apply(engine::Color color) {
  if (engine::Text* t = text.get()) t->SetColor(color);
}

void TextColorTweener::Play(engine::Color end) {
  to = end;
  Play();
}

// ---- TextCounter ----

void TextCounter::Describe(engine::Fields<TextCounter>& f) {
  f.Base<Tweener>();
  f("from", &TextCounter::from);
  f("to", &TextCounter::to);
}

void TextCounter::onCreate() {
  Tweener::onCreate();
  aggregator = FindTarget<UI::PositiveIntTextAggregator>(*this, "PositiveIntTextAggregator", Where());
}

void TextCounter::Play(int start, int end, float seconds) {
  from = start;
  to = end;
  // Overwrites the authored duration, so later plays keep this length too.
  duration = seconds;
  Play();
}

void TextCounter::Play(int end) {
  to = end;
  Play();
}

void TextCounter::Set(int value) {
  if (UI::PositiveIntTextAggregator* a = aggregator.get()) a->SetText(value);
}

void TextCounter::ResetToBegining() { Set(from); }
void TextCounter::ToEndFrame() { Set(to); }

void TextCounter::OnTweenStart() {
  Tweener::OnTweenStart();
  // Widened before subtracting, since the gap between two ints can exceed the int range.
  delta = static_cast<int64_t>(to) - from;
}
void TextCounter::OnTween() {
  // The cast truncates toward zero: from 10 to 0 at progress 0.25, -2.5 becomes -2 and 8 is shown.
  const auto counted = static_cast<int64_t>(static_cast<double>(delta) * GetProgress());
  Set(static_cast<int>(from + counted));
}
void TextCounter::OnTweenEnd() { Set(to); }

}  // namespace Orvo::Tween
