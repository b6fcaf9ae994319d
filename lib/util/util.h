// Small helpers used all over the library and the game: array and index
// helpers, random decisions, vector and rectangle arithmetic, one-coordinate
// transform setters, searching the scene tree, dates, the single-slot routine
// start and stop, and the saved-value serializer.
//
// "None" results: index helpers return Util::kNone (-1) for an empty array,
// Center2D returns nullopt; nothing divides by a zero length.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/random/random.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "lib/persistence/object_serializer.h"

namespace engine {
class SpriteRenderer;
class Image;
class Text;
class RectTransform;
class Rigidbody2D;
class BoxCollider2D;
}  // namespace engine

namespace Orvo::Util {

class Util {
 public:
  static constexpr int kNone = -1;

  // A closed interval on the x axis.
  struct LineX {
    float min = 0;
    float max = 0;
    LineX() = default;
    LineX(float min_, float max_) : min(min_), max(max_) {}
    float GetLength() const { return std::fabs(max - min); }
    bool IsExsit() const { return min != 0 || max != 0; }
    // Touching intervals do not overlap: (0, 0) then.
    LineX GetOverlapLineX(const LineX& b) const;
    std::string ToString() const;
    bool operator==(const LineX&) const = default;
  };

  // ---- arrays and indices ----
  template <class T>
  static bool IsWithIn(const T& value, const T& min, const T& max) {
    return !(value < min) && !(max < value);
  }
  template <class C>
  static bool IsValid(const C& array, int index) {
    return IsWithIn(index, 0, static_cast<int>(array.size()) - 1);
  }
  // The truncated remainder (keeps the sign of index); index itself when empty.
  template <class C>
  static int GetCircularIndex(const C& array, int index) {
    const int n = static_cast<int>(array.size());
    return n == 0 ? index : index % n;
  }
  template <class C>
  static int PlusPlus(int index, const C& array) {
    return GetCircularIndex(array, index + 1);
  }
  // kNone for an empty array.
  template <class C>
  static int GetRandomIndex(const C& array) {
    const int n = static_cast<int>(array.size());
    return n == 0 ? kNone : engine::Random::Range(0, n);
  }
  template <class C>
  static int GetLastIndex(const C& array) {
    return static_cast<int>(array.size()) - 1;
  }
  // Fisher-Yates from the end. Draws from the engine's seeded generator, so a
  // seeded run shuffles the same way every time.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& array) {
    for (size_t n = array.size(); n >= 2; --n) {
      const auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
      std::swap(array[j], array[n - 1]);
    }
    return array;
  }
  // Ties go to the later index; kNone when empty.
  static int IndexOfNearest(const std::vector<engine::Vector3>& points, engine::Vector3 src);
  template <class C>
  static int IndexOfNearest(const std::vector<C*>& components, float srcY) {
    int best = kNone;
    float bestDistance = 0;
    for (size_t i = 0; i < components.size(); ++i) {
      if (!components[i]) continue;
      const float d = std::fabs(components[i]->transform().position().y - srcY);
      if (best == kNone || d <= bestDistance) {
        best = static_cast<int>(i);
        bestDistance = d;
      }
    }
    return best;
  }
  // One info line: prefix, a space, then "[i]name " per element.
  template <class C>
  static void LogNames(const C& list, std::string_view listPrefix) {
    std::string line(listPrefix);
    line += ' ';
    for (size_t i = 0; i < list.size(); ++i) {
      line += '[' + std::to_string(i) + ']';
      line += NameOf(list[i]);
      line += ' ';
    }
    LogInfo(line);
  }
  // Removes every repeated character (whole UTF-8 sequences), first occurrences
  // kept in order.
  static std::string RemoveDuplicates(std::string_view str);
  // Empties the string, overwriting its whole buffer first.
  static void Clear(std::string& stringBuilder);

  // ---- random decisions ----
  static bool PercentTrue(float percent);
  static bool PercentTrue(int percent);
  static float ToPercent(float rate) { return rate * 100.0f; }

