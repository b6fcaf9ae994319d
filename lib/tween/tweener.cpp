/*
 * Advances elapsed time frame by frame and lets subclass hooks turn it into a property value. Play
 * starts a routine with a fresh serial, and stopping or disabling raises the serial too; after
 * onStart and onStepComplete the routine compares its own copy and leaves if it is outdated. The
 * hooks and the loop share the elapsed time, which OnTweenStart sets back to 0 for each pass.
 */
#include "lib/tween/tweener.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "lib/test/logger.h"
#include "lib/util/util.h"
#include "lib/util/yielders.h"

namespace Orvo::Tween {

namespace {
constexpr const char* kTag = "[ Tweener ]";
}

void Tweener::Describe(engine::Fields<Tweener>& f) {
  f("duration", &Tweener::duration);
  f("startDelay", &Tweener::startDelay);
  f("ignoreTimeScale", &Tweener::ignoreTimeScale);
  f("isLoop", &Tweener::isLoop);
  f("playOnEnable", &Tweener::playOnEnable);
}

std::string Tweener::Where() const {
  return "\"" + (sceneObject() ? sceneObject()->path() : std::string("?")) + "\" " + TypeName();
}

float Tweener::GetProgress() const {
  // Guards the division. The comparison in HasPassLength is also false for NaN, which therefore
  // counts as finished.
  if (!HasPassLength()) return 1;
  return std::min(timeSinceStartTween / duration, 1.0f);
}

float Tweener::FrameTime() const {
  return ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

void Tweener::onCreate() { originalStartDelay = startDelay; }

void Tweener::onEnable() {
  if (playOnEnable) Play();
}

void Tweener::onDisable() {
  // The routine ends with the object; a disabled component on an active
  // object must not keep writing its property either.
  EndRoutine();
  if (playOnEnable) ResetToBegining();
}

void Tweener::Play() {
  // Raised before the routine is created, so the new one carries the current serial and the old
  // one an outdated one.
  ++playSerial;
  isPlaying = false;
  Util::Util::StartRoutineSingleton(*this, tween, Tween(playSerial));
}

void Tweener::Stop() {
  // Asked before EndRoutine clears the handle; afterwards nothing would be left to tell a running
  // loop from an idle one.
  const bool wasRunning = tween && IsRoutineRunning(tween);
  EndRoutine();
  if (wasRunning && isLoop && onEnd) onEnd();
}

void Tweener::EndRoutine() {
  ++playSerial;
  isPlaying = false;
  if (tween) StopRoutine(tween);
  tween = {};
}

void Tweener::PlayReverse() {
  ResetToBegining();
  startDelay = originalStartDelay;
}

engine::Routine Tweener::WaitForStartDelay() {
  if (ignoreTimeScale) {
    co_await Routine::Yielders::WaitForRealSeconds(startDelay);
  } else {
    co_await engine::WaitForSeconds(startDelay);
  }
}

engine::Routine Tweener::Tween(uint32_t serial) {
  // A callback that restarted or stopped this tweener bumped the serial; the
  // old routine then stops at once instead of fighting the new one.
  const auto superseded = [this, serial] { return serial != playSerial; };
  if (startDelay > 0) co_await WaitForStartDelay();

  isPlaying = true;
  if (onStart) onStart();
  // Without this exit the old routine would reset the elapsed time of a run that onStart has just
  // begun.
  if (superseded()) co_return;
  OnTweenStart();

  const bool loop = isLoop && HasPassLength();
  if (isLoop && !loop && !reportedZeroLoop) {
    reportedZeroLoop = true;
    Orvo::Test::Logger::Warning(
        fmt::format("{} loops with a duration of {:g}; it ends at once at its end value instead", Where(), duration),
        kTag);
  }
  while (true) {
    while (GetProgress() < 1) {
      // Added before the value is applied: with a duration of 1 and frames of 1/16 s the first
      // value is at 1/16 and the sixteenth at 1.
      timeSinceStartTween += FrameTime();
      OnTween();
      co_await engine::NextFrame();
    }
    if (onStepComplete) onStepComplete();
    if (superseded()) co_return;
    if (!loop) break;
    OnTweenStart();
  }
  // Cleared before onEnd, so the callback finds the tween finished and may play it again.
  isPlaying = false;
  OnTweenEnd();
  if (onEnd) onEnd();
}

void CurveTweener::Describe(engine::Fields<CurveTweener>& f) {
  f.Base<Tweener>();
  f("animCurve", &CurveTweener::animCurve);
}

float CurveTweener::CurvedProgress() const {
  const float progress = GetProgress();
  return animCurve.empty() ? progress : animCurve.Evaluate(progress);
}

}  // namespace Orvo::Tween
