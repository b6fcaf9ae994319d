/*
 * Drives targets along tweened paths and, from the same timelines, answers where a target will be
 * some seconds ahead. A mover looks up its parts in onCreate, puts them back and starts its motion
 * in OnReset, and halts or changes that motion in OnPlayHit and OnStop. Movers that repeat on a
 * schedule stamp a start time as the motion begins, and ExposureAt folds the time since that stamp
 * into one cycle, so the stamp, the wait and the forecast must change together. The others read
 * the elapsed time of the path itself or forecast from where they stand. Parts are held as
 * references and tested before use, so a missing child usually costs one effect and not the whole
 * target.
 */
#include "game/targets/path_movers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_animation.h"
#include "game/core/stage_controller.h"
#include "game/results/grade_point.h"
#include "lib/tween/tweeners.h"
#include "lib/util/util.h"

namespace quorl {

using Orvo::Util::Util;

namespace {

// Forecasts and start stamps must read this same clock, because their difference is taken as
// seconds into a motion.
float Now() { return engine::Time::time(); }

// When a tween started (or restarted) now began: it is advanced by this
// frame's time at the frame's tween step.
float TweenClockStart() { return engine::Time::time() - engine::Time::deltaTime(); }

// Where `path` puts its object `elapsed` seconds into the path, in world
// space (paths are in the parent's space).
std::optional<engine::Vector3> PathWorldAt(const engine::TweenPath* path, float elapsed) {
  // A missing path and a timeline with no position to give both end as nullopt, which callers pass
  // on as "cannot be hit". Without a parent the local point already is the world point.
  if (!path) return std::nullopt;
  const auto local = path->tween().LocalPositionAt(elapsed);
  if (!local) return std::nullopt;
  const engine::Transform* parent = path->transform().parent();
  return parent ? parent->TransformPoint(*local) : *local;
}

// The bullseye (else `moving` itself, moved by the target point's `offset`)
// once `moving` stands at `worldThen`.
ExposureForecast::Exposure Toward(const GradePoint* bullseye, const engine::Transform& moving,
                                  engine::Vector3 worldThen, float reach, engine::Vector2 offset = {}) {
  // The offset counts only when there is no bullseye, since a bullseye already reports its own
  // position.
  const engine::Vector2 now = bullseye ? bullseye->GetXPos() : moving.position().xy() + offset;
  const engine::Vector3 scale = moving.lossyScale();
  // The aim point is carried along by the same displacement as the moving part, so a turn made in
  // the meantime is not counted. The smaller axis sets the radius: reach 0.5 at scale (1.2, -0.9)
  // gives 0.45, and fabs keeps a mirrored part from getting a negative radius.
  return {now + (worldThen - moving.position()).xy(), reach * std::min(std::fabs(scale.x), std::fabs(scale.y))};
}

// A tween of a transform kept (paused at its end) after it completes, so its
// timeline can be asked ahead.
engine::Tween Kept(engine::Tween tween) { return tween.SetAutoKill(false); }

// An unauthored curve has no keys to ease by, so it falls back to linear. The tween is changed
// through the reference, so call this right after creating it.
void EaseBy(engine::Tween& tween, const engine::AnimationCurve& curve) {
  if (curve.empty()) {
    tween.SetEase(engine::Ease::Linear);
  } else {
    tween.SetEase(curve);
  }
}

}  // namespace

// =============================================================================================
// PathMover

void PathMover::onEnable() {
  // Returning before the base onEnable is what keeps the first activation inert; the flag is never
  // set again here, so later activations take the full path.
  if (isFirstActive) {
    isFirstActive = false;
    // At load this is the rule; once the controller runs, the stage was
    // authored inactive and its first showing stays inert.
    if (const StageController* controller = stage.get(); controller && controller->hasStarted()) {
      // The id is only for the log line, and 0 stands in when there is no stage data.
      const int id = stageData ? stageData->id : 0;
      engine::Log::Errorf(
          "[ {} ] stage {} (\"{}\"): its first activation came after the stage controller started, so it stays "
          "inert until the stage is shown again (author the stage group active)",
          Tag(), id, sceneObject()->path());
    }
    return;
  }
  // The base goes first, so OnActivated runs on a target that is already enabled.
  TargetBehaviour::onEnable();
  OnActivated();
}

void PathMover::LogProblem(std::string_view problem, std::string_view consequence) const {
  LogTargetProblem(*this, Tag(), problem, consequence);
}

// Returns null in both cases; `required` only decides whether the absence is logged. Callers still
// have to test the result.
engine::TweenPath* PathMover::OwnPath(bool required) const {
  auto* path = GetComponent<engine::TweenPath>();
  if (!path && required) LogProblem("no TweenPath on the target");
  return path;
}

// =============================================================================================
// Boomerang and Clay

void ThrownPathMover::Describe(engine::Fields<ThrownPathMover>& f) {
  f.Base<TargetBehaviour>();
  f("scaleCurve", &ThrownPathMover::scaleCurve);
}

void Clay::PlaceAtReset() { transform().SetLocalPosition(kResetPosition); }

void ThrownPathMover::onCreate() {
  TargetBehaviour::onCreate();
  pathTween = OwnPath();
  rotationableTrans = FindTargetPart(*this, Tag(), "Rotationable", "it flies without spinning");
}

// The old spin loops without end and the old shrink is kept after completion, so both are killed
// before Throw makes new ones. Without a path no throw starts, and the target rests where the
// reset put it.
void ThrownPathMover::OnReset() {
  TargetBehaviour::OnReset();
  PlaceAtReset();
  KillSpinAndShrink();
  if (pathTween) Util::StartRoutineSingleton(*this, throwCo, Throw());
}

engine::Routine ThrownPathMover::Throw() {
  // The spin is made once, outside the loop, and runs on through later throws: at 0.2 s a turn it
  // makes 25 turns in a 5 s throw.
  if (engine::SceneObject* r = rotationableTrans.get()) {
    engine::Transform& spin = r->transform();
    spin.SetLocalEulerAngles({kTilt, 0, 0});
    engine::tween::LocalRotate(spin, {kTilt, 0, SpinEndZ()}, kSpinSeconds, engine::RotateMode::FullTurns)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
  }
  for (;;) {
    // Stamped in the same pass that restarts the shrink and the path, so one phase fits both in
    // ExposureAt.
    throwStartedAt = TweenClockStart();
    // The scale is set before the tween is made because the shrink runs from the current scale,
    // which the last throw left at 0.
    Util::SetLocalScale(transform(), StartScale());
    // Kept tweens do not remove themselves on completion, so the previous one has to be killed
    // before its handle is overwritten.
    scaleTweener.Kill();
    scaleTweener = Kept(engine::tween::Scale(transform(), 0.0f, ShrinkSeconds()));
    EaseBy(scaleTweener, scaleCurve);
    if (engine::TweenPath* path = pathTween.get()) path->Restart();
    // The wait outlasts the shrink: a Boomerang is gone after 4 s and a Clay after 3 s, leaving 1
    // s and 2 s with nothing to see before the next throw.
    co_await engine::WaitForSeconds(kThrowSeconds);
  }
}

// The shrink is killed through its handle, while the spin, which has none, is found by the
// transform it turns. That also ends other tweens on the same transform.
void ThrownPathMover::KillSpinAndShrink() {
  scaleTweener.Kill();
  scaleTweener = {};
  if (engine::SceneObject* r = rotationableTrans.get()) engine::tween::Kill(&r->transform());
}

// The routine is stopped first, or its next pass would restart the path and undo the pause.
// Killing the shrink leaves the part at the size it had when hit.
void ThrownPathMover::OnPlayHit() {
  Util::StopRoutineSingleton(*this, throwCo);
  throwCo = {};
  KillSpinAndShrink();
  if (engine::TweenPath* path = pathTween.get()) path->Pause();
}

void ThrownPathMover::OnStop() {
  if (engine::TweenPath* path = pathTween.get()) path->Pause();
  KillSpinAndShrink();
}

std::optional<ExposureForecast::Exposure> ThrownPathMover::ExposureAt(float secondsAhead) const {
  // With no throw running there is no schedule to forecast from.
  if (!isActiveAndEnabled() || !IsRoutineRunning(throwCo)) return std::nullopt;
  // Every throw plays the same path and shrink from their start.
  const float into = std::fmod(std::max(0.0f, Now() + secondsAhead - throwStartedAt), kThrowSeconds);
  const auto scale = scaleTweener.LocalScaleAt(into);
  const auto world = PathWorldAt(pathTween.get(), into);
  // With a linear shrink a Boomerang drops under 0.35 after 2.6 s and a Clay, starting from 1.2,
  // after about 2.1 s; from then until the next throw there is nothing to aim at.
  if (!scale || !world || scale->x < kSmallestScale) return std::nullopt;
  Exposure e = Toward(gradePoint(), transform(), *world, kReach);
  const float nowScale = std::fabs(transform().localScale().x);
  // Toward used the present scale, so the radius is converted to the forecast one. With unscaled
  // parents, 0.8 now and 0.4 then: 0.6 * 0.8 = 0.48, times 0.4 / 0.8 is 0.24, the same as 0.6 *
  // 0.4. The test above avoids dividing by a scale near zero.
  if (nowScale > 1e-3f) e.radius *= scale->x / nowScale;
  return e;
}

// =============================================================================================
// FlyingFish

void FlyingFish::Describe(engine::Fields<FlyingFish>& f) {
  f.Base<TargetBehaviour>();
  f("fishPathTween", &FlyingFish::fishPathTween);
  f("fishWingtween", &FlyingFish::fishWingtween);
  f("seaTrans", &FlyingFish::seaTrans);
}

// The sway belongs to the activation, not the reset, so a reset alone does not make the sea jump.
// The old endless tween is killed first, since otherwise every activation would add another to the
// same transform.
void FlyingFish::OnActivated() {
  engine::SceneObject* sea = seaTrans.get();
  if (!sea) {
    LogProblem("no sea (seaTrans)", "the fish leaps from a still sea");
    return;
  }
  engine::Transform& t = sea->transform();
  engine::tween::Kill(&t);
  Util::SetLocalPositionX(t, kSeaFromX);
  engine::tween::LocalMoveX(t, kSeaToX, kSeaSeconds).SetLoops(-1, engine::LoopType::Yoyo);
}

// The path here is an authored reference and not one on the target's own object. Without it the
// leap routine is not started.
void FlyingFish::OnReset() {
  TargetBehaviour::OnReset();
  if (!fishPathTween) {
    LogProblem("no fish path (fishPathTween)");
    return;
  }
  Util::StartRoutineSingleton(*this, fly, Fly());
}

engine::Routine FlyingFish::Fly() {
  for (;;) {
    // The stamp and the restart stay in the same pass, as ExposureAt measures its phase from this
    // stamp.
    flyStartedAt = TweenClockStart();
    if (engine::TweenPath* path = fishPathTween.get()) path->Restart();
    co_await engine::WaitForSeconds(kLeapSeconds);
  }
}

// The routine must stop before the path is paused, or the next leap would restart it. The sea is
// left swaying.
void FlyingFish::OnPlayHit() {
  Util::StopRoutineSingleton(*this, fly);
  fly = {};
  if (engine::TweenPath* path = fishPathTween.get()) path->Pause();
  for (auto& wing : fishWingtween)
    if (Orvo::Tween::RotationTweener* w = wing.get()) w->Stop();
}

// Aims at the object that carries the path, because that is what leaps; the target's own position
// is only a fallback.
engine::Vector3 FlyingFish::GetTargetPos() {
  const engine::TweenPath* path = fishPathTween.get();
  const engine::Vector3 fish = path ? path->transform().position() : transform().position();
  return fish + engine::Vector3{0, kRaise, 0};
}

std::optional<ExposureForecast::Exposure> FlyingFish::ExposureAt(float secondsAhead) const {
  const engine::TweenPath* path = fishPathTween.get();
  if (!path || !isActiveAndEnabled() || !IsRoutineRunning(fly)) return std::nullopt;
  // Leaps repeat every 4.3 s, so 3 s into one, asking 2 s ahead gives 5, folded to 0.7 s into the
  // next.
  const float into = std::fmod(std::max(0.0f, Now() + secondsAhead - flyStartedAt), kLeapSeconds);
  const auto world = PathWorldAt(path, into);
  if (!world) return std::nullopt;
  // Under the surface the sea hides it.
  if (const engine::SceneObject* sea = seaTrans.get(); sea && world->y < sea->transform().position().y)
    return std::nullopt;
  // The moving part is the path's object, so its transform and the bullseye beneath it are used,
  // not the target's own. The raise applies only without a bullseye and then agrees with
  // GetTargetPos.
  return Toward(path->GetComponentInChildren<GradePoint>(), path->transform(), *world, kReach, {0, kRaise});
}

// =============================================================================================
// Ghost

void Ghost::Describe(engine::Fields<Ghost>& f) {
  f.Base<TargetBehaviour>();
  f("blinkCurve", &Ghost::blinkCurve);
}

void Ghost::onCreate() {
  TargetBehaviour::onCreate();
  if (engine::SceneObject* s = FindTargetPart(*this, Tag(), "GhostSprite", "a hit does not blink it"))
    sprite = s->GetComponent<engine::SpriteRenderer>();
  pathTween = OwnPath();
}

void Ghost::OnReset() {
  TargetBehaviour::OnReset();
  if (engine::TweenPath* path = pathTween.get()) path->Restart();
}

// Alpha is set to 1 first so the fade starts from opaque. An ease value of 0 means the start
// (visible) and 1 means the end (clear), so a curve that returns to 0 leaves the ghost showing,
// whereas the linear fallback for an empty curve leaves it clear.
void Ghost::OnPlayHit() {
  if (engine::TweenPath* path = pathTween.get()) path->Pause();
  if (engine::SpriteRenderer* s = sprite.get()) {
    Util::SetAlpha(*s, 1);
    engine::Tween blink = engine::tween::FadeTo(*s, 0.0f, kBlinkSeconds);
    EaseBy(blink, blinkCurve);
  }
}

void Ghost::OnStop() {
  if (engine::TweenPath* path = pathTween.get()) path->Pause();
  if (engine::SpriteRenderer* s = sprite.get()) engine::tween::Kill(s);
}

engine::Vector3 Ghost::GetTargetPos() {
  const engine::SpriteRenderer* s = sprite.get();
  const engine::Vector3 at = s ? s->transform().position() : transform().position();
  return at + engine::Vector3{kShiftX, 0, 0};
}

std::optional<ExposureForecast::Exposure> Ghost::ExposureAt(float secondsAhead) const {
  const engine::TweenPath* path = pathTween.get();
  if (!path || !isActiveAndEnabled() || !path->IsPlaying()) return std::nullopt;
  // The path is not restarted on a timer, so its own elapsed time is the clock; no start stamp and
  // no folding are needed.
  const auto world = PathWorldAt(path, path->tween().Elapsed() + secondsAhead);
  if (!world) return std::nullopt;
  const engine::SpriteRenderer* s = sprite.get();
  // The path moves the target's root while the aim is at the sprite. Adding their present gap and
  // the shift makes a forecast of 0 s ahead agree with GetTargetPos when there is no bullseye.
  const engine::Vector2 offset = (s ? s->transform().position() - transform().position() : engine::Vector3{}).xy();
  return Toward(gradePoint(), transform(), *world, kReach, offset + engine::Vector2{kShiftX, 0});
}

// =============================================================================================
// Spring, MovableBalloon, SpiderOnWeb

void OwnPathMover::onCreate() {
  TargetBehaviour::onCreate();
  // Asking PathRequired here reaches the derived override; a virtual call from the base
  // constructor would not.
  pathTween = OwnPath(PathRequired());
}

std::optional<ExposureForecast::Exposure> OwnPathMover::ExposureAt(float secondsAhead) const {
  if (!isActiveAndEnabled()) return std::nullopt;
  // The path is read on its own clock, so derived classes only have to restart or pause it for the
  // forecast to follow.
  const engine::TweenPath* p = path();
  // Without a running path it stays where it is.
  if (!p || !p->IsPlaying()) return Toward(gradePoint(), transform(), transform().position(), kReach);
  const auto world = PathWorldAt(p, p->tween().Elapsed() + secondsAhead);
  if (!world) return std::nullopt;
  return Toward(gradePoint(), transform(), *world, kReach);
}

void Spring::OnReset() {
  TargetBehaviour::OnReset();
  if (engine::TweenPath* p = path()) p->Restart();
}

void Spring::OnPlayHit() {
  if (engine::TweenPath* p = path()) p->Pause();
}

void Spring::OnStop() {
  if (engine::TweenPath* p = path()) p->Pause();
}

void MovableBalloon::onCreate() {
  OwnPathMover::onCreate();
  spriteTrans = FindTargetPart(*this, Tag(), "Sprite", "it does not sway");
}

void MovableBalloon::OnReset() {
  TargetBehaviour::OnReset();
  if (engine::TweenPath* p = path()) p->Restart();
  if (engine::SceneObject* s = spriteTrans.get())
    engine::tween::Rotate(s->transform(), {0, 0, kSwayZ}, kSwaySeconds)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::Linear);
}

