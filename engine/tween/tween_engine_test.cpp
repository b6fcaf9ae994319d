// Timelines of single tweens, read through the real frame loop.
#include "engine/tween/tween_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween_testing.h"

namespace engine {
namespace {

using testing_tween::TweenFixture;

// Drives tweens, and one sequence, through whole frames and compares transforms, handles and
// callback counts with values worked out by hand. The tests share one pattern: build a target,
// start a tween on it, step with Frames or RunTo, then check the value, how often callbacks fired
// and whether the handle still lives. A step is 1/60 s, so 60 frames make a second. Frames rarely
// land on the requested time, so expected values are computed from now(), and final checks run a
// little past the end, where the value must be exact.
class TweenTimeline : public TweenFixture {};

TEST_F(TweenTimeline, DelayedTweenReadsItsStartWhenTheDelayEnds) {
  Transform& t = Make()->transform();
  int starts = 0;
  double startedAt = -1;
  tween::LocalMoveX(t, 10, 1).SetDelay(1).SetEase(Ease::Linear).OnStart([&] {
    ++starts;
    startedAt = now();
  });
  RunTo(0.5);
  t.SetLocalPosition({4, 0, 0});  // something else moves it during the delay
  // Stops 0.02 s before the delay ends, more than one frame of about 0.0167 s, so even a frame of
  // overshoot stays inside the delay.
  RunTo(0.98);
  EXPECT_EQ(t.localPosition().x, 4);
  EXPECT_EQ(starts, 0);
  RunTo(1.5);
  EXPECT_EQ(starts, 1);
  EXPECT_GE(startedAt, 1.0 - 1e-5);
  // OnStart can fire only on a frame boundary, so it may come up to one frame after t = 1.
  EXPECT_LT(startedAt, 1.0 + kDt + 1e-5);
  // Travels from 4, the value at t = 1, not from 0.
  EXPECT_NEAR(t.localPosition().x, 4 + 6 * (now() - 1.0), 1e-3);
  RunTo(2.1);
  EXPECT_EQ(t.localPosition().x, 10);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTimeline, DelayAppliesOnceNotPerLoop) {
  Transform& t = Make()->transform();
  int starts = 0;
  // The whole timeline is 1 + 2 * 1 = 3 s. At 2.5 the second pass is half done, so x is near 5.
  Tween tw = tween::LocalMoveX(t, 10, 1).SetDelay(1).SetLoops(2).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  RunTo(2.5);  // second pass starts at 2 without a second delay
  EXPECT_NEAR(t.localPosition().x, 10 * (now() - 2.0), 1e-3);
  EXPECT_EQ(starts, 1);
  RunTo(3.1);
  EXPECT_EQ(t.localPosition().x, 10);
  // Auto-kill is on by default, so finishing the last pass also ends the handle.
  EXPECT_FALSE(tw.IsActive());
}

// Passes run 65 to -65, back to 65, then to -65 again: an odd number of yoyo passes ends on the
// far value, an even one on the start.
TEST_F(TweenTimeline, YoyoOfThreePassesSwingsBetweenTheEnds) {
  Transform& toy = Make()->transform();
  toy.SetLocalEulerAngles({0, 0, 65});
  int steps = 0, completes = 0;
  Tween tw = tween::LocalRotate(toy, {0, 0, -65}, 2)
                 .SetLoops(3, LoopType::Yoyo)
                 .SetEase(Ease::InOutQuad)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { ++completes; });
  auto z = [&] { return Mathf::DeltaAngle(0, toy.localEulerAngles().z); };  // signed
  EXPECT_NEAR(z(), 65, 1e-3);
  RunTo(2.0);
  // RunTo may overshoot the turn by a frame. InOutQuad is nearly flat there: 1/120 of a pass moves
  // 2 * (1/120)^2 * 130, about 0.02 degrees, which fits the tolerance.
  EXPECT_NEAR(z(), -65, 0.05);
  EXPECT_EQ(steps, 1);
  RunTo(4.0);
  EXPECT_NEAR(z(), 65, 0.05);
  EXPECT_EQ(steps, 2);
  RunTo(6.0);
  EXPECT_NEAR(z(), -65, 1e-3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTimeline, FastestRotationFrom65ToMinus65PassesThroughZero) {
  Transform& toy = Make()->transform();
  toy.SetLocalEulerAngles({0, 0, 65});
  // 130 degrees in 2 s is about 1.1 degrees a frame, so some frame must fall close to 0. The other
  // way round is 230 degrees: it would reach 180 and never come nearer to 0 than 65.
  tween::LocalRotate(toy, {0, 0, -65}, 2).SetEase(Ease::Linear);
  float smallest = 360, largest = 0;
  while (now() < 2.05) {
    Frames(1);
    const float z = std::fabs(Mathf::DeltaAngle(0, toy.localEulerAngles().z));
    smallest = std::min(smallest, z);
    largest = std::max(largest, z);
  }
  EXPECT_LT(smallest, 1.5f);    // crosses 0
  EXPECT_LE(largest, 65.001f);  // never the long way round through 180
}

// Euler angles read back wrapped, so ten turns end where they began. The turning is therefore
// summed frame by frame, which works while a frame turns less than 180 degrees; the fastest case
// here turns 3600 / 300 = 12.
TEST_F(TweenTimeline, FullTurnRotationsCountEveryTurn) {
  struct Case {
    RotateMode mode;
    // The turnedBy field is the signed total, not the final angle: -1436 + 4 * 360 = 4, so the
    // Fastest case turns by 4 only.
    float startZ, end, turnedBy;
  };
  const Case cases[] = {
      {RotateMode::FullTurns, 0, 3600, 3600},    // ten turns
      {RotateMode::FullTurns, 0, -2160, -2160},  // six turns the other way
      {RotateMode::FullTurns, -3, 2, 5},         // a start just below 0 reads as -3, not 357
      {RotateMode::Relative, 30, 1080, 1080},    // three turns more
      {RotateMode::Fastest, 0, -1436, 4},        // the same orientation as 4 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Transform& t = Make()->transform();
    t.SetLocalEulerAngles({0, 0, c.startZ});
    // The cases share one clock, so the time is measured from here rather than from zero.
    const double begin = now();
    tween::LocalRotateZ(t, c.end, 5, c.mode).SetEase(Ease::Linear);
    float previous = t.localEulerAngles().z, turned = 0;
    while (now() < begin + 5.1) {
      Frames(1);
      const float z = t.localEulerAngles().z;
      turned += testing_tween::Unwrap(previous, z);
      previous = z;
    }
    EXPECT_NEAR(turned, c.turnedBy, 0.5f);
  }
}

TEST_F(TweenTimeline, KillByTargetLeavesTheValueAndFiresNothing) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
  };
  for (const Case& c : {Case{"once", 1, LoopType::Restart}, Case{"endless restart", -1, LoopType::Restart},
                        Case{"endless yoyo", -1, LoopType::Yoyo}}) {
    SCOPED_TRACE(c.name);
    Transform& t = Make()->transform();
    Transform& other = Make("other")->transform();
    int updates = 0, steps = 0, completes = 0;
    Tween tw = tween::LocalMoveX(t, 10, 2)
                   .SetLoops(c.loops, c.type)
                   .SetEase(Ease::Linear)
                   .OnUpdate([&] { ++updates; })
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
    Tween bystander = tween::LocalMoveX(other, 10, 8).SetEase(Ease::Linear);
    // One second into a two-second pass: x is about 5 and no pass has ended, so the zero step
    // count below is right for the endless cases too.
    Frames(60);
    const float x = t.localPosition().x;
    const int updatesBefore = updates;
    EXPECT_GT(x, 0);
    // Kill by target returns how many tweens it hit; the bystander has another target and is not
    // counted.
    EXPECT_EQ(tween::Kill(&t), 1);
    // Three more seconds, long enough for a surviving tween to finish its pass or loop on and show
    // up in the counters.
    Frames(180);
    EXPECT_EQ(t.localPosition().x, x);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(bystander.IsActive());  // other targets go on
    // 60 + 180 frames are 4 s of the bystander's 8, so it stands at 5.
    EXPECT_NEAR(other.localPosition().x, 10 * 4.0 / 8, 1e-3);
    // It has 4 s left and would otherwise run on into the following cases.
    bystander.Kill();
  }
}

