// The value types and helpers every module leans on, with exact cases where
// the arithmetic is exact and sweeps where it is cheap.
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/curve.h"

namespace engine {
namespace {

// Absolute tolerance, wide enough for the largest angle used here: floats near 720 are about 6e-5
// apart.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The same rotation, whichever sign the quaternion has.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // For unit quaternions the dot product is the cosine of half the angle between the two
  // rotations. q and -q turn a vector the same way but give -1, hence the fabs. The cosine is flat
  // near 1, so a tolerance of 1e-4 admits a difference of about 1.6 degrees.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f);
}

TEST(MathfTest, DeltaAngleRepeatAndPingPongOverWholeTurns) {
  struct Case {
    float current, target, delta;
  };
  // The half turn is ambiguous, and both 180 and -180 are expected as +180, so results lie in
  // (-180, 180]. From 720 to 45 the raw difference is -675, and adding two whole turns gives 45.
  for (const Case c : {Case{0, 90, 90}, Case{0, 270, -90}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180},
                       Case{0, -180, 180}, Case{720, 45, 45}, Case{-45, 45, 90}}) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, kEps);
  }
  // Repeat wraps into [0, length); PingPong goes up and back within it.
  for (int i = -40; i <= 40; ++i) {
    // Quarter steps are exact in float, so the sweep from -10 to 10 lands precisely on multiples
    // of both lengths, where a wrap could wrongly return the length itself.
    const float t = static_cast<float>(i) * 0.25f;
    SCOPED_TRACE(t);
    const float r = Mathf::Repeat(t, 3.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 3.0f);
    // What Repeat removes must be a whole number of lengths: for t = -0.25, r is 2.75 and t - r is
    // -3.
    EXPECT_NEAR(std::fmod(t - r, 3.0f), 0.0f, kEps);
    const float p = Mathf::PingPong(t, 2.0f);
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 2.0f);
    EXPECT_NEAR(p, Mathf::PingPong(t + 4.0f, 2.0f), kEps) << "period twice the length";
  }
  // One unit past the top comes back down by one: 2 - (3 - 2) = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
}

TEST(MathfTest, ClampLerpAndInverseLerpAreExactAtTheEnds) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Mathf::Lerp(2, 6, 0.5f), 4);
  EXPECT_EQ(Mathf::Lerp(2, 6, 2.0f), 6) << "clamped";
  EXPECT_EQ(Mathf::LerpUnclamped(2, 6, 2.0f), 10);
  EXPECT_EQ(Mathf::InverseLerp(2, 6, 4), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 4), 0.0f) << "an empty range divides by nothing";
  // The sum rounds to the next float above 1, so the two sides really differ and plain equality
  // would fail.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 1.0f)) << "relative for large values";
}

TEST(VectorTest, ExactArithmetic) {
  constexpr Vector3 a{1, 2, 3}, b{4, -5, 6};
  // 4 - 10 + 18 = 12. Being static_asserts, these also require the functions to stay constexpr.
  static_assert(Vector3::Dot(a, b) == 12);
  static_assert(Vector3::Cross(a, b) == Vector3{27, 6, -13});
  static_assert(Vector3::Scale(a, b) == Vector3{4, -10, 18});
  static_assert(Vector2::Dot({3, 4}, {3, 4}) == 25);
  // The squares sum to 25 and 49, whose roots are exact, so equality needs no tolerance.
  EXPECT_EQ(Vector2(3, 4).magnitude(), 5);
  EXPECT_EQ(Vector3(2, 3, 6).magnitude(), 7);
  EXPECT_EQ(Vector3().normalized(), Vector3()) << "a zero vector stays zero";
  EXPECT_EQ(Vector3(0, 0, 5).normalized(), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(2.5f, -1.5f, 4.5f));
}