// The sway is killed rather than paused because OnReset makes a new endless one each time. Both
// parts are optional, and either can freeze without the other.
void MovableBalloon::Freeze() {
  if (engine::TweenPath* p = path()) p->Pause();
  if (engine::SceneObject* s = spriteTrans.get()) engine::tween::Kill(&s->transform());
}

void MovableBalloon::OnPlayHit() { Freeze(); }
void MovableBalloon::OnStop() { Freeze(); }

void SpiderOnWeb::Describe(engine::Fields<SpiderOnWeb>& f) {
  f.Base<TargetBehaviour>();
  f("scaleCurve", &SpiderOnWeb::scaleCurve);
}

void SpiderOnWeb::onCreate() {
  OwnPathMover::onCreate();
  spiderTrans = FindTargetPart(*this, Tag(), "Sprite", "it does not breathe");
}

void SpiderOnWeb::OnReset() {
  TargetBehaviour::OnReset();
  if (engine::SceneObject* s = spiderTrans.get()) {
    engine::Transform& t = s->transform();
    // A freeze only pauses the breath, so the old tween may still be alive here. Killing it and
    // resetting the scale makes the new one run between 1.3 and 1.26; starting from a frozen 1.28
    // would shrink its range. A breath in and out takes 2 s.
    engine::tween::Kill(&t);
    t.SetLocalScale({kBreathFrom, kBreathFrom, 0});
    engine::Tween breath = engine::tween::Scale(t, kBreathTo, kBreathSeconds).SetLoops(-1, engine::LoopType::Yoyo);
    EaseBy(breath, scaleCurve);
  }
  if (engine::TweenPath* p = path()) {
    p->Pause();
    p->Restart();
  }
}

