// The sway of one aim line, through the real frame loop at 60 frames a second.
#include "game/shooting/aim_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/tween/tween_engine.h"
#include "game/shooting/shooting_test_scene.h"

namespace quorl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test builds its own line, starts it and drives it with Tick(). The engine owns the scene,
// while object and line are plain pointers into the latest one, so a pointer kept from before
// another Build() is dead.
class AimLineTest : public ::testing::Test {
 protected:
  // A fresh engine and scene with one line.
  AimLine* Build(engine::Vector2 sway, engine::Vector2 swayRandom, float duration = 1.0f) {
    // Destroyed before the next one is made, so two engines never exist at once; a plain
    // assignment would construct the new one first.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    // StartAiming() and the lock animations both call into the tweens, so these have to be
    // installed before a line is used.
    engine::InstallTweens(*engine);
    engine::Scene* scene = engine->CreateScene("line");
    // The fields are written between BeginBuild() and EndBuild() so that onCreate(), which copies
    // duration and sway as the origin values, sees the authored ones.
    scene->BeginBuild();
    object = scene->CreateObject("HorizontalAimLine");
    line = object->AddComponent<AimLine>();
    line->sway = sway;
    line->swayRandom = swayRandom;
    line->duration = duration;
    // A centre away from zero, so that a line placed without regard to its aim shows up as an
    // offset.
    line->aim = {0, 2};
    // Out to the displacement and back, positive all the way: the sign of the
    // offset tells a positive segment from a negative one.
    line->positiveSwayCurve = engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
    // The same curve serves both sides because the displacement already carries the sign: a
    // negative segment is a positive curve times a negative vector.
    line->negativeSwayCurve = line->positiveSwayCurve;
    line->lockCurve = engine::AnimationCurve::Linear();
    scene->EndBuild();
    return line;
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
  }
  engine::Vector2 Offset() const { return line->CurrentPosition() - line->aim; }

  std::unique_ptr<engine::Engine> engine;
  engine::SceneObject* object = nullptr;
  AimLine* line = nullptr;
};

TEST_F(AimLineTest, SegmentsReachTheirSideOfTheCentreWithinTheRandomSpread) {
  struct Case {
    engine::Vector2 sway;
    engine::Vector2 swayRandom;
  };
  // With sway 3.5 and spread 0.5 a positive segment reaches 3.0 to 3.5 and a negative one -3.5 to
  // -3.0. In the last case both axes move, x reaching 0.75 to 1 and y 1 to 2 on the positive side.
  const std::vector<Case> cases = {
      {{0, 3.5f}, {0, 0.5f}},  // the horizontal line: y only
      {{3.5f, 0}, {0.5f, 0}},  // the vertical line: x only
      {{1, 2}, {0.25f, 1}},
  };
  for (const Case& c : cases) {
    Build(c.sway, c.swayRandom);
    line->StartAiming();
    int positives = 0;
    int negatives = 0;
    // A value no segment can have, so the first one is counted too.
    engine::Vector2 last{1e9f, 1e9f};
    for (int frame = 0; frame < 60 * 30; ++frame) {
      const engine::Vector2 d = line->SegmentSway();
      // The displacement is drawn once per segment and neighbouring segments lie on opposite
      // sides, so a change marks a new segment.
      if (d.x != last.x || d.y != last.y) {
        last = d;
        // Which side this segment goes to shows in the sign of its larger axis.
        const bool positive = (c.sway.y >= c.sway.x) ? d.y > 0 : d.x > 0;
        for (float axis : {0.0f, 1.0f}) {
          const float s = axis == 0 ? c.sway.x : c.sway.y;
          const float r = axis == 0 ? c.swayRandom.x : c.swayRandom.y;
          const float v = axis == 0 ? d.x : d.y;
          if (positive) {
            EXPECT_GE(v, s - r - 1e-5f);
            EXPECT_LE(v, s + 1e-5f);
          } else {
            EXPECT_GE(v, -s - 1e-5f);
            EXPECT_LE(v, r - s + 1e-5f);
          }
        }
        (positive ? positives : negatives)++;
      }
      // The line is always on the segment's displacement, between the centre
      // and its end.
      const engine::Vector2 off = Offset();
      // The cross product of offset and displacement is zero when they are parallel.
      EXPECT_NEAR(off.x * d.y, off.y * d.x, 1e-3f) << "off the displacement line";
      // The curve peaks at 1 halfway, so the offset cannot be longer than the displacement.
      EXPECT_LE(off.magnitude(), d.magnitude() + 1e-4f);
      Tick();
    }
    // 30 s of 1 s segments: alternating, the first one negative.
    EXPECT_GE(positives, 14);
    // The sides alternate from a negative start, so the negatives are level with the positives or
    // one ahead.
    EXPECT_GE(negatives, positives);
    EXPECT_LE(negatives, positives + 1);
  }
}

