#include "game/shooting/aim_line.h"

#include <cmath>

#include "engine/random/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/shooting/feedback.h"

namespace quorl {

namespace {
// Progress at which the first segment of a series starts: it plays only the
// last fifth of a negative segment.
constexpr float kFirstSegmentProgress = 0.8f;
constexpr float kLockScale = 0.2f;
constexpr float kLockDuration = 0.3f;

bool UsableDuration(float d) { return std::isfinite(d) && d > 0.0f; }
}  // namespace

void AimLine::Describe(engine::Fields<AimLine>& f) {
  f("sway", &AimLine::sway)("swayRandom", &AimLine::swayRandom)("aim", &AimLine::aim)(
      "positiveSwayCurve", &AimLine::positiveSwayCurve)("negativeSwayCurve", &AimLine::negativeSwayCurve)(
      "lockCurve", &AimLine::lockCurve)("duration", &AimLine::duration)("aimSound", &AimLine::aimSound);
}

void AimLine::onCreate() {
  originDuration = duration;
  originSway = sway;
  originSwayDistance = sway.magnitude();
  spriteRendererRef = GetComponent<engine::SpriteRenderer>();
}

bool AimLine::IsSwaying() const { return IsRoutineRunning(aimingRoutine); }

engine::Vector2 AimLine::CurrentPosition() const {
  const engine::Vector3 p = transform().position();
  return {p.x, p.y};
}

void AimLine::StartAiming() {
  if (!sceneObject()->activeInHierarchy()) return;
  StopAllRoutines();
  locked = false;
  // The last lock squeezed the line to a thin band: every aim starts at full
  // width, whether or not that lock animation has finished.
  engine::Transform& t = transform();
  engine::tween::Kill(&t);
  t.SetLocalScale({1, 1, 1});
  shownHead = 0;
  shownCount = 0;
  aimingRoutine = StartRoutine(Aiming());
}

void AimLine::StopAiming() {
  if (!sceneObject()->activeInHierarchy()) return;
  StopAllRoutines();
}

engine::Vector2 AimLine::StopAimingAsShownIn(int64_t frame) {
  if (!sceneObject()->activeInHierarchy()) return CurrentPosition();
  const engine::Vector2 seen = PositionInFrame(frame);
  StopAllRoutines();
  PlaceAt(seen);
  return seen;
}

void AimLine::onLateFrame() {
  // Late in the frame the line has taken this frame's step: this is where it
  // is drawn.
  if (IsSwaying()) RememberShown();
}

void AimLine::RememberShown() {
  const Shown entry{engine::Time::frameCount(), CurrentPosition()};
  if (shownCount < kShownFrames) {
    shown[(shownHead + shownCount++) % kShownFrames] = entry;
  } else {
    shown[shownHead] = entry;
    shownHead = (shownHead + 1) % kShownFrames;
  }
}

engine::Vector2 AimLine::PositionInFrame(int64_t frame) const {
  if (shownCount == 0) return CurrentPosition();
  const Shown& oldest = shown[shownHead];
  if (frame < oldest.frame) return oldest.position;
  // Newest first: the last frame at or before the one asked for.
  for (size_t i = shownCount; i-- > 0;) {
    const Shown& s = shown[(shownHead + i) % kShownFrames];
    if (s.frame == frame) return s.position;
    if (s.frame < frame) return i + 1 == shownCount ? CurrentPosition() : s.position;
  }
  return oldest.position;
}

engine::Routine AimLine::Aiming() {
  BeginSegment(Segment::ToAimPosition);
  for (bool first = true; !StepSegment(first); first = false) co_await engine::NextFrame();
  for (;;) {
    BeginSegment(Segment::ToPositive);
    for (bool first = true; !StepSegment(first); first = false) co_await engine::NextFrame();
    BeginSegment(Segment::ToNegative);
    for (bool first = true; !StepSegment(first); first = false) co_await engine::NextFrame();
  }
}

void AimLine::BeginSegment(Segment kind) {
  // Drawn per axis, x first: a positive segment reaches out to s - r .. s, a
  // negative one to -s .. r - s.
  const auto negative = [](float s, float r) { return engine::Random::Range(-s, r - s); };
  const auto positive = [](float s, float r) { return engine::Random::Range(s - r, s); };
  float start = 0;
  switch (kind) {
    case Segment::ToAimPosition:
      randomSway = {negative(sway.x, swayRandom.x), negative(sway.y, swayRandom.y)};
      curve = &negativeSwayCurve;
      start = kFirstSegmentProgress;
      break;
    case Segment::ToPositive:
      randomSway = {positive(sway.x, swayRandom.x), positive(sway.y, swayRandom.y)};
      curve = &positiveSwayCurve;
      break;
    case Segment::ToNegative:
      randomSway = {negative(sway.x, swayRandom.x), negative(sway.y, swayRandom.y)};
      curve = &negativeSwayCurve;
      break;
  }
  PlaceAt(aim);
  startPos = aim;
  delta = aim + randomSway - CurrentPosition();
  progress = start;
  timeSinceStartTween = UsableDuration(duration) ? duration * start : 0.0f;
}

bool AimLine::StepSegment(bool firstStep) {
  if (!UsableDuration(duration)) {
    // No speed to move at: hold the centre, one frame at a time.
    progress = 0;
    PlaceAt(startPos);
    return false;
  }
  timeSinceStartTween += engine::Time::deltaTime();
  progress = timeSinceStartTween / duration;
  PlaceAt(startPos + delta * curve->Evaluate(progress));
  // A segment always lasts at least one frame, even when a frame is longer
  // than the rest of it.
  return progress > 1.0f && !firstStep;
}

void AimLine::PlaceAt(engine::Vector2 p) { transform().SetPosition({p.x, p.y, 0}); }

void AimLine::PlayHorizontalLockAnim() { PlayLockAnim(true); }
void AimLine::PlayVerticalLockAnim() { PlayLockAnim(false); }

void AimLine::PlayLockAnim(bool horizontal) {
  locked = true;
  feedback::PlayEffect(aimSound);
  engine::Transform& t = transform();
  engine::tween::Kill(&t);
  t.SetLocalScale({1, 1, 1});
  engine::Tween lock = horizontal ? engine::tween::ScaleY(t, kLockScale, kLockDuration)
                                  : engine::tween::ScaleX(t, kLockScale, kLockDuration);
  if (!lockCurve.empty()) lock.SetEase(lockCurve);
}

void AimLine::SetSprite(const SpritePtr& sprite) {
  if (auto* renderer = spriteRendererRef.get()) renderer->SetSprite(sprite);
}

}  // namespace quorl