TEST_F(TweenTimeline, KillAndCompleteJumpsToTheEndAndFiresOnCompleteOnce) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    // Seconds after the tween was made; a negative value means killing it while it still waits in
    // its delay.
    double killAt;
    float end;  // where the current pass ends
  };
  // Both endless cases are killed at 3 s, halfway through the second pass. Restart is heading for
  // 10 again, while yoyo is on its way back, so completing it lands on 0.
  for (const Case& c :
       {Case{"once", 1, LoopType::Restart, 1.0, 10}, Case{"endless restart", -1, LoopType::Restart, 3.0, 10},
        Case{"endless yoyo going back", -1, LoopType::Yoyo, 3.0, 0},
        Case{"in its delay", 1, LoopType::Restart, -1, 10}}) {
    SCOPED_TRACE(c.name);
    Transform& t = Make()->transform();
    int completes = 0;
    const double begin = now();
    Tween tw =
        tween::LocalMoveX(t, 10, 2).SetLoops(c.loops, c.type).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    if (c.killAt < 0) {
      // The delay is set before the first frame has run, so after one frame the tween is still
      // waiting with nearly 5 s to go. Completing it must skip the delay as well.
      tw.SetDelay(5);
      Frames(1);
    } else {
      RunTo(begin + c.killAt);
    }
    EXPECT_EQ(tween::Kill(&t, true), 1);
    EXPECT_EQ(t.localPosition().x, c.end);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
    // Two further seconds show that the completed tween neither moves its target nor fires
    // OnComplete again.
    Frames(120);
    EXPECT_EQ(t.localPosition().x, c.end);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTimeline, UnscaledTweensRunAtTimeScaleZeroScaledOnesWait) {
  Transform& menu = Make("menu")->transform();
  Transform& target = Make("target")->transform();
  // The fixture itself is the key of this pause, so the release below has to pass the same
  // pointer.
  Time::HoldPause(this);
  Tween ui = tween::LocalMoveX(menu, 10, 1).SetEase(Ease::Linear).SetUnscaled();
  Tween game = tween::LocalMoveX(target, 10, 1).SetEase(Ease::Linear);
  // 1.5 s of frames, enough to finish the one-second unscaled tween while scaled time stands
  // still.
  Frames(90);
  EXPECT_EQ(menu.localPosition().x, 10);
  EXPECT_FALSE(ui.IsActive());
  EXPECT_EQ(target.localPosition().x, 0);
  // A stopped clock is not a paused tween: it still counts as playing and needs no Play call after
  // the release.
  EXPECT_TRUE(game.IsPlaying());
  Time::ReleasePause(this);
  Frames(90);
  EXPECT_EQ(target.localPosition().x, 10);
}