// Pausing holds the spider at its size when hit; OnReset later kills the paused tween.
void SpiderOnWeb::Freeze() {
  if (engine::TweenPath* p = path()) p->Pause();
  if (engine::SceneObject* s = spiderTrans.get()) engine::tween::Pause(&s->transform());
}

void SpiderOnWeb::OnPlayHit() { Freeze(); }
void SpiderOnWeb::OnStop() { Freeze(); }

// =============================================================================================
// MovablePhone

void MovablePhone::Describe(engine::Fields<MovablePhone>& f) {
  f.Base<TargetBehaviour>();
  f("on", &MovablePhone::on);
  f("off", &MovablePhone::off);
}

void MovablePhone::onCreate() {
  TargetBehaviour::onCreate();
  if (engine::SceneObject* s = FindTargetPart(*this, Tag(), "PhoneSprite", "its picture does not change"))
    phoneSprite = s->GetComponent<engine::SpriteRenderer>();
  rotateTran = FindTargetPart(*this, Tag(), "Rotation", "it flies without turning");
  pathAnim = OwnPath();
  // The screen is a sibling, not a child, so it is searched from the parent. This lookup comes
  // last because a missing screen returns early, and other lookups placed after it would be
  // skipped.
  engine::SceneObject* parent = sceneObject()->parent();
  engine::SceneObject* screen = parent ? parent->Find("ScreenSprite") : nullptr;
  if (!screen) {
    LogProblem("no sibling named \"ScreenSprite\"", "the phone flies without its screen");
    return;
  }
  screenSprite = screen->GetComponent<engine::SpriteRenderer>();
  screenAnim = screen->GetComponent<engine::TweenAnimation>();
}

