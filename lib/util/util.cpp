/*
 * Geometry, random, transform, scene-tree, date and routine helpers that keep no state of their
 * own: random ones draw from the engine's generator, and GetToday and the local-time conversions
 * read the current engine's clock. Binary dates share one path. Writers end in
 * WriteBinaryDateTextUtc, readers start in DecodeBinaryDate, and the clock's offset is applied
 * outside those two, so the stored layout is known in one place. Scene searches check the root for
 * null once, then recurse through unchecked local functions. The routine helpers work on a handle
 * slot that the caller owns.
 */
#include "lib/util/util.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/engine.h"
#include "engine/time/clock.h"
#include "lib/test/logger.h"

namespace Orvo::Util {

// Both intervals need min <= max. (0, 5) and (3, 8) give (3, 5); the (0, 0) for no overlap is the
// value IsExsit reports as false.
Util::LineX Util::LineX::GetOverlapLineX(const LineX& b) const {
  if (b.max > min && b.min < max) return {std::max(min, b.min), std::min(max, b.max)};
  return {0, 0};
}

std::string Util::LineX::ToString() const {
  return fmt::format("Line( min : {} max : {} length : {})", min, max, GetLength());
}

int Util::IndexOfNearest(const std::vector<engine::Vector3>& points, engine::Vector3 src) {
  int best = kNone;
  float bestDistance = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const float d = engine::Vector3::Distance(points[i], src);
    // The kNone test lets the first point in whatever its distance, as bestDistance starts at 0.
    if (best == kNone || d <= bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

std::string Util::RemoveDuplicates(std::string_view str) {
  // The set holds views into str, not copies, so str's storage must stay put until the loop ends.
  std::set<std::string_view> seen;
  std::string out;
  size_t i = 0;
  while (i < str.size()) {
    const auto lead = static_cast<unsigned char>(str[i]);
    // The lead byte's high bits give the sequence length; a stray continuation byte falls through
    // to 1.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A broken sequence counts byte by byte.
    if (i + length > str.size()) length = 1;
    // Setting length to 1 also ends this loop, so one bad continuation byte makes the lead byte
    // stand alone.
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(str[i + k]) & 0xC0) != 0x80) length = 1;
    const std::string_view ch = str.substr(i, length);
    if (seen.insert(ch).second) out += ch;
    i += length;
  }
  return out;
}

void Util::Clear(std::string& stringBuilder) {
  // Filling to exactly the capacity reaches the whole buffer without growing it.
  stringBuilder.assign(stringBuilder.capacity(), ' ');
  stringBuilder.clear();
}

// The draw starts just above 0, so 0 percent never passes, while 100 always does.
bool Util::PercentTrue(float percent) { return engine::Random::Range(0.00001f, 100.0f) <= percent; }

// The integer upper bound is exclusive: the draw is 1 to 100, so 30 passes on 30 of the 100
// values.
bool Util::PercentTrue(int percent) { return engine::Random::Range(1, 101) <= percent; }

std::optional<engine::Vector3> Util::Center2D(const std::vector<engine::SceneObject*>& objects) {
  if (objects.empty()) return std::nullopt;
  float x = 0, y = 0;
  for (const engine::SceneObject* o : objects) {
    // A null entry counts as a point at the origin and still adds to the divisor: (4, 2) and a
    // null average to (2, 1).
    const engine::Vector3 p = o ? o->transform().position() : engine::Vector3{};
    x += p.x;
    y += p.y;
  }
  const auto n = static_cast<float>(objects.size());
  return engine::Vector3{x / n, y / n, 0};
}

float Util::Angle(engine::Vector2 to) {
  float a = std::atan2(to.y, to.x) * engine::kRad2Deg;
  // atan2 yields -180 to 180, so straight down comes out as -90 and becomes 270.
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

// Angle 0 points up and 90 points to -x, unlike GetPosOnCircle, where 0 lies on +x.
engine::Vector3 Util::GetUnitVector(float angle) {
  const float a = angle * engine::kDeg2Rad;
  return {-std::sin(a), std::cos(a), 0};
}

engine::Vector3 Util::GetPosOnCircle(engine::Vector3 src, float radius, float angle) {
  const float a = angle * engine::kPi / 180.0f;
  return {src.x + std::cos(a) * radius, src.y + std::sin(a) * radius, src.z};
}

// The angle is the ellipse's parameter, not the direction of the point: radii 2 and 1 at 45 give
// an offset of about (1.41, 0.71), which lies near 27 degrees.
engine::Vector3 Util::GetPosOnEllipse(engine::Vector3 src, float xRadius, float yRadius, float angle) {
  const float a = angle * engine::kPi / 180.0f;
  return {src.x + std::cos(a) * xRadius, src.y + std::sin(a) * yRadius, src.z};
}

engine::Vector3 Util::GetRandomCircumferencePos(engine::Vector3 src, float radius) {
  // Returns before drawing, so a zero radius leaves the random sequence where it was.
  if (radius == 0) return src;
  // Uniform on the unit sphere: z uniform in [-1, 1], longitude uniform.
  const float z = engine::Random::Range(-1.0f, 1.0f);
  const float phi = engine::Random::Range(0.0f, 2.0f * engine::kPi);
  // The max keeps rounding from handing sqrt a negative number.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return src + engine::Vector3{r * std::cos(phi), r * std::sin(phi), z} * radius;
}

engine::Vector3 Util::GetNormalizedDirVector(engine::Vector3 src, engine::Vector3 target) {
  const engine::Vector3 d = target - src;
  const float length = d.magnitude();
  return length <= 1e-5f ? engine::Vector3{} : d / length;
}

// Scales about the centre, so the corner moves too: (0, 0) sized 4 x 2 scaled by 2 and 1 becomes
// (-2, 0) sized 8 x 2.
engine::Rect Util::GetScaleRect(const engine::Rect& rect, float scaleX, float scaleY) {
  const engine::Vector2 c = rect.center();
  const float w = rect.width * scaleX, h = rect.height * scaleY;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

engine::Vector3 Util::GetInZeroBaseBoundaryVector(engine::Vector3 boundary, engine::Vector3 target) {
  auto clamp = [](float v, float b) {
    // A negative bound would put clamp's limits in the wrong order, which is undefined; boundary
    // -3 acts as 3.
    const float m = std::fabs(b);
    return std::clamp(v, -m, m);
  };
  return {clamp(target.x, boundary.x), clamp(target.y, boundary.y), clamp(target.z, boundary.z)};
}

// A target outside is pulled back along its line to the origin, onto the edge of a rectangle of
// this size centred on the origin. The rect's own position counts only in the Contains test. For 4
// x 2, target (6, 2) becomes about (2, 0.67).
engine::Vector2 Util::GetInBoundaryVector(const engine::Rect& rect, engine::Vector2 target) {
  if (rect.Contains(target)) return target;
  const float length = target.magnitude();
  if (length < 1e-5f) return {};  // no direction to leave by
  const engine::Vector2 d = target / length;
  // Distance along d to the vertical sides; infinity when d runs parallel to them, so the other
  // pair decides.
  const float sx = d.x != 0 ? std::fabs(rect.width / 2 / d.x) : INFINITY;
  const float sy = d.y != 0 ? std::fabs(rect.height / 2 / d.y) : INFINITY;
  return d * std::min(sx, sy);
}

float Util::Clamp(float eulerAngle, float min, float max) {
  float angle = eulerAngle;
  if (angle >= 360.0f) angle = std::fmod(angle, 360.0f);
  if (min == 360.0f) min = 0;
  if (max == 360.0f) max = 0;
  bool inRange;
  if (min < max) {
    inRange = min <= angle && angle <= max;
  } else {
    // The range wraps through 360, so angles below min are lifted one turn. For 300 to 60, angle
    // 30 becomes 390, within 420, and passes. Ends 0 and 360 both become 0 and also land here,
    // which admits the full circle.
    const float a = angle < min ? angle + 360.0f : angle;
    inRange = min <= a && a <= max + 360.0f;
  }
  if (inRange) return angle;
  // Outside the range the nearer end wins, measured upward to min and downward to max. For 300 to
  // 60, angle 200 is 100 from min and 140 from max, so it gives 300; a tie gives max.
  float toMin = min - angle;
  if (min <= angle) toMin += 360.0f;
  float toMax = angle - max;
  if (angle <= max) toMax += 360.0f;
  return toMin < toMax ? min : max;
}

// ---- transform setters ----

namespace {
// `v` with one coordinate replaced.
engine::Vector3 WithX(engine::Vector3 v, float x) {
  v.x = x;
  return v;
}
engine::Vector3 WithY(engine::Vector3 v, float y) {
  v.y = y;
  return v;
}
engine::Vector3 WithZ(engine::Vector3 v, float z) {
  v.z = z;
  return v;
}
}  // namespace

void Util::ResetPosition(engine::Transform& t) { t.SetPosition({}); }
// The transform takes whole vectors, so the current one is read first to keep the other two
// coordinates.
void Util::SetPositionX(engine::Transform& t, float x) { t.SetPosition(WithX(t.position(), x)); }
void Util::SetPositionY(engine::Transform& t, float y) { t.SetPosition(WithY(t.position(), y)); }
void Util::SetPositionZ(engine::Transform& t, float z) { t.SetPosition(WithZ(t.position(), z)); }
void Util::ResetLocalPosition(engine::Transform& t) { t.SetLocalPosition({}); }
void Util::SetLocalPositionX(engine::Transform& t, float x) { t.SetLocalPosition(WithX(t.localPosition(), x)); }
void Util::SetLocalPositionY(engine::Transform& t, float y) { t.SetLocalPosition(WithY(t.localPosition(), y)); }
void Util::SetLocalPositionZ(engine::Transform& t, float z) { t.SetLocalPosition(WithZ(t.localPosition(), z)); }
void Util::ResetLocalScale(engine::Transform& t) { t.SetLocalScale(engine::Vector3::one()); }
void Util::SetLocalScaleX(engine::Transform& t, float x) { t.SetLocalScale(WithX(t.localScale(), x)); }
void Util::SetLocalScaleY(engine::Transform& t, float y) { t.SetLocalScale(WithY(t.localScale(), y)); }
void Util::SetLocalScaleZ(engine::Transform& t, float z) { t.SetLocalScale(WithZ(t.localScale(), z)); }
void Util::SetLocalScale(engine::Transform& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }
void Util::SetLocalScale(engine::Transform& t, float scale) { t.SetLocalScale({scale, scale, scale}); }
void Util::ResetRotation(engine::Transform& t) { t.SetRotation(engine::Quaternion::identity()); }
// Unlike the position and scale setters, each single-axis rotation setter replaces the whole
// rotation: the other two angles become 0.
void Util::SetRotationX(engine::Transform& t, float degrees) {
  t.SetRotation(engine::Quaternion::Euler(degrees, 0, 0));
}
void Util::SetRotationY(engine::Transform& t, float degrees) {
  t.SetRotation(engine::Quaternion::Euler(0, degrees, 0));
}
void Util::SetRotationZ(engine::Transform& t, float degrees) {
  t.SetRotation(engine::Quaternion::Euler(0, 0, degrees));
}
void Util::ResetLocalRotation(engine::Transform& t) { t.SetLocalRotation(engine::Quaternion::identity()); }
void Util::SetLocalRotationX(engine::Transform& t, float degrees) {
  t.SetLocalRotation(engine::Quaternion::Euler(degrees, 0, 0));
}
void Util::SetLocalRotationY(engine::Transform& t, float degrees) {
  t.SetLocalRotation(engine::Quaternion::Euler(0, degrees, 0));
}
void Util::SetLocalRotationZ(engine::Transform& t, float degrees) {
  t.SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
}
void Util::ResetLocalTransform(engine::Transform& t) {
  t.SetLocalPosition({});
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetLocalScale(engine::Vector3::one());
}

// ---- scene tree ----

namespace {
// Tests each child, then its whole subtree, before the next sibling. The root itself is not tested
// and must not be null.
engine::SceneObject* FindDepthFirst(const engine::SceneObject* root, std::string_view name) {
  for (size_t i = 0; i < root->childCount(); ++i) {
    engine::SceneObject* c = root->child(i);
    if (c->name() == name) return c;
    if (engine::SceneObject* deeper = FindDepthFirst(c, name)) return deeper;
  }
  return nullptr;
}

void CollectNamed(engine::SceneObject* o, std::string_view name, std::vector<engine::SceneObject*>& out) {
  if (o->name() == name) out.push_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) CollectNamed(o->child(i), name, out);
}
}  // namespace

void Util::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->SetActive(active);
}

engine::SceneObject* Util::FindDeeply(const engine::SceneObject* root, std::string_view name) {
  if (!root) return nullptr;
  // The direct lookup comes first so that a direct child wins over a deeper namesake in an earlier
  // branch. Only this step understands paths; the search below compares single names.
  if (engine::SceneObject* direct = root->FindPath(name)) return direct;
  return FindDepthFirst(root, name);
}

std::vector<engine::SceneObject*> Util::FindAll(engine::SceneObject* root, std::string_view name) {
  std::vector<engine::SceneObject*> out;
  if (root) CollectNamed(root, name, out);
  return out;
}

// ---- dates ----

int64_t Util::GetToday(int hour) {
  const int64_t local = engine::Engine::Current().clock().NowLocal();
  int64_t dayStart = local - (local % 86400);
  // The remainder is negative before 1970, so the subtraction rounds up to the next midnight: -100
  // gives 0, and this step corrects it to -86400.
  if (local % 86400 < 0) dayStart -= 86400;
  int64_t seconds = local % 60;
  if (seconds < 0) seconds += 60;
  return dayStart + int64_t{hour} * 3600 + seconds;
}

// Counts full 24-hour spans, not midnights passed: 23:00 to 01:00 the next day is 0.
int64_t Util::WholeDaysBetween(int64_t fromLocal, int64_t toLocal) { return (toLocal - fromLocal) / 86400; }

// ---- binary dates ----

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
// kMaxTicks is below 2^62, so every valid date fits under the two kind bits.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
constexpr uint64_t kKindUtc = uint64_t{1} << 62;
constexpr uint64_t kKindLocal = uint64_t{2} << 62;

// Rounds down where plain division rounds toward zero: -15 by 10 gives -2. Fractions of a second
// before 1970 need this.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

std::string Util::ToBinaryDateText(int64_t localSeconds) {
  // Local ones are stored as the UTC instant they were at.
  const engine::Clock& clock = engine::Engine::Current().clock();
  // LocalOffsetAt expects a UTC instant, but only local time is known. The inner call treats the
  // local time as UTC to get a close instant, and the outer one takes the offset there, which
  // matters near an offset change.
  return ToBinaryDateTextUtc(localSeconds - clock.LocalOffsetAt(localSeconds - clock.LocalOffsetAt(localSeconds)));
}

std::string Util::ToBinaryDateTextUtc(int64_t utcSeconds) {
  BinaryDateBuffer buffer;
  // Copies the text out, since the view points into the local buffer.
  return std::string(WriteBinaryDateTextUtc(utcSeconds, buffer));
}

// The returned view points into out, is not null-terminated, and holds only until the buffer is
// reused or destroyed.
std::string_view Util::WriteBinaryDateTextUtc(int64_t utcSeconds, BinaryDateBuffer& out) {
  // Clamping to years 1 to 9999 keeps the multiplication from overflowing and the ticks clear of
  // the kind bits.
  const int64_t clamped =
      std::clamp<int64_t>(utcSeconds, -kEpochTicks / kTicksPerSecond, (kMaxTicks - kEpochTicks) / kTicksPerSecond);
  const int64_t ticks = clamped * kTicksPerSecond + kEpochTicks;
  // The local mark is the sign bit, so every written text is negative.
  const auto value = static_cast<int64_t>(static_cast<uint64_t>(ticks) | kKindLocal);
  const auto [end, error] = std::to_chars(out.data(), out.data() + out.size(), value);
  (void)error;  // 20 digits and a sign always fit
  return std::string_view(out.data(), static_cast<size_t>(end - out.data()));
}

namespace {
// The seconds since the epoch in the ticks of a binary date, and whether they
// count a UTC instant (else a wall-clock time as it stands).
struct DecodedBinaryDate {
  int64_t seconds;
  bool isInstant;
};

std::optional<DecodedBinaryDate> DecodeBinaryDate(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12x" stops early and is refused.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  const uint64_t bits = static_cast<uint64_t>(value);
  const auto ticks = static_cast<int64_t>(bits & kTicksMask);
  // Masking leaves ticks non-negative, so only the upper end needs a check.
  if (ticks > kMaxTicks) return std::nullopt;
  return DecodedBinaryDate{FloorDiv(ticks - kEpochTicks, kTicksPerSecond), (bits & (kKindUtc | kKindLocal)) != 0};
}
}  // namespace

std::optional<int64_t> Util::FromBinaryDateText(std::string_view text) {
  const auto date = DecodeBinaryDate(text);
  if (!date) return std::nullopt;
  if (!date->isInstant) return date->seconds;
  // Undoes ToBinaryDateText: the stored instant gets the offset in force at that instant.
  return date->seconds + engine::Engine::Current().clock().LocalOffsetAt(date->seconds);
}

std::optional<int64_t> Util::FromBinaryDateTextUtc(std::string_view text) {
  const auto date = DecodeBinaryDate(text);
  if (!date) return std::nullopt;
  if (date->isInstant) return date->seconds;
  const engine::Clock& clock = engine::Engine::Current().clock();
  // A wall-clock date needs the same two-step offset lookup as ToBinaryDateText.
  return date->seconds - clock.LocalOffsetAt(date->seconds - clock.LocalOffsetAt(date->seconds));
}

// ---- routines ----

engine::RoutineHandle Util::StartRoutineSingleton(engine::Component& component, engine::RoutineHandle& slot,
                                                  engine::Routine routine) {
  // Stopping comes before the active check, so an inactive component still loses its old routine,
  // and one slot never tracks two running ones.
  if (slot) component.StopRoutine(slot);
  if (!component.isActiveAndEnabled()) return {};
  slot = component.StartRoutine(std::move(routine));
  return slot;
}

// The handle is const, so the caller's slot still holds it afterwards; a non-empty slot does not
// prove that a routine is running.
void Util::StopRoutineSingleton(engine::Component& component, const engine::RoutineHandle& handle) {
  if (handle) component.StopRoutine(handle);
}

// Lets the LogNames template log without the header including the logger.
void Util::LogInfo(std::string_view line) { Orvo::Test::Logger::Info(line); }

}  // namespace Orvo::Util