  // ---- geometry ----
  static engine::Vector3 Relate(engine::Vector3 origin, float dx, float dy, float dz) {
    return {origin.x + dx, origin.y + dy, origin.z + dz};
  }
  static engine::Vector3 Relate(engine::Vector3 origin, engine::Vector2 offset) {
    return {origin.x + offset.x, origin.y + offset.y, origin.z};
  }
  static engine::Vector2 Relate(engine::Vector2 origin, float dx, float dy) { return {origin.x + dx, origin.y + dy}; }
  static engine::Vector2 Relate(engine::Vector2 origin, engine::Vector2 offset) { return origin + offset; }
  static engine::Vector3 RelateX(engine::Vector3 origin, float dx) { return {origin.x + dx, origin.y, origin.z}; }
  static engine::Vector3 RelateY(engine::Vector3 origin, float dy) { return {origin.x, origin.y + dy, origin.z}; }
  static engine::Vector3 RelateZ(engine::Vector3 origin, float dz) { return {origin.x, origin.y, origin.z + dz}; }
  static engine::Vector3 AbsoluteX(engine::Vector3 origin, float x) { return {x, origin.y, origin.z}; }
  static engine::Vector3 AbsoluteY(engine::Vector3 origin, float y) { return {origin.x, y, origin.z}; }
  static engine::Vector3 AbsoluteZ(engine::Vector3 origin, float z) { return {origin.x, origin.y, z}; }
  // (mean world x, mean world y, 0); nullopt for an empty list.
  static std::optional<engine::Vector3> Center2D(const std::vector<engine::SceneObject*>& objects);
  // Degrees in [0, 360).
  static float Angle(engine::Vector2 to);
  // (0, 1, 0) turned by angle degrees about z.
  static engine::Vector3 GetUnitVector(float angle);
  static engine::Vector3 GetPosOnCircle(engine::Vector3 src, float radius, float angle);
  static engine::Vector3 GetPosOnEllipse(engine::Vector3 src, float xRadius, float yRadius, float angle);
  static engine::Vector3 GetRandomCircumferencePos(engine::Vector3 src, float radius);
  // The zero vector when target and src are 1e-5 or less apart.
  static engine::Vector3 GetNormalizedDirVector(engine::Vector3 src, engine::Vector3 target);
  static engine::Rect GetScaleRect(const engine::Rect& rect, float scaleX, float scaleY);
  static engine::Vector3 GetInZeroBaseBoundaryVector(engine::Vector3 boundary, engine::Vector3 target);
  static engine::Vector2 GetInBoundaryVector(const engine::Rect& rect, engine::Vector2 target);
  // Clamps an angle into a range that may wrap past 360.
  static float Clamp(float eulerAngle, float min, float max);

  // ---- transform setters (world and local, plain transforms) ----
  static void ResetPosition(engine::Transform& t);
  static void SetPositionX(engine::Transform& t, float x);
  static void SetPositionY(engine::Transform& t, float y);
  static void SetPositionZ(engine::Transform& t, float z);
  static void ResetLocalPosition(engine::Transform& t);
  static void SetLocalPositionX(engine::Transform& t, float x);
  static void SetLocalPositionY(engine::Transform& t, float y);
  static void SetLocalPositionZ(engine::Transform& t, float z);
  static void ResetLocalScale(engine::Transform& t);
  static void SetLocalScaleX(engine::Transform& t, float x);
  static void SetLocalScaleY(engine::Transform& t, float y);
  static void SetLocalScaleZ(engine::Transform& t, float z);
  static void SetLocalScale(engine::Transform& t, float x, float y, float z);
  static void SetLocalScale(engine::Transform& t, float scale);
  static void ResetRotation(engine::Transform& t);
  static void SetRotationX(engine::Transform& t, float degrees);
  static void SetRotationY(engine::Transform& t, float degrees);
  static void SetRotationZ(engine::Transform& t, float degrees);
  static void ResetLocalRotation(engine::Transform& t);
  static void SetLocalRotationX(engine::Transform& t, float degrees);
  static void SetLocalRotationY(engine::Transform& t, float degrees);
  static void SetLocalRotationZ(engine::Transform& t, float degrees);
  static void ResetLocalTransform(engine::Transform& t);

  // ---- UI rectangles ----
  static void ResetAnchoredPosition(engine::RectTransform& t);
  static void SetAnchoredPositionX(engine::RectTransform& t, float x);
  static void SetAnchoredPositionY(engine::RectTransform& t, float y);
  // trans's anchored x := target width x (target pivot x - pivot).
  static void ResetAnchoredXWithTarget(engine::RectTransform& trans, const engine::RectTransform& target, float pivot);

  // ---- colour and images ----
  static void SetAlpha(engine::SpriteRenderer& renderer, float alpha);
  static void SetAlpha(engine::Image& image, float alpha);
  static void SetAlpha(engine::Text& text, float alpha);
  // The sprite's native size, or that size scaled so the longer side is `max`
  // when it is longer; nothing without a sprite.
  static void SetNativeSize(engine::Image& image, engine::RectTransform& imageTrans, float max);
  // The pivot of the image's rectangle := the sprite's own pivot.
  static void UpdatePivot(const engine::Image& image, engine::RectTransform& imageTrans);
  // Box collider offset := the sprite renderer's local (x, y); size := its bounds.
  static void Match(const engine::SpriteRenderer& sprite, engine::BoxCollider2D& collider);
  // Outlines a rectangle in the debug overlay (a log line headless).
  static void DrawDebugRect(const engine::Rect& rect, const engine::Color& color);

  // ---- screen and camera (the main camera centred on the origin) ----
  // 2 x the world x of the screen's right edge; cached while non-zero.
  static float WorldWidth();
  static engine::Rect GetWorldBoundary(float padding);
  static engine::Rect GetWorldBoundary(float paddingTop, float paddingBottom, float paddingRight, float paddingLeft);

  // ---- bodies ----
  // No velocity, kinematic.
  static void Stop(engine::Rigidbody2D& body);
  static void Pop(engine::Rigidbody2D& body, engine::Vector2 velocity, float angularVelocity);