void MovablePhone::OnReset() {
  TargetBehaviour::OnReset();
  // Must be set before the routine starts, since Throw and the forecast both count the first
  // flight as a forward one.
  isForward = true;
  if (engine::SpriteRenderer* s = phoneSprite.get()) s->SetSprite(on);
  if (engine::SpriteRenderer* s = screenSprite.get()) Util::SetAlpha(*s, 0);
  if (engine::TweenAnimation* a = screenAnim.get()) a->Play();
  if (engine::SceneObject* r = rotateTran.get()) {
    // The turn is finished and removed first, then the rotation is cleared. In the other order the
    // finished turn would overwrite the identity rotation.
    engine::tween::Kill(&r->transform(), true);
    r->transform().SetLocalRotation(engine::Quaternion::identity());
  }
  engine::TweenPath* path = pathAnim.get();
  if (!path) return;
  path->Restart();
  Util::StartRoutineSingleton(*this, throwCo, Throw());
}

engine::Routine MovablePhone::Throw() {
  // Stamped once and not on each pass: LocalAt folds the whole forward and backward cycle itself.
  throwStartedAt = TweenClockStart();
  for (;;) {
    engine::TweenPath* path = pathAnim.get();
    if (!path) co_return;
    // Read on every pass and used for the turn and the wait alike, so the spin ends together with
    // the flight.
    const float flight = path->duration;
    if (isForward) {
      path->PlayForward();
    } else {
      path->PlayBackwards();
    }
    // The turn is relative, and 1080 degrees is three full turns, so a flight that completes
    // leaves the part facing as it began. The sign flips on the way back.
    if (engine::SceneObject* r = rotateTran.get())
      engine::tween::RotateZ(r->transform(), isForward ? kTurnDegrees : -kTurnDegrees, flight,
                             engine::RotateMode::Relative)
          .SetEase(engine::Ease::Linear);
    isForward = !isForward;
    co_await engine::WaitForSeconds(flight + kRestSeconds);
  }
}

