/*
 * Implements rotations, affine transforms and angle wrapping. Products act on column vectors, so
 * in a * b the right-hand operand is applied first, for quaternions and matrices alike. Euler and
 * eulerAngles depend on the same axis order and must change together, and Inverse assumes the
 * bottom row is 0, 0, 0, 1, as TRS builds it.
 */
#include "engine/math/math.h"

namespace engine {

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Needs a unit quaternion. For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w
// adds (0, 1, 0) and the last cross product adds (-1, 0, 0), giving (0, 1, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v), q the vector part.
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  // A quaternion holds half the angle, because rotating a vector applies it twice.
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270 here.
  if (r < 0) r += 360.0f;
  // A tiny negative angle from rounding would otherwise come out as almost 360 instead of 0.
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of q = qy * qx * qz (rotation matrix R = Ry Rx Rz).
  float m12 = 2 * (y * z - w * x);  // R[1][2]
  float sx = -m12;
  // Rounding can push the sine just past 1, where asin returns NaN.
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Within about 0.26 degrees of x = ±90, y and z turn about nearly the same axis and cannot be
  // told apart. The other branch sets z to 0 and puts the whole turn into y.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    ey = std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
    ez = 0;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& r, Vector3 s) {
  Matrix4x4 o;
  // Each column is where a scaled unit axis ends up, so a point is scaled, then rotated, then
  // moved.
  Vector3 cx = r * Vector3{s.x, 0, 0};
  Vector3 cy = r * Vector3{0, s.y, 0};
  Vector3 cz = r * Vector3{0, 0, s.z};
  o.m[0][0] = cx.x, o.m[0][1] = cx.y, o.m[0][2] = cx.z, o.m[0][3] = 0;
  o.m[1][0] = cy.x, o.m[1][1] = cy.y, o.m[1][2] = cy.z, o.m[1][3] = 0;
  o.m[2][0] = cz.x, o.m[2][1] = cz.y, o.m[2][2] = cz.z, o.m[2][3] = 0;
  o.m[3][0] = t.x, o.m[3][1] = t.y, o.m[3][2] = t.z, o.m[3][3] = 1;
  return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

// Treats p as having a fourth component of 1, so translation applies. MultiplyVector leaves it
// out, as directions need.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Invert the 3x3 linear part by cofactors, then the translation.
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Matrix4x4 r;
  // The determinant scales with volume: a uniform scale of 1e-7 gives about 1e-21 and already
  // counts as degenerate.
  if (std::fabs(det) < 1e-20f) {
    // Degenerate (a zero scale): no inverse exists; map everything to the origin.
    for (auto& col : r.m)
      for (float& v : col) v = 0;
    r.m[3][3] = 1;
    return r;
  }
  const float inv = 1.0f / det;
  r.m[0][0] = A * inv;
  r.m[1][0] = -(b * i - c * h) * inv;
  r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = B * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[2][1] = -(a * f - c * d) * inv;
  r.m[0][2] = C * inv;
  r.m[1][2] = -(a * h - b * g) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  Vector3 t{m[3][0], m[3][1], m[3][2]};
  // Undoing p = L * q + t gives q = inv(L) * p - inv(L) * t. MultiplyVector reads just the linear
  // part, which is complete by now.
  Vector3 it = r.MultiplyVector(t);
  r.m[3][0] = -it.x, r.m[3][1] = -it.y, r.m[3][2] = -it.z;
  return r;
}

namespace Mathf {
float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // floor rounds down, so negative input wraps upwards: Repeat(-90, 360) is 270. The clamp catches
  // rounding past either end.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
  if (length <= 0) return 0;
  // One full cycle goes up and back down, hence twice the length: PingPong(2.5, 2) is 2 - |2.5 -
  // 2| = 1.5.
  t = Repeat(t, length * 2);
  return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
  // The shorter way round: from 350 to 10 gives 20, and from 10 to 350 gives 340, which becomes
  // -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
}  // namespace Mathf

}  // namespace engine
