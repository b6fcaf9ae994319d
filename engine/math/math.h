// Small value types shared by every engine module: vectors, quaternions,
// colours, rectangles and an affine matrix. Angles in the public API are
// degrees, as authored in scene files.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Exact comparison of the floats, with no tolerance. Mathf::Approximately compares single values
  // with one.
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are just compared; compare it with a squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // t is not clamped, so values outside 0 to 1 go past the end points, unlike Mathf::Lerp.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 be passed wherever a Vector3 is expected, with z = 0. The way back drops z and
  // has to be asked for with xy().
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the authored data expects
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // A vector too short to have a usable direction gives zero instead of a division by almost
    // nothing, so the result is not guaranteed to have length 1.
    return m > 1e-12f ? *this / m : Vector3{};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The result is perpendicular to both inputs, and swapping them flips its sign: (1, 0, 0) with
  // (0, 1, 0) gives (0, 0, 1).
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
};

// Rotation as a unit quaternion. Euler angles are degrees applied in the order
// z, then x, then y (the convention scene files are authored in).
struct Quaternion {
  // The defaults are the identity, which leaves vectors unchanged. x, y and z hold the axis times
  // the sine of half the angle, and w holds its cosine.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Compares components, not rotations: q and its negation turn vectors the same way but are
  // unequal.
  constexpr bool operator==(const Quaternion&) const = default;
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;  // rotates v
  // Negating the vector part inverts the rotation only at unit length, because nothing is divided
  // by the squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // May return other angles than Euler was given, though for the same rotation. x comes from an
  // arcsine and so stays within 90 degrees of 0: Euler(120, 0, 0) reads back as about (60, 180,
  // 180).
  Vector3 eulerAngles() const;  // degrees, each in [0, 360)
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  static constexpr Quaternion identity() { return {}; }
};

// Channels are floats where 1 is full intensity, and no operation here clamps them. The default is
// opaque white, the neutral value for multiplication.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Tints channel by channel, alpha included, so two half-transparent colours give an alpha of
  // 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // 0xRRGGBBAA
  static constexpr Color FromRGBA32(uint32_t rgba) {
    // Red sits in the top byte and alpha in the lowest: 0xFF800040 gives r = 1, g = 128/255, b = 0
    // and a = 64/255. Dividing by 255 makes 0xff exactly 1.
    return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
            (rgba & 0xff) / 255.0f};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // All four edges count as inside, so a point on the border between two touching rectangles is in
  // both. A negative width or height contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Column-major affine 4x4: m[col][row].
struct Matrix4x4 {
  // Starts as the identity. Since the first index is the column, the translation is in m[3][0] to
  // m[3][2].
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;  // general inverse of the affine part
};

namespace Mathf {
// Expects lo <= hi. A NaN passes through, because both comparisons are false.
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Extrapolates where Lerp stops at the ends: with a = 10, b = 20 and t = 1.5 this gives 25, and
// Lerp gives 20.
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 to avoid dividing by zero. The range may run downwards: InverseLerp(10, 0,
// 2.5) is -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
  // The tolerance is 1e-5 for values up to 1 and grows with the larger one beyond that, as float
  // spacing does: near 1000 it is about 0.01.
  return std::fabs(a - b) < 1e-5f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}
// Wraps an angle in degrees into (-180, 180].
float DeltaAngle(float current, float target);
// Wraps t into the range from 0 to length, also when t is negative. Like PingPong, it returns 0
// when length is zero or negative.
float Repeat(float t, float length);
float PingPong(float t, float length);
}  // namespace Mathf

}  // namespace engine