void MovablePhone::OnPlayHit() {
  if (engine::SpriteRenderer* s = phoneSprite.get()) s->SetSprite(off);
  // Stopped so that the next pass cannot set the path playing again after the pause.
  Util::StopRoutineSingleton(*this, throwCo);
  throwCo = {};
  if (engine::TweenPath* path = pathAnim.get()) path->Pause();
}

std::optional<engine::Vector3> MovablePhone::LocalAt(float t) const {
  const engine::TweenPath* path = pathAnim.get();
  if (!path) return std::nullopt;
  const float flight = std::max(path->duration, 0.0f);
  // One flight plus its rest; the rest keeps this above zero, so fmod always has a valid divisor.
  const float turn = flight + kRestSeconds;
  // Forwards, rest, backwards, rest: two turns of the routine.
  const float into = std::fmod(std::max(0.0f, t), 2 * turn);
  // With a 2 s flight a turn is 4.5 s and a cycle 9 s. At t = 1 the point is 1 s along, at 3 it
  // waits at 2 (the far end), at 5.5 it is back at 2 - 1 = 1, and at 8 it rests at 0. The min
  // calls produce the two rests.
  const float along = into < turn ? std::min(into, flight) : flight - std::min(into - turn, flight);
  return path->tween().LocalPositionAt(along);
}