TEST_F(TweenTimeline, CurveEaseIsEvaluatedAsItIs) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    // With start 2 and end 12 the value is 2 + 10 * curve. Out and back gives 12 at half time and
    // 2 at the end; the overshoot gives 2 + 7.5 = 9.5, then 2 + 15 = 17.
    float peak;  // at half time
    float end;
  };
  const Case cases[] = {
      // Out and back: curve(1) = 0, so the tween ends where it started.
      {"out and back", AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}), 12, 2},
      // Overshoot: neither clamped during the pass nor snapped at the end.
      {"overshoot", AnimationCurve::Linear(0, 0, 1, 1.5f), 9.5f, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make()->transform();
    t.SetLocalPosition({2, 0, 0});
    const double begin = now();
    tween::LocalMoveX(t, 12, 1).SetEase(c.curve);
    RunTo(begin + 0.5);
    // The overshoot curve moves 15 units a second, 0.25 a frame, so the tolerance allows for RunTo
    // stopping a frame late.
    EXPECT_NEAR(t.localPosition().x, c.peak, 0.35f);
    RunTo(begin + 1.1);
    EXPECT_FLOAT_EQ(t.localPosition().x, c.end);
  }
}

TEST_F(TweenTimeline, DefaultEaseIsOutQuadAndCanBeChanged) {
  Transform& a = Make()->transform();
  tween::LocalMoveX(a, 1, 1);
  RunTo(0.5);
  // Moving from 0 to 1 in one second makes x equal the eased progress and now() its input. At 0.5
  // OutQuad gives 0.75, where linear would give 0.5.
  EXPECT_NEAR(a.localPosition().x, EvaluateEase(Ease::OutQuad, static_cast<float>(now())), 1e-4);

  tweens.SetDefaultEase(Ease::Linear);
  // Made after the default was changed, and with no SetEase of its own, so it moves in step with
  // the time since begin.
  Transform& b = Make()->transform();
  const double begin = now();
  tween::LocalMoveX(b, 1, 1);
  RunTo(begin + 0.5);
  EXPECT_NEAR(b.localPosition().x, now() - begin, 1e-4);
}

