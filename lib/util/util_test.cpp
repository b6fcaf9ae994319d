/*
 * Checks the Util helpers and the real-time wait with GoogleTest, mostly by comparing results with
 * values worked out by hand. Tests that touch scenes, time or random picks first build an
 * engine::Engine of their own on the stack and drive it by hand with Tick or a FakeClock, so
 * nothing waits for the real clock. Two small components, Looper and RealWaiter, give the routine
 * tests something to observe: a step counter and a done flag. The cases lean towards the edges,
 * such as empty input, ties, wrapped ranges and text that does not parse.
 */
#include "lib/util/util.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/time/clock.h"
#include "lib/util/yielders.h"

namespace Orvo {
namespace {

using Util::Util;

TEST(UtilTest, IndexHelpers) {
  const std::vector<int> four{1, 2, 3, 4}, three{1, 2, 3}, none;
  // Index 3 is the last of four elements, so stepping on wraps to 0.
  EXPECT_EQ(Util::PlusPlus(3, four), 0);
  EXPECT_EQ(Util::PlusPlus(1, four), 2);
  EXPECT_EQ(Util::GetCircularIndex(three, -1), -1) << "the truncated remainder keeps the sign";
  EXPECT_EQ(Util::GetCircularIndex(three, 7), 1);
  // An empty list has no length to divide by, so the index comes back unchanged.
  EXPECT_EQ(Util::GetCircularIndex(none, 5), 5);
  EXPECT_TRUE(Util::IsValid(three, 2));
  EXPECT_FALSE(Util::IsValid(three, 3));
  EXPECT_FALSE(Util::IsValid(none, 0));
  EXPECT_EQ(Util::GetLastIndex(three), 2);
  // The upper bound belongs to the range.
  EXPECT_TRUE(Util::IsWithIn(2.5f, 1.0f, 2.5f));
}

TEST(UtilTest, EmptyArraysGiveNone) {
  engine::Engine e;
  const std::vector<int> none;
  EXPECT_EQ(Util::GetRandomIndex(none), Util::kNone);
  EXPECT_EQ(Util::IndexOfNearest(std::vector<engine::Vector3>{}, {1, 1, 1}), Util::kNone);
  EXPECT_EQ(Util::IndexOfNearest(std::vector<engine::Component*>{}, 3.0f), Util::kNone);
  EXPECT_FALSE(Util::Center2D({}).has_value());
  const std::vector<int> one{9};
  EXPECT_EQ(Util::GetRandomIndex(one), 0);
}

TEST(UtilTest, NearestIndexTiesGoToTheLater) {
  const std::vector<engine::Vector3> points{{-1, 0, 0}, {1, 0, 0}, {5, 0, 0}};
  // The points at -1 and 1 are both one unit from the origin, and the later index wins.
  EXPECT_EQ(Util::IndexOfNearest(points, {0, 0, 0}), 1);
  EXPECT_EQ(Util::IndexOfNearest(points, {4, 0, 0}), 2);
}

TEST(UtilTest, PercentTrueAtTheEnds) {
  engine::Engine e;
  // The result is random, so a single draw could pass by luck; many draws make a wrong boundary at
  // 0 or 100 likely to show.
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(Util::PercentTrue(0));
    EXPECT_TRUE(Util::PercentTrue(100));
  }
}

TEST(UtilTest, ShuffleKeepsTheElements) {
  engine::Engine e;
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int>& same = Util::Shuffle(v);
  // The shuffle works in place and returns its own argument, not a copy.
  EXPECT_EQ(&same, &v);
  // Sorting a copy removes the random order, so a lost or repeated element is the one thing that
  // can fail the comparison.
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(UtilTest, ClampWrapsThroughZero) {
  struct Case {
    float angle, min, max, expected;
  };
  // When min is above max the range runs through zero: 350 to 10 covers 350 up to 360 and 0 up to
  // 10. Outside it the nearer end wins: 20 is 10 away from 10 but 30 away from 350, so it gives
  // 10, while 340 gives 350.
  const Case cases[] = {
      {370, 350, 10, 10},  // 370 becomes 10, inside the wrapped range
      {180, 350, 10, 10},  // 170 against 170: not strictly nearer to min
      {355, 350, 10, 355}, {5, 350, 10, 5},   {20, 350, 10, 10}, {340, 350, 10, 350},
      {50, 10, 90, 50},    {100, 10, 90, 90}, {5, 10, 90, 10},   {200, 360, 90, 90},
  };
  for (const Case& c : cases) EXPECT_EQ(Util::Clamp(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(UtilTest, LineX) {
  const Util::LineX a(0, 2);
  EXPECT_EQ(a.GetOverlapLineX({1, 5}), Util::LineX(1, 2));
  EXPECT_EQ(a.GetOverlapLineX({2, 5}), Util::LineX(0, 0)) << "touching is no overlap";
  EXPECT_FALSE(Util::LineX(0, 0).IsExsit());
  EXPECT_TRUE(Util::LineX(0, 1).IsExsit());
  // The ends may come in either order; the length is still positive.
  EXPECT_EQ(Util::LineX(3, 1).GetLength(), 2);
  EXPECT_EQ(Util::LineX(0, 2.5f).ToString(), "Line( min : 0 max : 2.5 length : 2.5)");
}

TEST(UtilTest, Geometry) {
  // Angles are given from 0 upwards, so straight down is 270 and not -90.
  EXPECT_FLOAT_EQ(Util::Angle({0, -1}), 270);
  EXPECT_FLOAT_EQ(Util::Angle({1, 0}), 0);
  // Here 90 degrees points left, while for GetPosOnCircle below it points up from the centre. The
  // two helpers measure from different directions, so their angles can't be swapped.
  const engine::Vector3 up = Util::GetUnitVector(90);
  EXPECT_NEAR(up.x, -1, 1e-6);
  EXPECT_NEAR(up.y, 0, 1e-6);
  const engine::Vector3 p = Util::GetPosOnCircle({1, 1, 0}, 2, 90);
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  // The points differ by about a millionth, which counts as the same place and gives the zero
  // vector instead of a direction.
  EXPECT_EQ(Util::GetNormalizedDirVector({1, 1, 1}, {1, 1, 1.000001f}), engine::Vector3());
  EXPECT_EQ(Util::Relate(engine::Vector3(1, 2, 3), engine::Vector2(1, 1)), engine::Vector3(2, 3, 3));
  EXPECT_EQ(Util::AbsoluteY({1, 2, 3}, 9), engine::Vector3(1, 9, 3));
  // Scaling keeps the centre: (1, 2) stays put while 2x4 becomes 4x2, which moves the corner to
  // (-1, 1).
  EXPECT_EQ(Util::GetScaleRect({0, 0, 2, 4}, 2, 0.5f), (engine::Rect{-1, 1, 4, 2}));
  // Each axis is held to its own bound: x fits, y keeps its size of 2 but takes the sign of -5,
  // and z is cut from 3 to 1.
  EXPECT_EQ(Util::GetInZeroBaseBoundaryVector({1, 2, 3}, {5, -5, 1}), engine::Vector3(1, -2, 1));
  const engine::Rect r{-2, -1, 4, 2};
  EXPECT_EQ(Util::GetInBoundaryVector(r, {1, 0.5f}), engine::Vector2(1, 0.5f));
  // The point lies outside, so it is pulled back to the right edge at x = 2.
  const engine::Vector2 out = Util::GetInBoundaryVector(r, {10, 0});
  EXPECT_NEAR(out.x, 2, 1e-5);
  EXPECT_NEAR(out.y, 0, 1e-5);
  const engine::Rect away{5, 5, 1, 1};
  EXPECT_EQ(Util::GetInBoundaryVector(away, {0, 0}), engine::Vector2()) << "no direction: no NaN";
}

TEST(UtilTest, StringHelpers) {
  EXPECT_EQ(Util::RemoveDuplicates("banana"), "ban");
  // In UTF-8 the second and the last of these characters begin with the same byte, so dropping
  // repeated bytes instead of characters would break the last one.
  EXPECT_EQ(Util::RemoveDuplicates("가나가다"), "가나다") << "whole characters";
  std::string s = "secret";
  // Asks for more room than the text needs, so a buffer that was given up would show in the
  // capacity check.
  s.reserve(64);
  Util::Clear(s);
  EXPECT_TRUE(s.empty());
  EXPECT_GE(s.capacity(), 64u) << "the buffer is kept for reuse";
}

TEST(UtilTest, TreeSearches) {
  engine::Engine e;
  engine::Scene* scene = e.CreateScene("t");
  engine::SceneObject* root = scene->CreateObject("Root");
  engine::SceneObject* a = root->CreateChild("A");
  engine::SceneObject* deepX = a->CreateChild("X");
  engine::SceneObject* b = root->CreateChild("B");
  engine::SceneObject* directX = b->CreateChild("X");
  // B is switched off before the searches, so they also prove that inactive branches are visited.
  b->SetActive(false);
  EXPECT_EQ(Util::FindDeeply(root, "X"), deepX) << "depth-first, first match";
  EXPECT_EQ(Util::FindDeeply(root, "B/X"), directX) << "a path first";
  EXPECT_EQ(Util::FindDeeply(root, "missing"), nullptr);
  const std::vector<engine::SceneObject*> all = Util::FindAll(root, "X");
  EXPECT_EQ(all, (std::vector<engine::SceneObject*>{deepX, directX})) << "inactive ones too";
  EXPECT_EQ(Util::FindAll(root, "Root").size(), 1u) << "the root too";
  Util::SetActiveAll(std::vector<engine::SceneObject*>{a, b}, false);
  EXPECT_FALSE(a->activeSelf());
  Util::SetActive(engine::Ref<engine::SceneObject>(b), true);
  EXPECT_TRUE(b->activeSelf());
  Util::SetActive(engine::Ref<engine::SceneObject>(), true);  // an empty reference is skipped
}

TEST(UtilTest, GetTodayKeepsTheSeconds) {
  engine::Engine e;
  // 2023-11-14 14:37:12 local (UTC+9).
  const int64_t local = 1699972632;
  // The fake clock takes UTC seconds and an offset, so nine hours come off the local time here and
  // the offset puts them back.
  e.SetClock(std::make_unique<engine::FakeClock>(local - 9 * 3600, 9 * 3600));
  const int64_t today9 = Util::GetToday(9);
  // The hour is replaced and the minutes are dropped, but the 12 seconds of 14:37:12 stay: 9 *
  // 3600 + 12.
  EXPECT_EQ(today9 % 86400, 9 * 3600 + 12);
  EXPECT_EQ(today9 / 86400, local / 86400);
  EXPECT_EQ(Util::GetTomorrow(9) - today9, 86400);
}

// Its routine has no end of its own, so the step count shows whether a routine was really stopped
// or still runs.
class Looper : public engine::Component {
 public:
  int steps = 0;
  engine::Routine Count() {
    while (true) {
      ++steps;
      co_await engine::NextFrame();
    }
  }
};

TEST(UtilTest, SingleSlotRoutine) {
  engine::Engine e;
  engine::Scene* scene = e.CreateScene("t");
  auto* c = scene->CreateObject("L")->AddComponent<Looper>();
  engine::RoutineHandle slot;
  const engine::RoutineHandle first = Util::StartRoutineSingleton(*c, slot, c->Count());
  EXPECT_TRUE(first);
  EXPECT_EQ(c->steps, 1) << "the first step runs at once";
  const engine::RoutineHandle second = Util::StartRoutineSingleton(*c, slot, c->Count());
  EXPECT_FALSE(c->IsRoutineRunning(first)) << "the old one is stopped";
  e.Tick(1 / 60.f);
  // One step from each of the two starts and one from the tick. Had the first routine survived,
  // the count would be 4.
  EXPECT_EQ(c->steps, 3) << "one routine per frame, not two";
  c->SetEnabled(false);
  // A disabled component can't start a routine, yet the call still stops the one that was running.
  EXPECT_FALSE(Util::StartRoutineSingleton(*c, slot, c->Count()));
  EXPECT_FALSE(c->IsRoutineRunning(second));
  EXPECT_EQ(slot, second) << "the slot keeps the stopped handle";
}

class RealWaiter : public engine::Component {
 public:
  bool done = false;
  engine::Routine Wait(float seconds) {
    co_await Orvo::Routine::Yielders::WaitForRealSeconds(seconds);
    done = true;
  }
};

TEST(YieldersTest, WaitForRealSecondsRunsWhilePaused) {
  engine::Engine e;
  engine::Scene* scene = e.CreateScene("t");
  auto* c = scene->CreateObject("W")->AddComponent<RealWaiter>();
  int owner = 0;
  engine::Time::HoldPause(&owner);
  c->StartRoutine(c->Wait(0.5f));
  // Twenty ticks of 1/60 make about 0.33 seconds, short of the 0.5 asked for; the next twenty
  // bring it to about 0.67. The pause is held throughout, so a wait on game time would not finish.
  for (int i = 0; i < 20; ++i) e.Tick(1 / 60.f);
  EXPECT_FALSE(c->done);
  for (int i = 0; i < 20; ++i) e.Tick(1 / 60.f);
  EXPECT_TRUE(c->done);
  auto* zero = scene->CreateObject("Z")->AddComponent<RealWaiter>();
  zero->StartRoutine(zero->Wait(0));
  EXPECT_TRUE(zero->done) << "0 ends at once";
}

TEST(UtilTest, BinaryDateTextForm) {
  engine::Engine e;
  auto fake = std::make_unique<engine::FakeClock>(1'704'067'200, 0);
  // The engine takes ownership of the clock, so this plain pointer is valid only while the engine
  // keeps it.
  engine::FakeClock* clock = fake.get();
  e.SetClock(std::move(fake));
  const int64_t newYear = 1'704'067'200;  // 2024-01-01 00:00 UTC
  // The number counts ticks of 100 ns since 0001-01-01, with the top bits telling the kind of
  // date. New Year is 638396640000000000 ticks; a local date is stored as its UTC ticks with the
  // top bit set, which makes the value negative.
  EXPECT_EQ(Util::ToBinaryDateText(newYear), "-8584975396854775808");
  clock->SetOffset(9 * 3600);
  EXPECT_EQ(Util::ToBinaryDateText(newYear + 9 * 3600), "-8584975396854775808") << "09:00 at UTC+9 is the same instant";
  EXPECT_EQ(Util::FromBinaryDateText("-8584975396854775808"), newYear + 9 * 3600) << "read back in local time";

  struct Case {
    const char* text;
    std::optional<int64_t> local;
  };
  // With no offset, the local, UTC and wall-clock forms of the same date all read back as the same
  // number.
  clock->SetOffset(0);
  const Case cases[] = {
      {"-8584975396854775808", newYear},
      {"5250082658427387904", newYear},          // a UTC date
      {"638396640000000000", newYear},           // a wall-clock date as it stands
      {"0", -62'135'596'800},                    // 0001-01-01 00:00
      {"3155378975999999999", 253'402'300'799},  // 9999-12-31 23:59:59
      {"3155378976000000000", std::nullopt},     // past the year 9999
      {"-1", std::nullopt},                      // every tick bit set
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {" 12", std::nullopt},
      {"9223372036854775808", std::nullopt},  // does not fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Util::FromBinaryDateText(c.text), c.local);
  }
}

TEST(UtilTest, WholeDaysCountWallClockDays) {
  EXPECT_EQ(Util::WholeDaysBetween(0, 86'399), 0);
  EXPECT_EQ(Util::WholeDaysBetween(0, 86'400), 1);
  // The span is one second short of two days, so it counts as 1: full 24-hour spans count, not
  // midnights passed.
  EXPECT_EQ(Util::WholeDaysBetween(100, 2 * 86'400 + 99), 1);
  EXPECT_EQ(Util::WholeDaysBetween(86'400, 0), -1) << "a clock turned back gives a negative count";
}

}  // namespace
}  // namespace Orvo
