// Reading start values and writing the value at a progress, per property.
#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"
#include "engine/tween/tween_node.h"

namespace engine::detail {

namespace {

// Returns a reference, so one helper serves both to read a component while capturing and to
// overwrite it while applying. An axis other than 0 or 1 means z.
float& AxisOf(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

void Store(float* out, Vector3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 Load(const float* in) { return {in[0], in[1], in[2]}; }

// An angle in degrees moved into (-180, 180].
float Normalize180(float deg) {
  // fmod keeps the sign of its input, so r lies strictly between -360 and 360 and a single
  // correction is enough: 270 becomes -90, and -180 becomes 180.
  float r = std::fmod(deg, 360.0f);
  if (r > 180.0f) r -= 360.0f;
  if (r <= -180.0f) r += 360.0f;
  return r;
}

// The value at eased progress e. Exactly the start at 0 and the end at 1, so
// that a finished tween lands on its end value to the last bit.
float Mix(const TweenNode& n, int i, float e) {
  // The end is returned as stored because start + change can round to a neighbouring float. Values
  // of e outside 0..1 fall through to the last line and extrapolate past either end.
  if (e == 1.0f) return n.end[i];
  if (e == 0.0f) return n.start[i];
  return n.start[i] + n.change[i] * e;
}
Vector3 Mix3(const TweenNode& n, float e) { return {Mix(n, 0, e), Mix(n, 1, e), Mix(n, 2, e)}; }

// Quaternion::Euler, with a short cut for turns about z alone (most of what
// a flat game turns) that gives the same bits.
Quaternion EulerRotation(Vector3 e) {
  if (e.x == 0 && e.y == 0) {
    const float h = e.z * kDeg2Rad * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
  }
  return Quaternion::Euler(e);
}

// ---- punch ----
// Half-waves of falling height: the first goes out by the full punch, every
// other one swings to the far side scaled by elasticity.
Vector3 PunchOffset(const TweenNode& n, float p) {
  // Zero offset at and beyond both ends, so a punch that overshoots or finishes leaves the object
  // at its captured start.
  if (p <= 0 || p >= 1) return {};
  // With vibrato 3 there are 4 half-waves. At p = 0.375, x is 1.5, so i = 1 and f = 0.5: height is
  // 3/4, side is -elasticity and the sine peaks at 1, giving -0.75 * elasticity of the punch
  // vector.
  const int halves = std::max(0, n.vibrato) + 1;
  const float x = p * static_cast<float>(halves);
  // For p just under 1 the product can round up to halves; the clamp keeps the last half-wave.
  const int i = std::min(static_cast<int>(x), halves - 1);
  const float f = x - static_cast<float>(i);
  const float height = static_cast<float>(halves - i) / static_cast<float>(halves);
  const float side = (i % 2 == 0) ? 1.0f : -Mathf::Clamp01(n.elasticity);
  return Load(n.end) * (height * side * std::sin(kPi * f));
}

// ---- shake ----
void MakeShakePoints(TweenNode& n, RandomGenerator& random) {
  // Draws one random number per jolt, the first for the starting heading. With randomness 0 the
  // later jolts flip exactly between two opposite directions; at 180 they can head anywhere.
  const int count = std::max(1, n.vibrato);
  const float randomness = Mathf::Clamp(n.randomness, 0.0f, 180.0f);
  // For shakes, end holds the strength per axis, not a destination. A zero component keeps that
  // axis still.
  const Vector3 strength = Load(n.end);
  n.points.clear();
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 0; i < count; ++i) {
    // Each jolt heads about the opposite way from the last one.
    if (i > 0) angle += 180.0f + random.Range(-randomness, randomness);
    // With fadeOut and 4 jolts the heights are 1, 0.75, 0.5 and 0.25; the return to rest is added
    // by ShakeOffset, not stored here.
    const float height = n.fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
    const float c = std::cos(angle * kDeg2Rad);
    const float s = std::sin(angle * kDeg2Rad);
    n.points.push_back({c * strength.x * height, s * strength.y * height, c * strength.z * height});
  }
}

// From rest through every jolt and back to rest, in equal time slices.
Vector3 ShakeOffset(const TweenNode& n, float p) {
  if (p <= 0 || p >= 1 || n.points.empty()) return {};
  // N points make N + 1 segments because rest is added at both ends. With 3 points and p = 0.625,
  // x is 2.5, so the result is halfway between points[1] and points[2].
  const int segments = static_cast<int>(n.points.size()) + 1;
  const float x = p * static_cast<float>(segments);
  const int i = std::min(static_cast<int>(x), segments - 1);
  const float f = x - static_cast<float>(i);
  const Vector3 a = i == 0 ? Vector3{} : n.points[i - 1];
  const Vector3 b = i == segments - 1 ? Vector3{} : n.points[i];
  return Vector3::Lerp(a, b, f);
}

// ---- path ----
// points[0] is the start; lengths[j] is the distance along the path to
// sample j, with `per` samples per segment.
int SamplesPerSegment(const TweenNode& n) { return n.pathType == PathType::CatmullRom ? kPathSamples : 1; }

// Position on segment seg at u in 0..1. In both path types u = 0 gives p[seg] and u = 1 gives the
// next point, so the curve passes through each waypoint and neighbouring segments join.
Vector3 SegmentPoint(const TweenNode& n, int seg, float u) {
  const auto& p = n.points;
  const int last = static_cast<int>(p.size()) - 1;
  const Vector3 p1 = p[seg];
  const Vector3 p2 = p[std::min(seg + 1, last)];
  if (n.pathType == PathType::Linear) return Vector3::Lerp(p1, p2, u);
  // Uniform Catmull-Rom; the ends are mirrored so the curve starts and ends
  // heading along its first and last segment.
  const Vector3 p0 = seg > 0 ? p[seg - 1] : p1 * 2.0f - p2;
  const Vector3 p3 = seg + 2 <= last ? p[seg + 2] : p2 * 2.0f - p1;
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

void BuildPath(TweenNode& n, Vector3 start) {
  // Waypoints are offset before the start is inserted; the other way round the start would be
  // added to itself.
  if (n.relative)
    for (Vector3& w : n.points) w += start;
  n.points.insert(n.points.begin(), start);
  const int segments = static_cast<int>(n.points.size()) - 1;
  const int per = SamplesPerSegment(n);
  // The table gets segments * per + 1 entries, starting at 0 and never falling. PathPoint needs
  // that order for its binary search, and it relies on sample seg * per being a waypoint to turn
  // an index back into a segment.
  n.lengths.clear();
  n.lengths.push_back(0);
  Vector3 prev = start;
  float total = 0;
  for (int seg = 0; seg < segments; ++seg) {
    for (int j = 1; j <= per; ++j) {
      const Vector3 q = SegmentPoint(n, seg, static_cast<float>(j) / static_cast<float>(per));
      // Sums straight chords between samples, so the length of a curved path is an approximation
      // that kPathSamples makes finer or coarser.
      total += Vector3::Distance(prev, q);
      n.lengths.push_back(total);
      prev = q;
    }
  }
}

Vector3 PathPoint(const TweenNode& n, float p) {
  const auto& pts = n.points;
  if (pts.empty()) return {};
  // A path without waypoints holds just its start. Returning the stored points at the ends also
  // avoids any rounding from the table lookup.
  if (pts.size() == 1 || p <= 0) return pts.front();
  if (p >= 1) return pts.back();
  const float total = n.lengths.back();
  // All the points coincide, so there is no distance to divide up.
  if (total <= 0) return pts.back();
  // Even speed: find the sample span holding this distance along the path.
  const float distance = p * total;
  // Finds the first sample beyond the distance; j is the one before it. For a linear path with
  // lengths 0, 3, 7 and p = 0.5, distance is 3.5, so j = 1, f = 0.5 / 4 = 0.125 and the result
  // lies an eighth into segment 1.
  const auto it = std::upper_bound(n.lengths.begin(), n.lengths.end(), distance);
  // lengths[0] is 0, so the search passes at least one entry and the subtraction can't wrap. If
  // distance rounds up to the total, the search ends past the table and the min steps back to the
  // last span.
  const size_t j = std::min<size_t>(static_cast<size_t>(it - n.lengths.begin()), n.lengths.size() - 1) - 1;
  const float span = n.lengths[j + 1] - n.lengths[j];
  const float f = span > 0 ? (distance - n.lengths[j]) / span : 0;
  const int per = SamplesPerSegment(n);
  const float along = (static_cast<float>(j) + f) / static_cast<float>(per);
  // When along rounds up to the segment count, this stays on the last segment with u = 1 instead
  // of starting one that doesn't exist.
  const int seg = std::min(static_cast<int>(along), static_cast<int>(pts.size()) - 2);
  return SegmentPoint(n, seg, along - static_cast<float>(seg));
}

// ---- jump ----
Vector3 JumpPoint(const TweenNode& n, float e) {
  // Clamped, so an overshooting ease can't carry the object past its landing point.
  const float p = Mathf::Clamp01(e);
  Vector3 v = Mix3(n, p);
  // Hops follow the same progress as the ground travel; each is a parabola
  // of height `power` that ends on the ground.
  const int jumps = std::max(1, n.jumps);
  // With 2 jumps, p = 0.25 gives f = 0.5 and a lift of 4 * 0.5 * 0.5 = 1 times power; at p = 0.5,
  // f is 0 and the object touches the ground line. The lift is added to the travelling y, so start
  // and end may differ in height.
  const float x = p * static_cast<float>(jumps);
  const float f = x - std::floor(x);
  if (p < 1) v.y += n.power * 4.0f * f * (1.0f - f);
  return v;
}

// ---- custom accessors ----
struct ReadInto {
  // Points at the node's start array; a Color fills four slots, the widest case.
  float* out;
  void operator()(const std::monostate&) const {}
  void operator()(const Accessor<float>& a) const { out[0] = a.get(); }
  void operator()(const Accessor<Vector2>& a) const {
    const Vector2 v = a.get();
    out[0] = v.x;
    out[1] = v.y;
  }
  void operator()(const Accessor<Vector3>& a) const { Store(out, a.get()); }
  void operator()(const Accessor<Color>& a) const {
    const Color c = a.get();
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
  }
};

// Counterpart of ReadInto: it uses the same slot order, so a component added to one must be added
// to the other.
struct WriteFrom {
  const TweenNode& n;
  float e;
  void operator()(const std::monostate&) const {}
  void operator()(const Accessor<float>& a) const { a.set(Mix(n, 0, e)); }
  void operator()(const Accessor<Vector2>& a) const { a.set({Mix(n, 0, e), Mix(n, 1, e)}); }
  void operator()(const Accessor<Vector3>& a) const { a.set(Mix3(n, e)); }
  void operator()(const Accessor<Color>& a) const { a.set({Mix(n, 0, e), Mix(n, 1, e), Mix(n, 2, e), Mix(n, 3, e)}); }
};

// Fills start, change and end per axis in degrees. From 350 to 10, Fastest changes by +20, while
// FullTurns starts at -10 and changes by the full difference to the given end. Relative reads end
// as the amount to turn, and the relative flag overrides rotateMode.
void CaptureRotation(TweenNode& n, Vector3 current) {
  const RotateMode mode = n.relative ? RotateMode::Relative : n.rotateMode;
  const float now[3] = {current.x, current.y, current.z};
  for (int i = 0; i < 3; ++i) {
    // Holds x and y at the angles just read, whatever end says for them.
    if (n.zOnly && i < 2) {
      n.start[i] = now[i];
      n.change[i] = 0;
      continue;
    }
    switch (mode) {
      case RotateMode::Fastest:
        n.start[i] = now[i];
        n.change[i] = Mathf::DeltaAngle(now[i], n.end[i]);
        break;
      case RotateMode::FullTurns:
        n.start[i] = Normalize180(now[i]);
        n.change[i] = n.end[i] - n.start[i];
        break;
      case RotateMode::Relative:
        n.start[i] = Normalize180(now[i]);
        n.change[i] = n.end[i];
        break;
    }
  }
  // Makes end agree with start + change, since Mix returns end at e = 1. In the 350 to 10 case end
  // becomes 370, the same orientation without a jump back of a whole turn.
  for (int i = 0; i < 3; ++i) n.end[i] = n.start[i] + n.change[i];
}

}  // namespace

// Reads the current value as the start, so it must run before ApplyProgress. Cases that break
// share the loop at the bottom, which derives change from a destination; cases that return give
// end another meaning or have done that work themselves.
void CaptureValues(TweenNode& n, RandomGenerator& random) {
  Transform* tr = n.transform;
  switch (n.prop) {
    case TweenProp::None:
      return;
    case TweenProp::Custom:
      std::visit(ReadInto{n.start}, n.access);
      break;
    case TweenProp::CustomAlpha:
      // With another accessor type, start stays as it was and ApplyProgress writes nothing either.
      if (const auto* a = std::get_if<Accessor<Color>>(&n.access)) n.start[0] = a->get().a;
      break;
    case TweenProp::LocalPosition:
    case TweenProp::LocalJump:
      Store(n.start, tr->localPosition());
      break;
    case TweenProp::Position:
    case TweenProp::Jump:
      Store(n.start, tr->position());
      break;
    case TweenProp::LocalPositionAxis: {
      Vector3 v = tr->localPosition();
      n.start[0] = AxisOf(v, n.axis);
      break;
    }
    case TweenProp::PositionAxis: {
      Vector3 v = tr->position();
      n.start[0] = AxisOf(v, n.axis);
      break;
    }
    case TweenProp::LocalScale:
      Store(n.start, tr->localScale());
      break;
    case TweenProp::LocalScaleAxis: {
      Vector3 v = tr->localScale();
      n.start[0] = AxisOf(v, n.axis);
      break;
    }
    case TweenProp::LocalRotation:
      CaptureRotation(n, tr->localEulerAngles());
      return;
    case TweenProp::Rotation:
      CaptureRotation(n, tr->eulerAngles());
      return;
    case TweenProp::PunchPosition:
      // Returns early because end is the punch vector; the loop below would treat it as a
      // destination.
      Store(n.start, tr->localPosition());
      return;
    case TweenProp::PunchScale:
      Store(n.start, tr->localScale());
      return;
    case TweenProp::PunchRotation:
      // Kept as a quaternion rather than angles, so the end of the tween can restore it without a
      // conversion.
      n.originRotation = tr->localRotation();
      return;
    case TweenProp::ShakePosition:
      Store(n.start, tr->localPosition());
      MakeShakePoints(n, random);
      return;
    case TweenProp::ShakeRotation:
      n.originRotation = tr->localRotation();
      MakeShakePoints(n, random);
      return;
    case TweenProp::LocalPath:
      BuildPath(n, tr->localPosition());
      return;
  }
  // Turns a relative end into an absolute one: start 2 with end 3 gives end 5 and change 3.
  // Single-axis properties live in slot 0, so dims must match what the case above filled.
  for (int i = 0; i < n.dims; ++i) {
    if (n.relative) n.end[i] += n.start[i];
    n.change[i] = n.end[i] - n.start[i];
  }
}

// Writes the value for eased progress e. Plain values and rotations follow e beyond 0..1, while
// jumps, paths, punches and shakes stop at their ends.
void ApplyProgress(TweenNode& n, float e) {
  Transform* tr = n.transform;
  switch (n.prop) {
    case TweenProp::None:
      return;
    case TweenProp::Custom:
      std::visit(WriteFrom{n, e}, n.access);
      return;
    case TweenProp::CustomAlpha:
      if (const auto* a = std::get_if<Accessor<Color>>(&n.access)) {
        // Reads the live colour each time, so changes made to red, green and blue during the fade
        // survive.
        Color c = a->get();
        c.a = Mix(n, 0, e);
        a->set(c);
      }
      return;
    case TweenProp::LocalPosition:
      tr->SetLocalPosition(Mix3(n, e));
      return;
    case TweenProp::Position:
      tr->SetPosition(Mix3(n, e));
      return;
    case TweenProp::LocalPositionAxis: {
      // Starts from the live vector and replaces one component, so tweens on different axes of one
      // object can run together.
      Vector3 v = tr->localPosition();
      AxisOf(v, n.axis) = Mix(n, 0, e);
      tr->SetLocalPosition(v);
      return;
    }
    case TweenProp::PositionAxis: {
      Vector3 v = tr->position();
      AxisOf(v, n.axis) = Mix(n, 0, e);
      tr->SetPosition(v);
      return;
    }
    case TweenProp::LocalScale:
      tr->SetLocalScale(Mix3(n, e));
      return;
    case TweenProp::LocalScaleAxis: {
      Vector3 v = tr->localScale();
      AxisOf(v, n.axis) = Mix(n, 0, e);
      tr->SetLocalScale(v);
      return;
    }
    case TweenProp::LocalRotation:
      tr->SetLocalRotation(EulerRotation(Mix3(n, e)));
      return;
    case TweenProp::Rotation:
      tr->SetRotation(EulerRotation(Mix3(n, e)));
      return;
    case TweenProp::PunchPosition:
      // Offsets the captured start, not the current position, so successive frames don't add up.
      tr->SetLocalPosition(Load(n.start) + PunchOffset(n, e));
      return;
    case TweenProp::PunchScale:
      tr->SetLocalScale(Load(n.start) + PunchOffset(n, e));
      return;
    case TweenProp::PunchRotation: {
      const float p = Mathf::Clamp01(e);
      tr->SetLocalRotation(p <= 0 || p >= 1 ? n.originRotation : n.originRotation * EulerRotation(PunchOffset(n, p)));
      return;
    }
    case TweenProp::ShakePosition: {
      const float p = Mathf::Clamp01(e);
      // Writes the captured start itself, skipping the rounding below, so a start between whole
      // units comes back unchanged even with snapping.
      if (p <= 0 || p >= 1) {
        tr->SetLocalPosition(Load(n.start));
        return;
      }
      Vector3 v = Load(n.start) + ShakeOffset(n, p);
      if (n.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
      tr->SetLocalPosition(v);
      return;
    }
    case TweenProp::ShakeRotation: {
      const float p = Mathf::Clamp01(e);
      tr->SetLocalRotation(p <= 0 || p >= 1 ? n.originRotation : n.originRotation * EulerRotation(ShakeOffset(n, p)));
      return;
    }
    case TweenProp::LocalJump:
    case TweenProp::Jump: {
      const Vector3 v = JumpPoint(n, e);
      if (n.prop == TweenProp::LocalJump) {
        tr->SetLocalPosition(v);
      } else {
        tr->SetPosition(v);
      }
      return;
    }
    case TweenProp::LocalPath:
      tr->SetLocalPosition(PathPoint(n, Mathf::Clamp01(e)));
      return;
  }
}

// Computes what ApplyProgress would write, without touching the transform. Returns false with out
// unchanged for other properties, including punches, shakes and world positions. The cases must
// stay in step with ApplyProgress.
bool LocalPositionAtProgress(const TweenNode& n, float e, Vector3 now, Vector3& out) {
  switch (n.prop) {
    case TweenProp::LocalPosition:
      out = Mix3(n, e);
      return true;
    case TweenProp::LocalPositionAxis:
      // The caller's now supplies the two axes this tween doesn't drive.
      out = now;
      AxisOf(out, n.axis) = Mix(n, 0, e);
      return true;
    case TweenProp::LocalJump:
      out = JumpPoint(n, e);
      return true;
    case TweenProp::LocalPath:
      out = PathPoint(n, Mathf::Clamp01(e));
      return true;
    default:
      return false;
  }
}

// Scale counterpart of LocalPositionAtProgress; a scale punch also returns false.
bool LocalScaleAtProgress(const TweenNode& n, float e, Vector3 now, Vector3& out) {
  switch (n.prop) {
    case TweenProp::LocalScale:
      out = Mix3(n, e);
      return true;
    case TweenProp::LocalScaleAxis:
      out = now;
      AxisOf(out, n.axis) = Mix(n, 0, e);
      return true;
    default:
      return false;
  }
}

}  // namespace engine::detail
