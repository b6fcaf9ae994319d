// Sequences: timelines of tweens and callbacks.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween_testing.h"

namespace engine {
namespace {

using testing_tween::TweenFixture;

// Adds nothing to TweenFixture; the subclass only gives these tests a suite name of their own.
class SequenceTimeline : public TweenFixture {};

// The stage transition: to the board, a pause, on to the stage; the board
// changes at 0.51 s and the stage grows from 1.14 s.
TEST_F(SequenceTimeline, ReachesEachValueAtItsTimeAndFiresTheInsertedCallbackOnce) {
  Transform& cam = Make("cam")->transform();
  Transform& element = Make("element")->transform();
  cam.SetPosition({0, 0, -10});
  element.SetLocalScale({0.25f, 0.25f, 0.25f});
  const Vector3 board{-8, 3, -10};
  const Vector3 stage{5, 0, -10};
  int shown = 0, completed = 0;
  Sequence seq = tween::NewSequence();
  seq.Append(tween::Move(cam, board, 0.64f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .Append(tween::Move(cam, stage, 0.64f).SetEase(Ease::Linear))
      .InsertCallback(0.51f, [&] { ++shown; })
      .Insert(1.14f, tween::Scale(element, 1.0f, 0.64f).SetEase(Ease::Linear));
  // These setters return Tween&, which has no Append or Insert, so in one chain the sequence calls
  // must come first.
  seq.SetTarget(&cam).OnComplete([&] { ++completed; });
  // 0.64 + 0.5 + 0.64 = 1.78. The scale inserted at 1.14 also ends at 1.78, so it does not
  // lengthen the timeline.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.78f);

  RunTo(0.32);
  // Worked out from now() rather than 0.32, so the check does not rely on the run stopping at
  // exactly that time.
  EXPECT_NEAR(cam.position().x, board.x * now() / 0.64, 1e-3);
  EXPECT_NEAR(cam.position().y, board.y * now() / 0.64, 1e-3);
  RunTo(0.50);
  EXPECT_EQ(shown, 0);
  RunTo(0.52);
  EXPECT_EQ(shown, 1);
  RunTo(0.65);
  // The move ended at 0.64, and the exact comparison demands that it lands on the end value
  // itself, with no rounding left over.
  EXPECT_EQ(cam.position(), board);
  RunTo(1.13);
  EXPECT_EQ(cam.position(), board);
  EXPECT_EQ(element.localScale().x, 0.25f);
  RunTo(1.46);
  // The second move and the scale both start at 1.14 and last 0.64, so one fraction serves both:
  // at 1.46 it is 0.5, giving x = -8 + 13 * 0.5 = -1.5 and a scale of 0.625.
  const double f = (now() - 1.14) / 0.64;
  EXPECT_NEAR(cam.position().x, board.x + (stage.x - board.x) * f, 1e-3);
  EXPECT_NEAR(element.localScale().x, 0.25 + 0.75 * f, 1e-3);
  RunTo(1.80);
  EXPECT_EQ(cam.position(), stage);
  EXPECT_EQ(element.localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(completed, 1);
  // Auto-kill was left on, so completing also ended the sequence and its handle reads as inactive.
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTimeline, EndlessLoopFiresNestedCallbacksEveryLoop) {
  Transform& a = Make("a")->transform();
  Transform& b = Make("b")->transform();
  int aDone = 0, bDone = 0, atStart = 0, atEnd = 0, loops = 0;
  Sequence seq = tween::NewSequence();
  seq.Append(tween::LocalRotate(a, {0, 0, -45}, 1.5f).OnComplete([&] { ++aDone; }))
      .Append(tween::LocalRotate(b, {0, 0, 45}, 1.5f).OnComplete([&] { ++bDone; }))
      .InsertCallback(0, [&] { ++atStart; })
      .AppendCallback([&] { ++atEnd; });
  // An endless sequence has no last pass to complete, so the passes are counted with
  // OnStepComplete.
  seq.SetLoops(-1).OnStepComplete([&] { ++loops; });
  RunTo(9.05);  // loops start at 0, 3, 6 and 9
  EXPECT_EQ(aDone, 3);
  EXPECT_EQ(bDone, 3);
  EXPECT_EQ(atEnd, 3);
  EXPECT_EQ(loops, 3);
  // One more than the others: the callback at 0 has already fired for the fourth pass, which is
  // only 0.05 s old.
  EXPECT_EQ(atStart, 4);
  // Each loop starts from the start values: b is back at rest, a on its way.
  EXPECT_NEAR(Mathf::DeltaAngle(0, b.localEulerAngles().z), 0, 1e-3);
  // Negative because a turns towards -45 and is a little way into its 1.5 s.
  EXPECT_LT(Mathf::DeltaAngle(0, a.localEulerAngles().z), 0);
  EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTimeline, BuiltOnceItCanBePausedAndRestartedWhenAutoKillIsOff) {
  Transform& t = Make()->transform();
  int calls = 0, completes = 0;
  Sequence seq = tween::NewSequence();
  // The callback at 0.5 lies inside the first move and leaves the end at 1, so the y move runs
  // from 1 to 2.
  seq.Append(tween::LocalMoveX(t, 4, 1).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { ++calls; })
      .Append(tween::LocalMoveY(t, 2, 1).SetEase(Ease::Linear));
  seq.SetAutoKill(false).OnComplete([&] { ++completes; });
  RunTo(0.75);
  seq.Pause();
  // Taken after Pause(), so any movement during the next 60 frames would show up as a difference.
  const Vector3 paused = t.localPosition();
  Frames(60);
  EXPECT_EQ(t.localPosition(), paused);
  seq.Play();
  RunTo(3.0);
  EXPECT_EQ(t.localPosition(), Vector3(4, 2, 0));
  EXPECT_TRUE(seq.IsActive());
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completes, 1);

  seq.Restart();
  // Checked with no frame in between: Restart itself puts both axes back, not the step after it.
  EXPECT_EQ(t.localPosition(), Vector3(0, 0, 0));
  const double begin = now();
  RunTo(begin + 2.1);
  EXPECT_EQ(t.localPosition(), Vector3(4, 2, 0));
  // The restarted run crosses 0.5 and reaches the end again, so each count goes from 1 to 2.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(completes, 2);

  seq.Rewind();
  EXPECT_EQ(t.localPosition(), Vector3(0, 0, 0));
  // Rewind goes back like Restart but leaves the sequence paused.
  EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(SequenceTimeline, JoinInsertAndPrependPlaceTweens) {
  Transform& t = Make()->transform();
  Sequence seq = tween::NewSequence();
  seq.Append(tween::LocalMoveX(t, 1, 1).SetEase(Ease::Linear))
      .Join(tween::LocalMoveY(t, 1, 2).SetEase(Ease::Linear))  // from 0 with the first
      .Insert(3, tween::LocalMoveZ(t, 1, 1).SetEase(Ease::Linear))
      .PrependInterval(0.5f);
  // Before the shift x runs 0 to 1, y 0 to 2 and z 3 to 4; moving all of it by 0.5 gives 4.5.
  EXPECT_FLOAT_EQ(seq.Duration(), 4.5f);
  RunTo(0.45);
  EXPECT_EQ(t.localPosition(), Vector3(0, 0, 0));
  RunTo(1.6);
  EXPECT_EQ(t.localPosition().x, 1);
  // y now runs from 0.5 to 2.5, so at 1.6 it stands at 1.1 / 2 = 0.55, while x finished at 1.5.
  EXPECT_NEAR(t.localPosition().y, (now() - 0.5) / 2, 1e-3);
  RunTo(3.4);
  // Inserted at 3, but the interval added later moved z's start to 3.5.
  EXPECT_EQ(t.localPosition().z, 0);
  RunTo(4.6);
  EXPECT_EQ(t.localPosition(), Vector3(1, 1, 1));
}

TEST_F(SequenceTimeline, YoyoLoopPlaysTheTimelineBackwards) {
  Transform& t = Make()->transform();
  int crossings = 0;
  Sequence seq = tween::NewSequence();
  seq.Append(tween::LocalMoveX(t, 2, 1).SetEase(Ease::Linear))
      .Append(tween::LocalMoveY(t, 2, 1).SetEase(Ease::Linear))
      .InsertCallback(1.5f, [&] { ++crossings; });
  // Two passes of 2 s: 0 to 2 forwards, then 2 to 4 backwards, where time T shows the timeline at
  // 4 - T.
  seq.SetLoops(2, LoopType::Yoyo);
  RunTo(2.5);  // half a second back: y going down, x still at 2
  EXPECT_EQ(t.localPosition().x, 2);
  EXPECT_NEAR(t.localPosition().y, 2 - 2 * (now() - 2.0), 1e-3);
  RunTo(3.5);
  EXPECT_EQ(t.localPosition().y, 0);
  // At 3.5 the timeline stands at 0.5: y is back at its start and x is halfway, at 1.
  EXPECT_NEAR(t.localPosition().x, 2 - 2 * (now() - 3.0), 1e-3);
  RunTo(4.1);
  EXPECT_EQ(t.localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(crossings, 2);  // once each way
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTimeline, OnlyFreshTweensJoinAndOnlyBeforeItPlays) {
  Transform& t = Make()->transform();
  Tween started = tween::LocalMoveX(t, 1, 1);
  // One frame is enough to start the tween, after which it no longer counts as fresh.
  Frames(1);
  Sequence seq = tween::NewSequence();
  seq.Append(started);  // refused: already playing on its own
  EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
  EXPECT_TRUE(Log::Contains("only a fresh tween can join a sequence"));

  Sequence other = tween::NewSequence();
  other.Append(tween::LocalMoveY(t, 1, 1));
  Frames(1);
  Tween late = tween::LocalMoveZ(t, 1, 0.5f).SetEase(Ease::Linear);
  other.Append(late);  // refused: the sequence is playing
  EXPECT_FLOAT_EQ(other.Duration(), 1.0f);
  Frames(40);
  EXPECT_EQ(t.localPosition().z, 1);  // it ran on its own

  // A part is driven by its sequence; its own controls do nothing.
  Sequence third = tween::NewSequence();
  Tween part = tween::LocalMoveX(Make()->transform(), 1, 1);
  third.Append(part);
  part.Kill();
  part.Pause();
  EXPECT_TRUE(part.IsActive());
  EXPECT_TRUE(part.IsPlaying());
  // Killing the sequence takes its parts with it, which is the only way this part's handle dies
  // here.
  third.Kill();
  EXPECT_FALSE(part.IsActive());
}

TEST_F(SequenceTimeline, KillFiresNothingAndKillCompleteEndsAnEndlessSequence) {
  Transform& t = Make()->transform();
  int partDone = 0, completes = 0;
  Sequence seq = tween::NewSequence();
  seq.Append(tween::LocalMoveX(t, 3, 1).OnComplete([&] { ++partDone; })).Append(tween::LocalMoveY(t, 3, 1));
  seq.SetLoops(-1).SetTarget(&t).OnComplete([&] { ++completes; });
  RunTo(3.5);  // second loop, x done again, y on its way
  // Passes last 2 s and x takes the first second of each, so it completed at 1 and at 3.
  EXPECT_EQ(partDone, 2);
  // The parts have t as their target too, yet the result is 1: only the top-level sequence is
  // counted.
  EXPECT_EQ(tween::Kill(&t, true), 1);
  // An endless loop jumps to the end of the pass it is in, so y goes straight to 3.
  EXPECT_EQ(t.localPosition(), Vector3(3, 3, 0));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(partDone, 2);  // parts' callbacks do not fire on a jump
  Frames(120);
  EXPECT_EQ(t.localPosition(), Vector3(3, 3, 0));
  EXPECT_FALSE(seq.IsActive());

  Transform& u = Make()->transform();
  Sequence quiet = tween::NewSequence();
  quiet.Append(tween::LocalMoveX(u, 3, 1).OnComplete([&] { ++partDone; })).SetTarget(&u);
  Frames(20);
  const Vector3 at = u.localPosition();
  EXPECT_EQ(tween::Kill(&u), 1);
  Frames(120);
  // A plain kill leaves the value where it stood; it neither goes back nor jumps to the end.
  EXPECT_EQ(u.localPosition(), at);
  EXPECT_EQ(partDone, 2);
}

TEST_F(SequenceTimeline, SequencesNestAndTheirCallbacksFireEveryOuterLoop) {
  Transform& t = Make()->transform();
  int inner = 0, outerLoops = 0;
  Sequence in = tween::NewSequence();
  in.Append(tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear)).InsertCallback(0.25f, [&] { ++inner; });
  Sequence out = tween::NewSequence();
  out.AppendInterval(0.5f).Append(in).Append(tween::LocalMoveY(t, 1, 0.5f).SetEase(Ease::Linear));
  out.SetLoops(3).OnStepComplete([&] { ++outerLoops; });
  // 0.5 of waiting, 0.5 of the inner sequence and 0.5 of the y move; three loops end at 4.5.
  EXPECT_FLOAT_EQ(out.Duration(), 1.5f);
  RunTo(0.9);
  // The inner sequence starts at 0.5 and covers one unit in 0.5 s, hence the factor 2. Its
  // callback at 0.25 falls at 0.75 on the outer timeline.
  EXPECT_NEAR(t.localPosition().x, 2 * (now() - 0.5), 1e-3);
  EXPECT_EQ(inner, 1);
  RunTo(4.6);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(outerLoops, 3);
  EXPECT_EQ(t.localPosition(), Vector3(1, 1, 0));
  // The inner handle ends together with the outer sequence that took it in.
  EXPECT_FALSE(in.IsActive());
}

TEST_F(SequenceTimeline, UnscaledSequenceRunsWhilePaused) {
  Transform& t = Make()->transform();
  Time::HoldPause(this);
  Sequence seq = tween::NewSequence();
  seq.Append(tween::LocalMoveX(t, 1, 0.5f)).AppendInterval(0.2f).Append(tween::LocalMoveY(t, 1, 0.3f));
  seq.SetUnscaled();
  // The timeline is 0.5 + 0.2 + 0.3 = 1.0 long, so it must be over by now despite the pause.
  RunTo(1.1);
  EXPECT_EQ(t.localPosition(), Vector3(1, 1, 0));
  // A failed EXPECT does not leave the function, so the hold is released whatever the result
  // above.
  Time::ReleasePause(this);
}

TEST_F(SequenceTimeline, APartWhoseObjectIsDestroyedStopsWritingTheRestGoesOn) {
  SceneObject* doomed = Make("doomed");
  Transform& t = Make("t")->transform();
  Sequence seq = tween::NewSequence();
  seq.Append(tween::LocalMoveX(doomed->transform(), 1, 1)).Join(tween::LocalMoveX(t, 1, 1));
  Frames(10);
  // Both moves are under way here. The sequence itself was given no target, so the destroyed
  // object concerns only the first part.
  Scene::Destroy(doomed);
  RunTo(1.2);
  EXPECT_EQ(t.localPosition().x, 1);
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace engine