std::optional<ExposureForecast::Exposure> MovablePhone::ExposureAt(float secondsAhead) const {
  if (!isActiveAndEnabled() || !IsRoutineRunning(throwCo)) return std::nullopt;
  const auto local = LocalAt(Now() + secondsAhead - throwStartedAt);
  if (!local) return std::nullopt;
  const engine::Transform* parent = transform().parent();
  return Toward(gradePoint(), transform(), parent ? parent->TransformPoint(*local) : *local, kReach);
}

// =============================================================================================
// Ant

void Ant::onCreate() {
  TargetBehaviour::onCreate();
  antTrans = FindTargetPart(*this, Tag(), "Ant", kTargetStaysStill);
  butterTrans = FindTargetPart(*this, Tag(), "Butter", kTargetStaysStill);
  pathTween = OwnPath();
}

// Old tweens and a pending walk are cleared before anything is placed, because finishing them
// writes to the same transforms. Only then are rotations and position restored and a new lift
// begun.
void Ant::OnReset() {
  TargetBehaviour::OnReset();
  walking = false;
  resetAt = Now();
  if (engine::SceneObject* a = antTrans.get()) engine::tween::Kill(&a->transform(), true);
  if (engine::SceneObject* b = butterTrans.get()) engine::tween::Kill(&b->transform(), true);
  // Completing a lift that a stop paused fires OnLiftComplete: its Move is stale.
  CancelInvoke("Move");
  if (engine::TweenPath* path = pathTween.get()) path->Pause();
  transform().SetLocalRotation(engine::Quaternion::identity());
  if (engine::SceneObject* a = antTrans.get()) a->transform().SetLocalRotation(engine::Quaternion::identity());
  transform().SetLocalPosition(kResetPosition);
  // LiftButterUp uses the butter without testing it, and the walk needs all three parts, so the
  // chain starts only when they are present.
  if (antTrans && butterTrans && pathTween) LiftButterUp();
}

void Ant::LiftButterUp() {
  engine::Transform& butter = butterTrans->transform();
  Util::SetLocalPositionY(butter, kButterFromY);
  // Lift and walk form a chain: 0.7 s delay, 0.3 s lift and 0.5 s pause put the walk 1.5 s after
  // the reset. ExposureAt adds up the same constants.
  engine::tween::LocalMoveY(butter, kButterToY, kLiftSeconds).SetDelay(kLiftDelay).OnComplete([this] {
    OnLiftComplete();
  });
}

void Ant::OnLiftComplete() {
  // The name is the key by which OnReset and Freeze cancel the pending walk, so the strings must
  // match.
  Invoke("Move", kMoveDelay, [this] { Move(); });
}

void Ant::Move() {
  engine::TweenPath* path = pathTween.get();
  // Tested again because the parts may have gone away during the delays since the reset.
  if (!path || !antTrans || !butterTrans) return;
  // From here on ExposureAt reads the path's own clock instead of counting from the reset.
  walking = true;
  path->Restart();
  engine::Transform& ant = antTrans->transform();
  ant.SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
  // These shakes loop without end, so only the pause in Freeze or the kill in OnReset halts them.
  for (engine::Transform* t : {&ant, &butterTrans->transform()})
    engine::tween::ShakeRotation(*t, 0.3f, 20.0f, 5, 90, true).SetLoops(-1, engine::LoopType::Yoyo);
}

// Cancelling the walk covers a hit in the 0.5 s after the lift, when no path is playing yet but
// Move is due. Tweens are paused and not finished, so a half-lifted butter stays where it is.
void Ant::Freeze() {
  if (engine::TweenPath* path = pathTween.get()) path->Pause();
  if (engine::SceneObject* b = butterTrans.get()) engine::tween::Pause(&b->transform());
  if (engine::SceneObject* a = antTrans.get()) engine::tween::Pause(&a->transform());
  CancelInvoke("Move");
}

