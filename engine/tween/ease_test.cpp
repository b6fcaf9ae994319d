/*
 * Checks the eases by shared rules first, then by particular values. The family table drives the
 * tests of end points and mirroring; separate tests cover known values, overshoot and the flashes.
 * Default parameters apply unless a test passes its own.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct Family {
  Ease in, out, inOut;
};
// The flashes are left out because an even count, such as the default 2, ends at 0 and not at 1.
constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(Ease, EveryFormStartsAtZeroEndsAtOneAndMirrorsItsInForm) {
  for (const Family& f : kFamilies) {
    for (Ease e : {f.in, f.out, f.inOut}) {
      SCOPED_TRACE(static_cast<int>(e));
      EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-6);
      EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-6);
    }
    // The two halves of an InOut form are separate formulas, so this catches a jump where they
    // join.
    EXPECT_NEAR(EvaluateEase(f.inOut, 0.5f), 0.5f, 1e-5);
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
      SCOPED_TRACE(static_cast<int>(f.in));
      // Out is In played backwards and upside down.
      EXPECT_NEAR(EvaluateEase(f.out, t), 1 - EvaluateEase(f.in, 1 - t), 1e-5);
      EXPECT_TRUE(std::isfinite(EvaluateEase(f.inOut, t)));
    }
  }
}

TEST(Ease, KnownValues) {
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_NEAR(EvaluateEase(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6);
  // Default is the default ease, OutQuad.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::Default, 0.5f), 0.75f);
  // Progress outside [0, 1] is clamped.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 2.0f), 1.0f);
  // Without the clamp, squaring -1 would give 1.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, -1.0f), 0.0f);
}

TEST(Ease, BackAndElasticOvershootBounceStaysInside) {
  // With the default overshoot this is 0.04 * (2.70158 * 0.2 - 1.70158), about -0.046. OutBack at
  // 0.8 is the mirror point, about 1.046.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);
  float elasticMax = 0, bounceMin = 1, bounceMax = 0;
  // Samples the whole curve because the peak lies inside it: OutElastic reaches about 1.35 near t
  // = 0.15.
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    elasticMax = std::max(elasticMax, EvaluateEase(Ease::OutElastic, t));
    bounceMin = std::min(bounceMin, EvaluateEase(Ease::OutBounce, t));
    bounceMax = std::max(bounceMax, EvaluateEase(Ease::OutBounce, t));
  }
  EXPECT_GT(elasticMax, 1.05f);
  EXPECT_GE(bounceMin, 0.0f);
  EXPECT_LE(bounceMax, 1.0f + 1e-6f);
  // A larger overshoot swings further.
  EaseParams big;
  big.overshoot = 3;
  // An overshoot of 3 gives 0.04 * (0.8 - 3) = -0.088, nearly twice as deep.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f, big), EvaluateEase(Ease::InBack, 0.2f));
}

TEST(Ease, FlashesAlternateAndEndByTheirCount) {
  struct Case {
    int flashes;
    float atHalf, atEnd;
  };
  // At t = 0.5, two flashes have just finished the rise, hence 1; three are halfway down the
  // second ramp, hence 0.5; four have gone up and back, hence 0.
  for (const Case& c : {Case{1, 0.5f, 1.0f}, Case{2, 1.0f, 0.0f}, Case{3, 0.5f, 1.0f}, Case{4, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.flashes);
    EaseParams p;
    p.flashes = c.flashes;
    for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
      EXPECT_NEAR(EvaluateEase(e, 0, p), 0, 1e-6);
      EXPECT_NEAR(EvaluateEase(e, 1, p), c.atEnd, 1e-6);
    }
    // Only the linear Flash is checked at the middle, since the shaped forms may differ inside a
    // ramp.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, p), c.atHalf, 1e-6);
  }
  // The shaped flashes bend each ramp.
  EaseParams one;
  // A single ramp leaves just the shape: at 0.5, InFlash gives 0.25 and OutFlash 0.75.
  one.flashes = 1;
  EXPECT_LT(EvaluateEase(Ease::InFlash, 0.5f, one), 0.5f);
  EXPECT_GT(EvaluateEase(Ease::OutFlash, 0.5f, one), 0.5f);
}

}  // namespace
}  // namespace engine
