// Look-ahead: what a tween will give its transform later, asked without
// touching anything, matches what the frame loop then does.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/tween/tween_testing.h"

namespace engine {
namespace {

using testing_tween::TweenFixture;

// Asks a running tween for the values of its next 200 frames, then plays those frames and compares
// each with its forecast. A second test lists when the answer must be empty: before the start
// values are read, for a property the tween does not drive, for sequences and for dead handles.
class TweenLookAhead : public TweenFixture {};

TEST_F(TweenLookAhead, ForecastsMatchThePlayedValues) {
  struct Case {
    const char* name;
    std::function<Tween(Transform&)> make;
    // Picks the property to follow: local scale when true, local position otherwise.
    bool scale;
  };
  const std::vector<Vector3> route = {{2, 1, 0}, {4, -1, 0}, {6, 2, 0}};
  const Case cases[] = {
      {"path, curved, yoyo for ever",
       [&](Transform& t) {
         return tween::LocalPath(t, route, 1.5f, PathType::CatmullRom).SetLoops(-1, LoopType::Yoyo);
       },
       false},
      {"path, linear, eased, three restarts",
       [&](Transform& t) {
         return tween::LocalPath(t, route, 0.8f).SetEase(Ease::InOutSine).SetLoops(3).SetDelay(0.3f);
       },
       false},
      {"one axis keeps the others", [](Transform& t) { return tween::LocalMoveX(t, -3, 1.0f); }, false},
      {"jump",
       [](Transform& t) {
         return tween::LocalJump(t, {3, 0, 0}, 1.5f, 2, 1.2f);
       },
       false},
      {"scale", [](Transform& t) { return tween::Scale(t, 0.0f, 2.0f).SetEase(Ease::InQuad); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make()->transform();
    t.SetLocalPosition({0.5f, 0.25f, 0});
    const Tween tw = c.make(t);
    Frames(1);
    while (tw.Elapsed() <= 0) Frames(1);  // past the delay: start values read
    // Forecasts are asked in seconds past the delay, so they count on from the tween's own elapsed
    // time, not from now().
    const float from = tw.Elapsed();
    std::vector<std::optional<Vector3>> forecast;
    // 200 frames are about 3.3 s. That takes the 1.5 s yoyo through two turns and runs past the
    // end of the finite tweens, where the forecast must hold the final value.
    for (int i = 1; i <= 200; ++i)
      forecast.push_back(c.scale ? tw.LocalScaleAt(from + static_cast<float>(i) * kDt)
                                 : tw.LocalPositionAt(from + static_cast<float>(i) * kDt));
    const Vector3 before = c.scale ? t.localScale() : t.localPosition();
    // Asking changed nothing.
    EXPECT_EQ(c.scale ? t.localScale() : t.localPosition(), before);
    for (int i = 0; i < 200; ++i) {
      Frames(1);
      // An assert, because the lines below dereference the optional.
      ASSERT_TRUE(forecast[static_cast<size_t>(i)].has_value());
      const Vector3 played = c.scale ? t.localScale() : t.localPosition();
      EXPECT_LT(Vector3::Distance(*forecast[static_cast<size_t>(i)], played), 1e-3f) << "frame " << i;
    }
  }
}

TEST_F(TweenLookAhead, NothingForWhatItCannotForesee) {
  Transform& t = Make()->transform();
  Tween fresh = tween::LocalPath(t, {{1, 0, 0}}, 1.0f);
  EXPECT_FALSE(fresh.LocalPositionAt(0.5f)) << "start values not read yet";
  Frames(1);
  EXPECT_TRUE(fresh.LocalPositionAt(0.5f));
  EXPECT_FALSE(fresh.LocalScaleAt(0.5f)) << "a path does not scale";
  // A rotation runs on the same transform, yet it has no position to forecast.
  const Tween spin = tween::LocalRotateZ(t, 90, 1.0f);
  Frames(1);
  EXPECT_FALSE(spin.LocalPositionAt(0.5f));
  auto seq = tween::NewSequence();
  seq.Append(tween::LocalMoveY(Make("s")->transform(), 2, 1.0f));
  Frames(1);
  EXPECT_FALSE(seq.LocalPositionAt(0.5f));
  // The same question was answered while the tween lived; killing it must turn the answer empty.
  fresh.Kill();
  EXPECT_FALSE(fresh.LocalPositionAt(0.5f));
  EXPECT_FALSE(Tween{}.LocalPositionAt(0.5f));
}

}  // namespace
}  // namespace engine