void Ant::OnPlayHit() { Freeze(); }
void Ant::OnStop() { Freeze(); }

std::optional<ExposureForecast::Exposure> Ant::ExposureAt(float secondsAhead) const {
  const engine::TweenPath* path = pathTween.get();
  if (!path || !isActiveAndEnabled()) return std::nullopt;
  float into = 0;
  if (walking) {
    if (!path->IsPlaying()) return Toward(gradePoint(), transform(), transform().position(), kReach);
    into = path->tween().Elapsed() + secondsAhead;
  } else {
    // Still before the walk; the path has not been made yet on the first reset.
    into = Now() + secondsAhead - (resetAt + kLiftDelay + kLiftSeconds + kMoveDelay);
    if (into <= 0) return Toward(gradePoint(), transform(), transform().position(), kReach);
  }
  const auto world = PathWorldAt(path, into);
  if (!world) return std::nullopt;
  return Toward(gradePoint(), transform(), *world, kReach);
}

// =============================================================================================
// LastLeaf

void LastLeaf::onCreate() {
  TargetBehaviour::onCreate();
  leafShadowGo = FindTargetPart(*this, Tag(), "LeafShadow", "no shadow hides at a hit");
  balloonTextGo = FindTargetPart(*this, Tag(), "BalloonText", "no balloon hides at a hit");
  // Path and turning leaf sit below this child, so without it both stay unset and later calls skip
  // them.
  if (engine::SceneObject* p = FindTargetPart(*this, Tag(), "PathAnim", kTargetStaysStill)) {
    pathAnim = p->GetComponent<engine::TweenPath>();
    if (!pathAnim) LogProblem("no TweenPath on \"PathAnim\"");
    engine::SceneObject* leaf = p->Find("LastLeaf");
    rotateAnim = leaf ? leaf->GetComponent<engine::TweenAnimation>() : nullptr;
    if (!rotateAnim) LogProblem("no TweenAnimation on \"PathAnim/LastLeaf\"");
  }
}

void LastLeaf::OnReset() {
  TargetBehaviour::OnReset();
  if (engine::SceneObject* s = leafShadowGo.get()) s->SetActive(true);
  if (engine::SceneObject* b = balloonTextGo.get()) b->SetActive(true);
  // Rewound and not restarted: the fall has to wait at its start until OnPlayHit plays it.
  if (engine::TweenPath* path = pathAnim.get()) path->Rewind();
  if (engine::TweenAnimation* r = rotateAnim.get()) {
    r->Rewind();
    r->transform().SetRotation(engine::Quaternion::identity());
  }
}

// Unlike the other movers, a hit starts the path here and OnStop is what pauses it.
void LastLeaf::OnPlayHit() {
  if (engine::SceneObject* s = leafShadowGo.get()) s->SetActive(false);
  if (engine::SceneObject* b = balloonTextGo.get()) b->SetActive(false);
  if (engine::TweenPath* path = pathAnim.get()) path->Play();
  if (engine::TweenAnimation* r = rotateAnim.get()) r->Play();
}

void LastLeaf::OnStop() {
  if (engine::TweenAnimation* r = rotateAnim.get()) r->Pause();
  if (engine::TweenPath* path = pathAnim.get()) path->Pause();
}

std::optional<ExposureForecast::Exposure> LastLeaf::ExposureAt(float /*secondsAhead*/) const {
  // Still until it is hit.
  if (!isActiveAndEnabled()) return std::nullopt;
  // The time asked for is ignored because the target does not move before a hit.
  return Toward(gradePoint(), transform(), transform().position(), kReach);
}

// =============================================================================================
// Summer

void Summer::onCreate() {
  TargetBehaviour::onCreate();
  if (engine::SceneObject* leaf = FindTargetPart(*this, Tag(), "Leaf", "the leaf drifts without turning")) {
    rotateAnim = leaf->GetComponent<engine::TweenAnimation>();
    if (!rotateAnim) LogProblem("no TweenAnimation on \"Leaf\"", "the leaf drifts without turning");
  }
  waveGo = FindTargetPart(*this, Tag(), "Wave", "the sea makes no waves");
}