TEST_F(AimLineTest, AHorizontalLineNeverMovesSideways) {
  Build({0, 3.5f}, {0, 0.5f});
  line->StartAiming();
  float lowest = 0;
  float highest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    Tick();
    // Exactly zero: both sway and spread are 0 on x, so no displacement is ever drawn there.
    EXPECT_EQ(line->CurrentPosition().x, 0.0f);
    lowest = std::min(lowest, Offset().y);
    highest = std::max(highest, Offset().y);
  }
  // Full segments peak at least 3.0 from the centre; 2.9 allows for frames that fall beside the
  // peak.
  EXPECT_LT(lowest, -2.9f);
  EXPECT_GT(highest, 2.9f);
  EXPECT_GE(lowest, -3.5f);
  EXPECT_LE(highest, 3.5f);
}

// Frames from StartAiming until the offset first turns positive (the first,
// negative segment has ended), then until it turns negative again.
TEST_F(AimLineTest, TheFirstSegmentLastsAFifthOfTheDurationAndTheOthersTheWholeDuration) {
  for (float duration : {0.5f, 1.0f, 1.7f}) {
    Build({0, 3.5f}, {0, 0.5f}, duration);
    line->StartAiming();  // the first step runs now, inside this frame's time
    const double start = engine::Time::time();
    std::vector<double> boundaries;
    // False because a series begins on the negative side, so the first change seen is the end of
    // the short segment.
    bool wasPositive = false;
    // Three boundaries take about 2.2 durations (0.2 + 1 + 1); four durations and ten frames leave
    // room to spare.
    for (int frame = 0; frame < static_cast<int>(duration * 60 * 4) + 10 && boundaries.size() < 3; ++frame) {
      Tick();
      const bool positive = Offset().y > 0;
      if (positive != wasPositive) boundaries.push_back(engine::Time::time());
      wasPositive = positive;
    }
    ASSERT_EQ(boundaries.size(), 3u) << "duration " << duration;
    // A segment ends on the first step past its length, and the next one
    // steps once more in that same frame.
    EXPECT_NEAR(boundaries[0] - start, 0.2 * duration, kFrame + 1e-4) << "duration " << duration;
    // Measured between boundaries, so the tolerance is again a single frame: for 1.7 s the first
    // segment lasts 0.34 s and this one 1.7 s.
    EXPECT_NEAR(boundaries[1] - boundaries[0], duration, kFrame + 1e-4) << "duration " << duration;
    EXPECT_NEAR(boundaries[2] - boundaries[1], duration, kFrame + 1e-4) << "duration " << duration;
  }
}

TEST_F(AimLineTest, StartAndStopDoNothingWhileTheLineIsInactive) {
  Build({0, 3.5f}, {0, 0.5f});
  object->SetActive(false);
  line->StartAiming();
  EXPECT_FALSE(line->IsSwaying());
  object->SetActive(true);
  line->StartAiming();
  Tick(10);
  object->SetActive(false);  // deactivation ends the series
  EXPECT_FALSE(line->IsSwaying());
  const engine::Vector2 at = line->CurrentPosition();
  line->StopAiming();
  // Activating the object does not resume the series; only StartAiming() begins one, so the line
  // stays put.
  object->SetActive(true);
  Tick(10);
  EXPECT_EQ(line->CurrentPosition().y, at.y);
}