  // ---- colour ----
  static engine::Color GetAlphaBlended(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
  }
  static engine::Color GetColor256(float r, float g, float b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static engine::Color GetTranparent() { return {1, 1, 1, 0}; }

  // ---- scene tree ----
  // The direct child (or "A/B" path) first, then a depth-first search of the
  // descendants in order; null when absent.
  static engine::SceneObject* FindDeeply(const engine::SceneObject* root, std::string_view name);
  // Every object of the subtree (root and inactive ones included) named
  // exactly `name`, in subtree order.
  static std::vector<engine::SceneObject*> FindAll(engine::SceneObject* root, std::string_view name);
  // Every active T below the component's object, the object itself excluded.
  template <class T>
  static std::vector<T*> GetComponentsInChildrenNoneRoot(const engine::Component& component) {
    std::vector<T*> out;
    const engine::SceneObject* self = component.sceneObject();
    if (!self || !self->activeInHierarchy()) return out;
    for (size_t i = 0; i < self->childCount(); ++i) {
      engine::SceneObject* child = self->child(i);
      if (!child->activeSelf()) continue;
      auto part = child->GetComponentsInChildren<T>(false);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  // The referenced object, when the reference holds one.
  static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);
  template <class C>
  static void SetActiveAll(const C& objects, bool active) {
    for (const auto& o : objects)
      if (auto* obj = ObjectOf(o)) obj->SetActive(active);
  }
  template <class C>
  static void SetActivesAll(const C& transforms, bool active) {
    SetActiveAll(transforms, active);
  }

  // ---- dates (device local time, seconds since the epoch) ----
  // Now, moved to `hour` o'clock with the minutes removed; seconds stay.
  static int64_t GetToday(int hour);
  static int64_t GetTomorrow(int hour) { return GetToday(hour) + 24 * 3600; }
  // Whole days from one local wall-clock time to another, truncated toward
  // zero: calendar arithmetic, so a daylight-saving change moves nothing.
  static int64_t WholeDaysBetween(int64_t fromLocal, int64_t toLocal);

  // ---- binary dates (the stored text form of a date) ----
  // The decimal text of a signed 64-bit value: the low 62 bits count 100 ns
  // ticks since 0001-01-01 00:00, the top two bits say how to read them
  // (0: a wall-clock time as it stands; 1: UTC; 2 and 3: UTC, shown in local
  // time). Dates are written as local ones: 2024-01-01 00:00 UTC is
  // "-8584975396854775808".
  static std::string ToBinaryDateText(int64_t localSeconds);
  // The local wall-clock time in the text, whole seconds; nullopt when the
  // text is not a whole number or holds no date in the years 1 to 9999.
  static std::optional<int64_t> FromBinaryDateText(std::string_view text);
  // The same form for an instant: written from UTC seconds (marked local, as
  // above) and read back as UTC seconds, with no trip through the local
  // offset, so differences of two stamps never move by a daylight-saving or
  // time-zone change. A wall-clock date (top bits 0) is read at today's rules.
  static std::string ToBinaryDateTextUtc(int64_t utcSeconds);
  // The same text written into `out` (no heap use), for steady frames.
  using BinaryDateBuffer = std::array<char, 24>;
  static std::string_view WriteBinaryDateTextUtc(int64_t utcSeconds, BinaryDateBuffer& out);
  static std::optional<int64_t> FromBinaryDateTextUtc(std::string_view text);

  // ---- single-slot routines ----
  // Stops what the slot holds; then, only if the component is active and
  // enabled, starts `routine`, stores its handle in the slot and returns it.
  // Otherwise returns an empty handle and the slot keeps the stopped one.
  static engine::RoutineHandle StartRoutineSingleton(engine::Component& component, engine::RoutineHandle& slot,
                                                     engine::Routine routine);
  static void StopRoutineSingleton(engine::Component& component, const engine::RoutineHandle& handle);

  // ---- saved values ----
  template <class T>
  static std::string SerializeObjToString(const T& obj) {
    return Persistence::SerializeObjToString(obj);
  }
  // T's default for an empty text; nullopt (with a log line) for a text that
  // is not a T.
  template <class T>
  static std::optional<T> DeserializeStringSerializedToObj(std::string_view text) {
    return Persistence::DeserializeStringSerializedToObj<T>(text);
  }

 private:
  static void LogInfo(std::string_view line);
  static std::string NameOf(const engine::SceneObject* o) { return o ? o->name() : std::string("null"); }
  static std::string NameOf(const engine::Component* c) {
    return c && c->sceneObject() ? c->sceneObject()->name() : std::string("null");
  }
  template <class T>
  static std::string NameOf(const engine::Ref<T>& r) {
    return NameOf(r.get());
  }
  static engine::SceneObject* ObjectOf(engine::SceneObject* o) { return o; }
  static engine::SceneObject* ObjectOf(const engine::Ref<engine::SceneObject>& r) { return r.get(); }
  static engine::SceneObject* ObjectOf(engine::Transform* t) { return t ? t->sceneObject() : nullptr; }
};

}  // namespace Orvo::Util