void Summer::OnReset() {
  TargetBehaviour::OnReset();
  // The drift's schedule is counted from here, so this stamp and the first leg below must stay in
  // the same reset.
  resetAt = TweenClockStart();
  transform().SetRotation(engine::Quaternion::identity());
  if (engine::TweenAnimation* r = rotateAnim.get()) {
    r->Kill();
    r->Restart();
  }
  transform().SetLocalPosition(kResetPosition);
  // Ends the old drift before a new one is made. Placed after OnMeetLeftSide it would kill the new
  // leg, and left out, two drifts would move the same transform.
  engine::tween::Kill(&transform());
  OnMeetLeftSide();
  if (waveGo) Util::StartRoutineSingleton(*this, makeWave, MakeWave());
}

// Sends the leaf from x 3 to -3 after a rest; completion starts the opposite leg, so the two
// methods call each other for as long as no leg is paused or killed. A full circuit is 2 * (3 +
// 12) = 30 s.
void Summer::OnMeetLeftSide() {
  engine::tween::LocalMoveX(transform(), -kResetPosition.x, kDriftSeconds)
      .SetDelay(kRestSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { OnMeetRightSide(); });
}

void Summer::OnMeetRightSide() {
  engine::tween::LocalMoveX(transform(), kResetPosition.x, kDriftSeconds)
      .SetDelay(kRestSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { OnMeetLeftSide(); });
}

engine::Routine Summer::MakeWave() {
  for (;;) {
    // Showing the wave runs SummerWave::onEnable, which hides it again when done. It must be
    // hidden before the next pass, which 2.5 s within a 3 s period allows.
    if (engine::SceneObject* w = waveGo.get()) w->SetActive(true);
    co_await engine::WaitForSeconds(kWaveSeconds);
  }
}

// The drift is paused in place and no new wave is started; one already showing plays out by its
// own tweens.
void Summer::OnPlayHit() {
  if (engine::TweenAnimation* r = rotateAnim.get()) r->Pause();
  engine::tween::Pause(&transform());
  Util::StopRoutineSingleton(*this, makeWave);
  makeWave = {};
}

void Summer::OnStop() {
  if (engine::TweenAnimation* r = rotateAnim.get()) r->Kill();
  engine::tween::Kill(&transform());
}

float Summer::LocalXAt(float t) {
  // Rest, drift left, rest, drift right: one circuit.
  const float leg = kRestSeconds + kDriftSeconds;
  const float into = std::fmod(std::max(0.0f, t), 2 * leg);
  const float side = kResetPosition.x;
  // The clamp holds the leaf at its side during the rest. At t = 9 it is (9 - 3) / 12 = 0.5 of the
  // way, so x = 3 - 6 * 0.5 = 0; at t = 20, on the way back, (20 - 15 - 3) / 12 is 1/6, so x = -3
  // + 1 = -2.
  if (into < leg) return side - 2 * side * std::clamp((into - kRestSeconds) / kDriftSeconds, 0.0f, 1.0f);
  return -side + 2 * side * std::clamp((into - leg - kRestSeconds) / kDriftSeconds, 0.0f, 1.0f);
}

std::optional<ExposureForecast::Exposure> Summer::ExposureAt(float secondsAhead) const {
  if (!isActiveAndEnabled() || !engine::tween::IsTweening(&transform())) return std::nullopt;
  // Only x is on the drift's schedule; y and z are kept from the present position.
  engine::Vector3 local = transform().localPosition();
  local.x = LocalXAt(Now() + secondsAhead - resetAt);
  const engine::Transform* parent = transform().parent();
  return Toward(gradePoint(), transform(), parent ? parent->TransformPoint(local) : local, kReach);
}

// =============================================================================================
// SummerWave

void SummerWave::Describe(engine::Fields<SummerWave>& f) { f("showSeconds", &SummerWave::showSeconds); }

void SummerWave::onEnable() {
  // Tweens rather than a routine: a wave every 3 s allocates nothing.
  engine::Transform& t = transform();
  // The last showing ended at full scale and zero alpha, so both are set back before the new
  // tweens start.
  Util::SetLocalScale(t, 0.6f);
  engine::Tween swell = engine::tween::Scale(t, 1.0f, showSeconds).SetEase(engine::Ease::OutQuad);
  if (auto* s = GetComponent<engine::SpriteRenderer>()) {
    Util::SetAlpha(*s, 1);
    engine::tween::FadeTo(*s, 0.0f, showSeconds).SetEase(engine::Ease::InQuad);
  }
  // Hiding hangs on the swell and not on the fade, so a wave without a sprite renderer still hides
  // itself.
  swell.OnComplete([this] { sceneObject()->SetActive(false); });
}

// If the wave is hidden from outside midway, a surviving swell could complete later and hide the
// next showing early, so both tweens end with the component.
void SummerWave::onDisable() {
  engine::tween::Kill(&transform());
  if (auto* s = GetComponent<engine::SpriteRenderer>()) engine::tween::Kill(s);
}

}  // namespace quorl
