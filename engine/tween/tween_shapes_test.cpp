// Shaped tweens: punch, shake, jump and path.
#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/tween_testing.h"

namespace engine {
namespace {

using testing_tween::TweenFixture;

// Runs tweens whose route is more than a straight blend from start to end, and checks the route as
// well as the landing. Punches and shakes have to come back to the pose they left, jumps and paths
// have to land on their end point. Since an end check alone would pass for a tween that never
// moved, most tests also track an extreme over the frames, such as the furthest, highest or
// closest point.
class TweenShapes : public TweenFixture {};

struct Pose {
  Vector3 position, scale;
  Quaternion rotation;
  bool operator==(const Pose&) const = default;
};
Pose PoseOf(const Transform& t) { return {t.localPosition(), t.localScale(), t.localRotation()}; }
// Adds up units, scale and quaternion differences, so the sum has no physical meaning; it serves
// to show that some part of the pose moved.
float Distance(const Pose& a, const Pose& b) {
  const float dq = std::fabs(a.rotation.x - b.rotation.x) + std::fabs(a.rotation.y - b.rotation.y) +
                   std::fabs(a.rotation.z - b.rotation.z) + std::fabs(a.rotation.w - b.rotation.w);
  return Vector3::Distance(a.position, b.position) + Vector3::Distance(a.scale, b.scale) + dq;
}

TEST_F(TweenShapes, PunchAndShakeReturnExactlyToTheOrigin) {
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> make;
  };
  const Case cases[] = {
      {"punch position",
       [](Transform& t) {
         return tween::PunchPosition(t, {0.09f, 0.2f, 0}, 0.4f, 1, 1).SetEase(Ease::OutSine);
       }},
      {"punch scale",
       [](Transform& t) {
         return tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.6f, 2, 1);
       }},
      {"punch rotation",
       [](Transform& t) {
         return tween::PunchRotation(t, {0, 90, 0}, 0.5f, 1, 1);
       }},
      {"shake position", [](Transform& t) { return tween::ShakePosition(t, 0.2f, 0.09f, 8, 90, false, true); }},
      {"shake position snapping", [](Transform& t) { return tween::ShakePosition(t, 0.3f, 3.0f, 6, 90, true, false); }},
      {"shake rotation", [](Transform& t) { return tween::ShakeRotation(t, 0.3f, 20.0f, 5, 90); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make()->transform();
    // Values such as 1.3 and 0.1 have no exact binary form, so adding offsets and taking them off
    // again could leave a rounding error. The exact comparison at the end would catch it.
    t.SetLocalPosition({1.3f, -2.7f, 0.1f});
    t.SetLocalScale({1.1f, 0.9f, 1});
    t.SetLocalEulerAngles({0, 0, 30});
    const Pose origin = PoseOf(t);
    int completes = 0;
    c.make(t).OnComplete([&] { ++completes; });
    float furthest = 0;
    // One second, longer than the longest case of 0.6 s, so the last frames see the tween
    // finished.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      furthest = std::max(furthest, Distance(PoseOf(t), origin));
    }
    EXPECT_GT(furthest, 0.02f);  // it did move
    EXPECT_EQ(PoseOf(t), origin);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenShapes, PunchGoesOutByThePunchFirst) {
  Transform& t = Make()->transform();
  tween::PunchPosition(t, {0, 2, 0}, 1, 0, 1).SetEase(Ease::Linear);  // one swing out and back
  // Both begin at the resting height, so a swing below the origin would show as a negative lowest.
  float highest = 0, lowest = 0;
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    highest = std::max(highest, t.localPosition().y);
    lowest = std::min(lowest, t.localPosition().y);
  }
  EXPECT_NEAR(highest, 2, 0.01f);
  EXPECT_EQ(lowest, 0);
}

TEST_F(TweenShapes, ShakeStaysWithinItsStrengthAndRepeatsForTheSameSeed) {
  auto run = [](std::vector<Vector3>& out) {
    // A new engine for each run with the same configuration, so both shakes draw the same random
    // numbers whatever ran before.
    Engine e(EngineConfig{"", 42, true});
    InstallTweens(e);
    Transform& t = e.CreateScene("s")->CreateObject("o")->transform();
    tween::ShakePosition(t, 0.5f, 1.0f, 10, 90, false, true);
    // 40 frames are 0.67 s and outlast the 0.5 s shake, so the last entry is the resting position.
    for (int i = 0; i < 40; ++i) {
      e.Tick(1.0f / 60);
      out.push_back(t.localPosition());
    }
  };
  std::vector<Vector3> a, b;
  run(a);
  run(b);
  EXPECT_EQ(a, b);
  float furthest = 0;
  for (const Vector3& p : a) furthest = std::max(furthest, p.magnitude());
  // A lower bound too, or a shake that barely moved would pass the limit below.
  EXPECT_GT(furthest, 0.3f);
  EXPECT_LE(furthest, 1.0f + 1e-5f);
  EXPECT_EQ(a.back(), Vector3(0, 0, 0));
}

TEST_F(TweenShapes, JumpLandsExactlyOnTheEnd) {
  for (int jumps : {1, 3}) {
    SCOPED_TRACE(jumps);
    Transform& t = Make()->transform();
    const Vector3 start{0.7f, -1.3f, 0};
    const Vector3 end{3.3f, -1.7f, 0.25f};
    t.SetLocalPosition(start);
    const double begin = now();
    tween::LocalJump(t, end, 0.4f, jumps, 0.35f).SetEase(Ease::Linear);
    float highestAboveLine = 0;
    while (now() < begin + 0.4) {
      Frames(1);
      // Capped at 1 because the loop runs past the landing. Taking the straight line from start to
      // end off y leaves the hop: halfway the line is at -1.5, so a single hop of 0.4 peaks near
      // -1.1.
      const double f = std::min(1.0, (now() - begin) / 0.35);
      const float line = start.y + (end.y - start.y) * static_cast<float>(f);
      highestAboveLine = std::max(highestAboveLine, t.localPosition().y - line);
    }
    // The same height holds for one hop and for three. Three hops in 0.35 s get 7 frames each, so
    // a frame may miss the peak slightly.
    EXPECT_NEAR(highestAboveLine, 0.4f, 0.05f);
    EXPECT_EQ(t.localPosition(), end);
  }
}

TEST_F(TweenShapes, WorldJumpLandsOnTheWorldEnd) {
  Transform& parent = Make("parent")->transform();
  parent.SetLocalPosition({10, 5, 0});
  Transform& child = scene->CreateObject("child", parent.sceneObject())->transform();
  // The end is in world space: under a parent at (10, 5) it is (-9, -4) locally. Taken as a local
  // end it would land at (11, 6).
  tween::Jump(child, {1, 1, 0}, 1, 2, 0.5f);
  Frames(40);
  EXPECT_NEAR(child.position().x, 1, 1e-5);
  EXPECT_NEAR(child.position().y, 1, 1e-5);
}

TEST_F(TweenShapes, LinearPathMovesAtAnEvenSpeedThroughItsWaypoints) {
  Transform& t = Make()->transform();
  // 3 along x, then 4 up: 7 units in 7 seconds.
  tween::LocalPath(t, {{3, 0, 0}, {3, 4, 0}}, 7).SetEase(Ease::Linear);
  // Time is shared out by distance, not by segment: x is 1.5 here, where two segments of 3.5 s
  // each would give about 1.3.
  RunTo(1.5);
  EXPECT_NEAR(t.localPosition().x, now(), 1e-3);
  EXPECT_EQ(t.localPosition().y, 0);
  RunTo(5.0);
  EXPECT_NEAR(t.localPosition().x, 3, 1e-5);
  EXPECT_NEAR(t.localPosition().y, now() - 3, 1e-3);
  RunTo(7.1);
  EXPECT_EQ(t.localPosition(), Vector3(3, 4, 0));
}

TEST_F(TweenShapes, CurvedPathPassesNearItsWaypointsAndEndsOnTheLast) {
  Transform& t = Make()->transform();
  t.SetLocalPosition({-2, 0, 0});
  const std::vector<Vector3> waypoints{{0, 2, 0}, {2, 0, 0}};
  tween::LocalPath(t, waypoints, 2, PathType::CatmullRom).SetEase(Ease::Linear);
  float closest = 100;
  while (now() < 2.05) {
    Frames(1);
    closest = std::min(closest, Vector3::Distance(t.localPosition(), waypoints[0]));
  }
  // The route is at least 5.6 units long over 120 frames, about 0.05 a frame, so some frame falls
  // near the waypoint. A straight line to the end would stay 2 away.
  EXPECT_LT(closest, 0.1f);
  EXPECT_EQ(t.localPosition(), Vector3(2, 0, 0));
}

TEST_F(TweenShapes, RelativePathAndYoyoLoop) {
  Transform& t = Make()->transform();
  t.SetLocalPosition({5, 5, 0});
  // The waypoint is an offset from the start, so the far end is (6, 5). Two yoyo passes bring it
  // back to (5, 5).
  tween::LocalPath(t, {{1, 0, 0}}, 1).SetRelative().SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
  RunTo(1.0);
  // One frame of overshoot past the turn moves 1/60, about 0.017, just inside the tolerance.
  EXPECT_NEAR(t.localPosition().x, 6, 0.02f);
  RunTo(2.1);
  EXPECT_EQ(t.localPosition(), Vector3(5, 5, 0));
}

}  // namespace
}  // namespace engine