TEST_F(AimLineTest, StoppingLeavesTheLineWhereTheLastFrameStepPutIt) {
  Build({0, 3.5f}, {0, 0.5f});
  line->StartAiming();
  // 37 frames are about 0.62 s: the 0.2 s first segment is over and the line is on its way through
  // the second, away from the centre.
  Tick(37);
  const engine::Vector2 at = line->CurrentPosition();
  line->StopAiming();
  EXPECT_FALSE(line->IsSwaying());
  Tick(30);
  EXPECT_EQ(line->CurrentPosition().x, at.x);
  EXPECT_EQ(line->CurrentPosition().y, at.y);
}

TEST_F(AimLineTest, WithTheGameStoppedTheLineStandsStillAndThenGoesOnWithTheSameSegment) {
  Build({0, 3.5f}, {0, 0.5f});
  line->StartAiming();
  // About 0.67 s in, near the middle of the second segment, so the single tick after the pause
  // cannot cross into another one.
  Tick(40);
  const engine::Vector2 at = line->CurrentPosition();
  const engine::Vector2 segment = line->SegmentSway();
  const float progress = line->SegmentProgress();
  // The pause is held under this key and must be released with the same one.
  engine::Time::HoldPause(this);
  Tick(120);
  EXPECT_EQ(line->CurrentPosition().y, at.y);
  engine::Time::ReleasePause(this);
  Tick();
  EXPECT_EQ(line->SegmentSway().y, segment.y);
  // The paused frames add nothing: the one tick after them moves progress by kFrame / duration,
  // here 1/60.
  EXPECT_NEAR(line->SegmentProgress(), progress + kFrame, 1e-4f);
}

TEST_F(AimLineTest, StartingAgainBeginsAFreshSeriesWithAShortFirstSegment) {
  Build({0, 3.5f}, {0, 0.5f});
  line->StartAiming();
  Tick(90);
  line->StartAiming();
  // StartAiming() takes the first step itself, so progress is already one frame past 0.8.
  EXPECT_NEAR(line->SegmentProgress(), 0.8f + kFrame, 1e-4f);
  EXPECT_LT(line->SegmentSway().y, 0.0f) << "a series starts on the negative side";
}

TEST_F(AimLineTest, WithoutSwayOrWithoutDurationTheLineHoldsItsCentreFrameByFrame) {
  struct Case {
    engine::Vector2 sway;
    float duration;
  };
  // The first case runs ordinary segments of zero length. The others have no usable duration, so
  // StepSegment() holds the centre and never ends the segment, which also avoids dividing by zero.
  for (const Case& c : std::vector<Case>{{{0, 0}, 1.0f}, {{0, 3.5f}, 0.0f}, {{0, 3.5f}, -1.0f}, {{0, 0}, 0.0f}}) {
    Build(c.sway, {0, 0}, c.duration);
    line->StartAiming();
    for (int i = 0; i < 120; ++i) {
      Tick();
      EXPECT_EQ(line->CurrentPosition().y, line->aim.y) << "duration " << c.duration;
      EXPECT_TRUE(std::isfinite(line->CurrentPosition().y));
    }
    // Standing still is not being stopped: the routine keeps waiting frame by frame, so the line
    // can still be stopped and locked like a moving one.
    EXPECT_TRUE(line->IsSwaying());
    line->StopAiming();
    line->PlayHorizontalLockAnim();
    EXPECT_TRUE(line->IsLocked());
  }
}

TEST_F(AimLineTest, ASegmentShorterThanAFrameStillLastsAFrame) {
  // One frame is over 16,000 times this duration, so progress is far past 1 on the very first
  // step; only the first-step rule makes the segment wait.
  Build({0, 3.5f}, {0, 0.5f}, 1e-6f);
  line->StartAiming();  // would spin for ever if segments could end without
                        // waiting
  int segments = 0;
  engine::Vector2 last = line->SegmentSway();
  for (int i = 0; i < 60; ++i) {
    Tick();
    // Each tick ends one segment and takes the first step of the next, so 60 ticks cannot give
    // more than 60 changes.
    if (line->SegmentSway().y != last.y) ++segments;
    last = line->SegmentSway();
    EXPECT_TRUE(std::isfinite(line->CurrentPosition().y));
  }
  EXPECT_GE(segments, 50);
  EXPECT_LE(segments, 60);
}