TEST_F(TweenTimeline, ZeroOrNegativeDurationCompletesAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    // Without a duration the loop count has no meaning: 3 and -1 both end after one step, and an
    // endless tween of zero length must not hang the frame.
    for (int loops : {1, 3, -1}) {
      SCOPED_TRACE(testing::Message() << duration << " " << loops);
      Transform& t = Make()->transform();
      int steps = 0, completes = 0;
      Tween tw = tween::LocalMoveX(t, 7, duration).SetLoops(loops).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
      });
      Frames(1);
      EXPECT_EQ(t.localPosition().x, 7);
      // Dividing elapsed time by a zero duration could yield NaN or infinity.
      EXPECT_TRUE(std::isfinite(t.localPosition().x));
      EXPECT_EQ(steps, 1);
      EXPECT_EQ(completes, 1);
      EXPECT_FALSE(tw.IsActive());
    }
  }
}

TEST_F(TweenTimeline, RelativeEndIsAnOffsetAndAxisTweensCombine) {
  Transform& t = Make()->transform();
  t.SetLocalPosition({3, 1, 5});
  tween::LocalMoveX(t, 2, 1).SetRelative().SetEase(Ease::Linear);
  tween::LocalMoveY(t, -4, 0.5f).SetEase(Ease::Linear);
  Frames(70);
  // Relative x ends at 3 + 2 = 5, while y takes -4 as an absolute end. The two tweens write the
  // same position, so each must leave the other's axis alone, also after the shorter one has
  // ended.
  EXPECT_EQ(t.localPosition(), Vector3(5, -4, 5));  // z untouched
}