TEST(QuaternionTest, EulerAnglesRoundTripAndRotateAsTheyShould) {
  // Quarter turns about each axis move the axes exactly where expected.
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0});
  // Together the three cases fix the sign of a positive turn: z takes x to y, x takes y to z, and
  // y takes z to x.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3(0, 1, 0), {0, 0, 1});
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
  // Every combination on a 45-degree grid (pitch away from the poles) comes
  // back as the same rotation, in [0, 360).
  for (int x = -2; x <= 2; ++x)
    for (int y = 0; y < 8; ++y)
      for (int z = 0; z < 8; ++z) {
        // Pitch runs over -80, -40, 0, 40 and 80. At 90 either way yaw and roll turn about the
        // same axis, and the angles would no longer be unique.
        const Quaternion q = Quaternion::Euler(x * 40.0f, y * 45.0f, z * 45.0f);
        SCOPED_TRACE(std::to_string(x * 40) + " " + std::to_string(y * 45) + " " + std::to_string(z * 45));
        const Vector3 e = q.eulerAngles();
        for (float v : {e.x, e.y, e.z}) {
          EXPECT_GE(v, 0.0f);
          EXPECT_LT(v, 360.0f);
        }
        // Rotations are compared, not angles, because different Euler triples can describe one
        // rotation.
        ExpectSameRotation(Quaternion::Euler(e), q);
        ExpectNear(q.Inverse() * (q * Vector3(1, 2, 3)), {1, 2, 3});
      }
  ExpectSameRotation(Quaternion::AngleAxis(90, {0, 0, 1}), Quaternion::Euler(0, 0, 90));
  // Turns about one axis add up in either order, so this does not pin down the multiplication
  // order.
  ExpectSameRotation(Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 0, 60), Quaternion::Euler(0, 0, 90));
}

TEST(MatrixTest, TrsAndItsInverseUndoEachOther) {
  // Rotation with non-uniform scale makes the inverse a sheared matrix in general, which negating
  // and swapping the TRS inputs could not produce.
  const Matrix4x4 m = Matrix4x4::TRS({3, -2, 1}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 4});
  const Matrix4x4 inv = m.Inverse();
  for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-5, 0.25f, 7}}) {
    ExpectNear(inv.MultiplyPoint(m.MultiplyPoint(p)), p);
    // Checks the product's linear part alone, since vectors skip the translation; the point check
    // above covers that.
    ExpectNear((inv * m).MultiplyVector(p), p);
  }
  // Exact for a pure translation and scale.
  const Matrix4x4 ts = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {2, 2, 2});
  EXPECT_EQ(ts.MultiplyPoint({1, 1, 1}), Vector3(3, 4, 5));
  EXPECT_EQ(ts.MultiplyVector({1, 1, 1}), Vector3(2, 2, 2)) << "vectors ignore the translation";
}

TEST(ColorAndRectTest, PackedColoursAndRectangleEdges) {
  // Red sits in the top byte and alpha in the lowest. A byte of 255 maps to exactly 1, while 128
  // gives a fraction that needs a tolerance.
  static_assert(Color::FromRGBA32(0xFF000080).r == 1.0f);
  static_assert(Color::FromRGBA32(0x00FF00FF).g == 1.0f);
  EXPECT_NEAR(Color::FromRGBA32(0x00000080).a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  constexpr Rect r{1, 2, 3, 4};
  static_assert(r.xMax() == 4 && r.yMax() == 6);
  // Both the minimum and the maximum corner count as inside.
  static_assert(r.Contains({1, 2}) && r.Contains({4, 6}) && !r.Contains({4.01f, 6}));
  static_assert(r.center() == Vector2{2.5f, 4});
}

TEST(CurveTest, KeysAreHitExactlyAndOutsideTheyHold) {
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
  // The slope is 10 / 2 = 5, so each quarter step adds 1.25.
  for (int i = 0; i <= 8; ++i) EXPECT_NEAR(linear.Evaluate(i * 0.25f), i * 1.25f, 1e-4f) << i;
  EXPECT_EQ(linear.Evaluate(-1), 0) << "clamped before the first key";
  EXPECT_EQ(linear.Evaluate(5), 10) << "and after the last";
  const AnimationCurve ease = AnimationCurve::EaseInOut();
  EXPECT_EQ(ease.Evaluate(0), 0);
  EXPECT_EQ(ease.Evaluate(1), 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
  // The checks at 0, 0.5 and 1 would also pass for a straight line; this one tells the curves
  // apart.
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "slow at the start";
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0) << "no keys";
  AnimationCurve preset;
  EXPECT_TRUE(AnimationCurve::Preset("one", preset));
  EXPECT_EQ(preset.Evaluate(0.7f), 1);
  // An unknown name is reported through the return value.
  EXPECT_FALSE(AnimationCurve::Preset("bouncy", preset));
  // Colour and alpha have separate key lists, each key a value followed by its time. Alpha falls
  // from 1 to 0, so a quarter of the way along it is 0.75 while red is 0.25.
  const Gradient g({{Color::black(), 0}, {Color::white(), 1}}, {{1, 0}, {0, 1}});
  EXPECT_NEAR(g.Evaluate(0.25f).r, 0.25f, 1e-5f);
  EXPECT_NEAR(g.Evaluate(0.25f).a, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace engine