TEST_F(AimLineTest, TheLockAnimationStartsFromFullSizeAndThinsItsOwnAxis) {
  Build({0, 3.5f}, {0, 0.5f});
  line->StartAiming();
  Tick(10);
  line->StopAiming();
  line->PlayHorizontalLockAnim();
  EXPECT_TRUE(line->IsLocked());
  for (int i = 0; i < 30; ++i) Tick();
  // The 30 frames last 0.5 s, longer than the 0.3 s lock, so the scale has settled.
  EXPECT_NEAR(object->transform().localScale().y, 0.2f, 1e-4f);
  EXPECT_EQ(object->transform().localScale().x, 1.0f);
  line->StartAiming();
  EXPECT_FALSE(line->IsLocked());
  line->StopAiming();
  line->PlayVerticalLockAnim();
  // Back to full size first, whatever the last lock left.
  EXPECT_EQ(object->transform().localScale().y, 1.0f);
  Tick(30);
  EXPECT_NEAR(object->transform().localScale().x, 0.2f, 1e-4f);
  EXPECT_EQ(object->transform().localScale().y, 1.0f);
}

TEST_F(AimLineTest, OriginValuesAreTheAuthoredOnes) {
  Build({3, 4}, {0, 0}, 2.0f);
  // Written after the build, as the scope does per stage: the origin values are copies and stay at
  // 2 and 5, the length of (3, 4).
  line->sway = {0, 1};
  line->duration = 0.5f;
  EXPECT_EQ(line->GetOriginDuration(), 2.0f);
  EXPECT_EQ(line->GetOriginSwayDistance(), 5.0f);
}

TEST_F(AimLineTest, ItRemembersWhereItWasDrawnFrameByFrameForThisSeriesOnly) {
  Build({0, 3.5f}, {0, 0.5f});
  line->StartAiming();
  std::vector<std::pair<int64_t, float>> drawn;
  // 50 frames overfill the ring of 32, so the first 18 have been overwritten and the oldest kept
  // is at index 18.
  for (int i = 0; i < 50; ++i) {
    Tick();
    drawn.emplace_back(engine::Time::frameCount(), line->CurrentPosition().y);
  }
  // The last kShownFrames frames, exactly.
  for (size_t i = drawn.size() - AimLine::kShownFrames; i < drawn.size(); ++i)
    EXPECT_EQ(line->PositionInFrame(drawn[i].first).y, drawn[i].second) << "frame " << drawn[i].first;
  const float oldestKept = drawn[drawn.size() - AimLine::kShownFrames].second;
  EXPECT_EQ(line->PositionInFrame(drawn.front().first).y, oldestKept) << "too old: the oldest kept";
  // A frame later than the newest entry has no record, so the current position stands in for it.
  EXPECT_EQ(line->PositionInFrame(drawn.back().first + 1).y, line->CurrentPosition().y) << "not drawn yet";

  // A new series forgets the last one.
  line->StartAiming();
  // StartAiming() empties the ring and nothing is remembered until the next late step, so every
  // frame asked for gives the current position.
  EXPECT_EQ(line->PositionInFrame(drawn.back().first).y, line->CurrentPosition().y);
  Tick();
  const float first = line->CurrentPosition().y;
  Tick(3);
  EXPECT_EQ(line->PositionInFrame(drawn.back().first).y, first) << "before this series: its first frame";
  // That frame is the first of the new series, three before the present one: the line stops and
  // jumps back to where it was drawn then.
  EXPECT_EQ(line->StopAimingAsShownIn(drawn.back().first + 1).y, first);
  EXPECT_EQ(line->CurrentPosition().y, first) << "put back where it was seen";
  EXPECT_FALSE(line->IsSwaying());
}

}  // namespace
}  // namespace quorl
