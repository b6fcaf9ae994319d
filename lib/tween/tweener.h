// Tween components: one component per animated property, attached to the
// object it animates, configured in the scene and driven by a routine of its
// own.
//
//   {"type": "PositionTween", "fromLocalPos": [0, 0, 0], "toLocalPos": [0, 2, 0],
//    "duration": 1.5, "isLoop": true, "ignoreTimeScale": false, "playOnEnable": true}
//
// Tweener owns the timing; each subclass only knows its property (how to
// apply the start value, the end value and the value at a progress).
//
// Timing of one Play():
// 1. Wait `startDelay` (real time when `ignoreTimeScale`, game time
//    otherwise); 0 or less waits nothing.
// 2. IsPlaying() turns true, onStart fires, OnTweenStart() resets the pass.
// 3. While progress < 1, each frame adds its time (unscaled or scaled) and
//    applies the value: the first value is already advanced by the frame the
//    pass starts in, the last one is the value at progress 1.
// 4. In the frame after that, onStepComplete fires. A looping tweener starts
//    the next pass from the start value in the same frame (never backwards,
//    onStart not again); otherwise IsPlaying() turns false, the exact end
//    value is applied and onEnd fires.
//
// A `duration` of 0 or less (or NaN) completes at once at the end value and
// never loops: a looping one would restart in the same frame for ever, so it
// is logged and treated as a single pass.
//
// Play() restarts from the start value (from and to are not re-read from the
// property); it starts nothing when the component is not active and enabled.
// Stop() leaves the property where it is; a looping tweener then fires onEnd,
// even if it was still in its delay. Disabling the component ends the
// routine too (without onEnd); a `playOnEnable` tweener then snaps back to
// its start value and replays from the start at its next enable.
//
// Callbacks may call Play() or Stop() on the same tweener: the routine that
// fired them notices and goes no further.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/curve.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Orvo::Tween {

class Tweener : public engine::Component {
 public:
  // Authored.
  float duration = 1;
  float startDelay = 0;
  bool ignoreTimeScale = true;
  bool isLoop = false;
  bool playOnEnable = false;

  // Set by code; may be empty.
  std::function<void()> onStart;
  std::function<void()> onStepComplete;
  std::function<void()> onEnd;

  // (Re)starts the tween with its current settings.
  void Play();
  // Ends the routine where it is; a looping tweener fires onEnd.
  void Stop();
  // By default: the start value at once and startDelay back to its authored
  // value, a running tween left running.
  virtual void PlayReverse();
  virtual void ResetToBegining() = 0;
  virtual void ToEndFrame() = 0;
  // From the start of the first pass (after the delay) until a non-looping
  // tween completes, it is stopped or its routine ends with the component.
  bool IsPlaying() const { return isPlaying; }
  // min(elapsed / duration, 1); 1 for a duration of 0 or less.
  float GetProgress() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  static void Describe(engine::Fields<Tweener>& f);

 protected:
  // Elapsed time back to 0; subclasses also compute their change here.
  virtual void OnTweenStart() { timeSinceStartTween = 0; }
  // The value at GetProgress().
  virtual void OnTween() = 0;
  // The exact end value.
  virtual void OnTweenEnd() = 0;

  // For log lines: the object's path and the component type.
  std::string Where() const;

  float originalStartDelay = 0;
  bool isPlaying = false;
  float timeSinceStartTween = 0;
  engine::RoutineHandle tween;

 private:
  engine::Routine Tween(uint32_t serial);
  engine::Routine WaitForStartDelay();
  bool HasPassLength() const { return duration > 0; }
  float FrameTime() const;
  // Stops the routine without callbacks; later steps of it see a new serial.
  void EndRoutine();

  uint32_t playSerial = 0;
  bool reportedZeroLoop = false;
};

// A tweener whose value follows `animCurve` over the progress: value = from +
// (to - from) x animCurve(progress). The curve may overshoot; without keys
// it is linear.
class CurveTweener : public Tweener {
 public:
  engine::AnimationCurve animCurve;  // authored

  static void Describe(engine::Fields<CurveTweener>& f);

 protected:
  float CurvedProgress() const;
};

}  // namespace Orvo::Tween