TEST_F(TweenTimeline, RestartRewindAndPlayBackwards) {
  Transform& t = Make()->transform();
  int starts = 0;
  // Auto-kill is off so that the same handle can be replayed after reaching either end.
  Tween tw =
      tween::LocalMoveX(t, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnStart([&] { ++starts; });
  RunTo(1.0);
  EXPECT_NEAR(t.localPosition().x, 10 * (now() - 0.5), 1e-3);

  // With the delay: back to the start at once, still for half a second.
  tw.Restart();
  EXPECT_EQ(t.localPosition().x, 0);
  double begin = now();
  // 0.45 s plus a frame of overshoot is still below the 0.5 s delay.
  RunTo(begin + 0.45);
  EXPECT_EQ(t.localPosition().x, 0);
  RunTo(begin + 1.0);
  EXPECT_GT(t.localPosition().x, 0);
  // OnStart belongs to a run, not to the tween's whole life: it fires again each time a restart
  // gets past the delay.
  EXPECT_EQ(starts, 2);

  // Without the delay: moving again from the next frame.
  tw.Restart(false);
  Frames(1);
  EXPECT_NEAR(t.localPosition().x, 10 * kDt, 1e-3);
  EXPECT_EQ(starts, 3);

  // Rewind writes the start value at once and stops there; unlike Restart it does not play on.
  tw.Rewind();
  EXPECT_EQ(t.localPosition().x, 0);
  EXPECT_FALSE(tw.IsPlaying());
  Frames(60);
  EXPECT_EQ(t.localPosition().x, 0);

  // Played to the end it stays, complete, because auto-kill is off.
  tw.Restart(false);
  Frames(70);
  EXPECT_EQ(t.localPosition().x, 10);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_TRUE(tw.IsComplete());

  tw.PlayBackwards();
  begin = now();
  RunTo(begin + 0.5);
  EXPECT_NEAR(t.localPosition().x, 10 - 10 * (now() - begin), 1e-3);
  RunTo(begin + 1.1);
  // Reaching the start backwards stops the tween but keeps it alive, ready for PlayForward.
  EXPECT_EQ(t.localPosition().x, 0);
  EXPECT_FALSE(tw.IsPlaying());
  EXPECT_TRUE(tw.IsActive());

  tw.PlayForward();
  // 70 frames are about 1.17 s, less than the 1.5 s of delay plus pass, so playing forward again
  // must not wait out the delay.
  Frames(70);
  EXPECT_EQ(t.localPosition().x, 10);
}

TEST_F(TweenTimeline, PauseAndPlayByTarget) {
  Transform& t = Make()->transform();
  tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
  Frames(30);
  const float x = t.localPosition().x;
  EXPECT_EQ(tween::Pause(&t), 1);
  // A paused tween does not count as tweening, although Play can still find it by its target.
  EXPECT_FALSE(tween::IsTweening(&t));
  Frames(30);
  EXPECT_EQ(t.localPosition().x, x);
  EXPECT_EQ(tween::Play(&t), 1);
  // 30 + 40 played frames cover the one-second move; the 30 paused ones do not count.
  Frames(40);
  EXPECT_EQ(t.localPosition().x, 10);
  // A null target matches nothing, rather than matching tweens that have no target.
  EXPECT_EQ(tween::Kill(nullptr), 0);
}

TEST_F(TweenTimeline, RestartByTargetReplaysFromTheStart) {
  Transform& t = Make()->transform();
  tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(-1);
  Frames(30);
  EXPECT_EQ(tween::Restart(&t), 1);
  // The start value is written by the call itself, before another frame runs.
  EXPECT_EQ(t.localPosition().x, 0);
  Frames(1);
  EXPECT_NEAR(t.localPosition().x, 10 * kDt, 1e-3);
}

TEST_F(TweenTimeline, HandlesStaySafeAfterTheirTweenDied) {
  Transform& t = Make()->transform();
  Tween old = tween::LocalMoveX(t, 1, 1);
  // Killing bumps the slot's generation, so this handle no longer matches whatever is stored there
  // next.
  old.Kill();
  EXPECT_FALSE(old.IsActive());
  // The freed slot is reused; the old handle must not reach the new tween.
  Tween fresh = tween::LocalMoveX(t, 5, 1).SetEase(Ease::Linear);
  old.Kill();
  old.Pause();
  old.Complete();
  old.Restart();
  // If this reached the new tween, it would loop for ever and report a failure at its end.
  old.SetLoops(-1).OnComplete([] { ADD_FAILURE() << "a dead handle reached a live tween"; });
  EXPECT_TRUE(fresh.IsPlaying());
  Frames(70);
  // Shows that the calls above changed nothing: an endless restart would be near 0.8 after 70
  // frames, and a kill or pause would have left x short of 5.
  EXPECT_EQ(t.localPosition().x, 5);

  Tween none;
  none.Kill();
  none.Play();
  EXPECT_FALSE(none.IsActive());

  // A handle from an engine that is gone is dead too.
  Tween foreign;
  {
    Engine other;
    InstallTweens(other);
    Scene* s = other.CreateScene("other");
    foreign = tween::LocalMoveX(s->CreateObject("o")->transform(), 1, 1);
    EXPECT_TRUE(foreign.IsActive());
  }
  EXPECT_FALSE(foreign.IsActive());
  // The engine behind this handle has been destroyed, so the call has to notice that before
  // touching it.
  foreign.Kill();
}

TEST_F(TweenTimeline, TweenOfADestroyedObjectDiesSilently) {
  SceneObject* o = Make();
  int calls = 0;
  float value = 0;
  Tween move = tween::LocalMoveX(o->transform(), 10, 1).OnUpdate([&] { ++calls; });
  // A generic tween knows only its two functions; SetTarget is what ties its life to the object.
  Tween generic = tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(o);
  Frames(10);
  const int before = calls;
  Scene::Destroy(o);
  Frames(10);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(generic.IsActive());
  EXPECT_LE(calls, before + 1);  // at most the frame of the destroy itself
  // Taken once the destroy has had ten frames to take effect, so a change after this means the
  // tween still runs.
  const float frozen = value;
  Frames(10);
  EXPECT_EQ(value, frozen);
}

TEST_F(TweenTimeline, CallbacksMayKillRestartAndStartTweens) {
  Transform& t = Make()->transform();
  // Legs chained by completion, as an endless circuit is.
  int legs = 0;
  // The function refers to itself by reference, so it has to outlive the tweens whose OnComplete
  // calls it. Odd legs go to 5, even ones back to 0.
  std::function<void()> leg = [&] {
    ++legs;
    const float to = (legs % 2) ? 5.0f : 0.0f;
    tween::LocalMoveX(t, to, 0.25f).SetEase(Ease::Linear).OnComplete([&] { leg(); });
  };
  leg();
  Frames(70);
  // A leg of 0.25 s takes about 15 frames, so 70 frames start at least four.
  EXPECT_GE(legs, 4);
  tween::Kill(&t);

  // A tween that kills itself from its own update, and one that restarts itself.
  Transform& u = Make()->transform();
  int updates = 0;
  // Declared before it is assigned, so that the callback can capture the handle of the very tween
  // being made.
  Tween self;
  self = tween::LocalMoveX(u, 1, 1).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  Frames(10);
  // The kill comes in the third of ten frames, and the rest must not call back.
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(self.IsActive());

  Transform& w = Make()->transform();
  int restarts = 0;
  Tween again;
  // Auto-kill is off, so the handle is still valid inside OnComplete. Two restarts make three runs
  // of about 6 frames; 60 frames leave room to see that no fourth follows.
  again = tween::LocalMoveX(w, 1, 0.1f).SetAutoKill(false).OnComplete([&] {
    if (++restarts < 3) again.Restart();
  });
  Frames(60);
  EXPECT_EQ(restarts, 3);
}

TEST_F(TweenTimeline, GenericTweensOfEveryValueType) {
  struct Fake : Object {
    float f = 0;
    Vector2 v2{};
    Vector3 v3{};
    Color c{1, 0, 0, 1};
    Color color() const { return c; }
    void SetColor(Color x) { c = x; }
  } fake;
  Fake* p = &fake;
  tween::To([p] { return p->f; }, [p](float v) { p->f = v; }, 2.0f, 0.5f);
  tween::To([p] { return p->v2; }, [p](Vector2 v) { p->v2 = v; }, Vector2{1, 2}, 0.5f);
  tween::To([p] { return p->v3; }, [p](Vector3 v) { p->v3 = v; }, Vector3{1, 2, 3}, 0.5f);
  tween::FadeTo(fake, 0.25f, 0.5f);
  Frames(40);
  EXPECT_EQ(fake.f, 2);
  EXPECT_EQ(fake.v2, Vector2(1, 2));
  EXPECT_EQ(fake.v3, Vector3(1, 2, 3));
  EXPECT_EQ(fake.c, Color(1, 0, 0, 0.25f));  // only the alpha moved
  tween::ColorTo(fake, Color(0, 0, 1, 1), 0.5f);
  // ColorTo registers the object as its target by itself. The earlier tweens have ended, so this
  // one alone makes the answer true.
  EXPECT_TRUE(tween::IsTweening(&fake));
  Frames(40);
  EXPECT_EQ(fake.c, Color(0, 0, 1, 1));
}

// Stand-ins with the accessors of a UI rectangle, a camera and a trail.
struct FakeRect : Object {
  Vector2 anchored{}, size{};
  Vector2 anchoredPosition() const { return anchored; }
  void SetAnchoredPosition(Vector2 v) { anchored = v; }
  Vector2 sizeDelta() const { return size; }
  void SetSizeDelta(Vector2 v) { size = v; }
};
struct FakeCamera : Object {
  Vector3 at{0, 0, -10};
  Vector3 position() const { return at; }
  void SetPosition(Vector3 p) { at = p; }
};
struct FakeTrail : Object {
  Color material = Color::white();
  // Named differently from color() in the Fake above; FadeTo works with either accessor.
  Color GetColor() const { return material; }
  void SetColor(Color c) { material = c; }
};

TEST_F(TweenTimeline, HelpersForWidgetsCamerasAndTrails) {
  FakeRect rect;
  FakeCamera cam;
  FakeTrail trail;
  // The setter takes both axes, so this tween must reread y whenever it writes. A y remembered
  // from the start would put 0 back after the other tween had reached -50.
  tween::AnchorPosX(rect, 100, 0.5f);
  tween::AnchorPosY(rect, -50, 0.25f);  // one axis each: both land
  tween::SizeDelta(rect, {300, 200}, 0.5f);
  tween::Move(cam, {4, 2, -10}, 0.5f);
  tween::FadeTo(trail, 0, 0.5f);
  Frames(40);
  EXPECT_EQ(rect.anchored, Vector2(100, -50));
  EXPECT_EQ(rect.size, Vector2(300, 200));
  EXPECT_EQ(cam.at, Vector3(4, 2, -10));
  EXPECT_EQ(trail.material, Color(1, 1, 1, 0));

  tween::AnchorPos(rect, {0, 0}, 1);
  tween::Move(cam, {0, 0, -10}, 1);
  Frames(10);
  // The tweens made earlier in the test are over, so the count covers AnchorPos alone.
  EXPECT_EQ(tween::Kill(&rect), 1);  // each is its own target
  EXPECT_TRUE(tween::IsTweening(&cam));
  EXPECT_EQ(tween::Kill(&cam, true), 1);
  EXPECT_EQ(cam.at, Vector3(0, 0, -10));
}

TEST_F(TweenTimeline, ManyTweensReuseThePool) {
  Transform& t = Make()->transform();
  for (int round = 0; round < 3; ++round) {
    // Three rounds make 1800 tweens. Without reuse the pool would outgrow the 1024 slots allowed
    // below.
    for (int i = 0; i < 600; ++i) tween::LocalMoveX(t, 1, 0.1f);
    Frames(10);
    // A round has to leave nothing active, or the next one would need new slots beside the old.
    EXPECT_EQ(tweens.activeCount(), 0u);
  }
  EXPECT_LE(tweens.poolCapacity(), 1024u);
}

// A throwing callback is game code: the engine's guard logs it and the tween,
// the sequence and the frame go on.
TEST_F(TweenTimeline, ThrowingCallbacksAreLoggedAndTheTimelinesGoOn) {
  // Drops lines logged before, so that the count at the end covers this test alone.
  Log::ClearLines();
  Transform& t = Make("thrower")->transform();
  int laterCallbacks = 0;
  tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).OnStart([] { throw std::runtime_error("start boom"); });
  Sequence seq = tween::NewSequence();
  seq.AppendInterval(0.2f);
  seq.AppendCallback([] { throw std::runtime_error("callback boom"); });
  seq.AppendInterval(0.2f);
  // Comes 0.2 s after the throwing callback in the same sequence, so it runs only if the sequence
  // survived the exception.
  seq.AppendCallback([&] { ++laterCallbacks; });
  RunTo(1);
  EXPECT_EQ(t.localPosition().x, 10);
  EXPECT_EQ(laterCallbacks, 1);
  int lines = 0;
  for (const std::string& line : Log::Lines()) {
    if (line.find("tween onStart threw: start boom") != std::string::npos) ++lines;
    if (line.find("sequence callback threw: callback boom") != std::string::npos) ++lines;
  }
  // One line for each throw: a swallowed exception or one logged twice would change the sum.
  EXPECT_EQ(lines, 2);
}

}  // namespace
}  // namespace engine
