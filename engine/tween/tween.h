// Tweens: a value driven from where it is to an end value over a duration,
// with an ease, a delay, loops and callbacks; sequences of tweens; and
// shaped tweens (punch, shake, jump, path).
//
// Start a tween with one of the free functions below; each returns a handle
// that configures and controls it:
//
//   engine::tween::LocalMoveY(transform(), 8.0f, 4.0f)
//       .SetEase(engine::Ease::OutQuad)
//       .OnComplete([this] { WaitAndMoveDown(); });
//
//   auto seq = engine::tween::NewSequence();
//   seq.Append(engine::tween::Move(cam, board, 0.64f))
//       .AppendInterval(0.5f)
//       .InsertCallback(0.51f, [this] { PlayAnimation(); });
//   seq.SetTarget(&cam);
//
// Rules every tween follows:
// - It starts at the next tween step of the frame loop (step 8), which
//   already advances it by that frame's time. A tween started from a tween
//   callback starts at the next frame.
// - The start value is read, and OnStart fires, when the delay ends. A delay
//   applies once, not per loop. Restart reads nothing again: it goes back to
//   the start value read the first time (and fires OnStart again).
// - Scaled tweens run on game time (they stand still at time scale 0);
//   SetUnscaled() ones on real frame time.
// - Loops: a count of passes, or -1 for ever. Restart loops jump back to the
//   start each pass; yoyo loops play the pass backwards every other time,
//   each direction counting as one pass.
// - The ease is the engine's default ease (OutQuad) unless one is named. An
//   AnimationCurve used as the ease is evaluated as it is: a tween eased by a
//   curve ends at start + change x curve(1).
// - A duration of 0 or less completes at once, whatever its loops.
// - Auto-kill is on: a tween that completes is gone, and its handle reads as
//   inactive. With it off, a completed tween stays, paused at its end, and
//   can be played backwards, rewound or restarted.
// - When the object a tween drives is destroyed, the tween dies silently.
//   Handles stay safe after their tween died: every call is then a no-op.
//
// The target of a tween is the object it drives (a Transform for the
// transform helpers, the renderer or widget for colour helpers, whatever
// SetTarget named for generic tweens), compared by identity. Kill, Pause,
// Play and Restart below act on every tween of a target.
//
// Colour of anything: the templates ColorTo and FadeTo drive any object with
// `Color color() const` / `void SetColor(Color)` (or GetColor/SetColor), for
// instance a sprite renderer, an image or a text:
//
//   engine::tween::FadeTo(*sprite, 0.0f, 0.2f);
//
// Likewise AnchorPos, AnchorPosX, AnchorPosY and SizeDelta drive anything
// with anchoredPosition()/sizeDelta() and their setters (a RectTransform),
// and Move(camera, ...) anything with position()/SetPosition (a Camera).
//
// A property with other accessors (a trail's material colour) is a generic
// tween over a getter and a setter, with the owner as its target:
//
//   engine::tween::To([t] { return t->materialColor(); },
//                     [t](engine::Color c) { t->SetMaterialColor(c); }, end, 0.3f)
//       .SetTarget(t);
//
// Capturing at most two pointers in each lambda keeps creation free of heap
// allocations.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;
class TweenEngine;

enum class LoopType : int { Restart = 0, Yoyo = 1 };

// How rotation tweens read their end angles (degrees, per axis).
enum class RotateMode : int {
  Fastest = 0,    // the short way round to the end orientation, never a full turn
  FullTurns = 1,  // literally from the start angle to the end angle: 0 to 3600 is ten turns
  Relative = 2,   // the end angles are added to the start angles, full turns counted
};

enum class PathType : int { Linear = 0, CatmullRom = 1 };

template <>
struct EnumInfo<LoopType> {
  static constexpr EnumEntry entries[] = {{"Restart", 0}, {"Yoyo", 1}};
};
template <>
struct EnumInfo<RotateMode> {
  static constexpr EnumEntry entries[] = {{"Fastest", 0}, {"FullTurns", 1}, {"Relative", 2}};
};
template <>
struct EnumInfo<PathType> {
  static constexpr EnumEntry entries[] = {{"Linear", 0}, {"CatmullRom", 1}};
};

// A handle to a tween or sequence. Cheap to copy; safe after the tween died.
// Calls on a tween that sits inside a sequence are ignored: the sequence
// drives it.
class Tween {
 public:
  Tween() = default;

  // Alive: not killed and not auto-killed after completion.
  bool IsActive() const;
  // Alive, not paused and not complete (a tween in its delay is playing).
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  // One pass (for a sequence, its whole timeline), without delay or loops.
  float Duration() const;
  float Delay() const;
  int Loops() const;
  // Passes completed so far.
  int CompletedLoops() const;
  // Time into the tween after its delay, across passes.
  float Elapsed() const;

  // Look-ahead for planners, with no side effect: the local position (a
  // local or one-axis position tween, a jump or a path) or the local scale
  // (a scale tween) this tween gives its transform at `elapsed` seconds into
  // its passes (as Elapsed() counts them: loops, yoyo and ease applied,
  // clamped to the end). An axis the tween leaves alone reads as the
  // transform has it now. Nullopt for a dead handle, a sequence or its part,
  // another property, or a tween whose start values are not read yet (one
  // started this frame). What Play, Pause or a restart will do meanwhile is
  // the caller's to add: Elapsed() + seconds ahead is the forecast of a tween
  // playing forwards.
  std::optional<Vector3> LocalPositionAt(float elapsed) const;
  std::optional<Vector3> LocalScaleAt(float elapsed) const;

  void Play();
  void Pause();
  void PlayForward();
  // Runs the timeline backwards to its start, where it stops.
  void PlayBackwards();
  // Back to the start value and playing; with includeDelay the delay is
  // waited again.
  void Restart(bool includeDelay = true);
  // Back to the start value and paused.
  void Rewind(bool includeDelay = true);
  // Jumps to the end value and fires OnComplete; an infinite loop ends where
  // its current pass ends. Only this tween's own OnComplete fires.
  void Complete();
  // Removes the tween without callbacks, or with complete = true after
  // Complete().
  void Kill(bool complete = false);

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, const EaseParams& params);
  Tween& SetEase(const AnimationCurve& curve);
  // loops: a count of passes, or -1 for ever (0 counts as 1).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value (for rotations, the
  // same as RotateMode::Relative). Set it before the tween starts.
  Tween& SetRelative(bool relative = true);
  // Runs on real frame time, also while the game is paused.
  Tween& SetUnscaled(bool unscaled = true);
  Tween& SetAutoKill(bool autoKill);
  // Identity only, for the by-target operations.
  Tween& SetTarget(const void* target);
  // Identity and life: the tween also dies when `target` is destroyed.
  Tween& SetTarget(const Object* target);

  // Fires when the delay ends (and again after each Restart).
  Tween& OnStart(std::function<void()> fn);
  // After every value change.
  Tween& OnUpdate(std::function<void()> fn);
  // At the end of every pass.
  Tween& OnStepComplete(std::function<void()> fn);
  // When the last pass ends, or on Complete().
  Tween& OnComplete(std::function<void()> fn);

  bool operator==(const Tween& o) const = default;

 protected:
  friend class TweenEngine;
  friend struct TweenAccess;
  Tween(uint32_t index, uint32_t generation, uint32_t owner) : index_(index), generation_(generation), owner_(owner) {}

  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0 never names a live tween
  uint32_t owner_ = 0;       // serial of the TweenEngine that made it
};

// A timeline of tweens and callbacks that plays as one tween. Build it in the
// frame it was made, before it first plays; tweens handed to it must be
// fresh (not started, not in another sequence) and become part of it.
// Infinite loops inside a sequence play once. Callbacks inside it fire every
// time its timeline crosses them (both ways in a yoyo), every loop; so do the
// OnStart and OnComplete of its tweens. A sequence's timeline is linear: its
// own ease is not used. Give it a target (SetTarget) to reach it by target.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the sequence.
  Sequence& Append(Tween tween);
  // At the same start time as the last tween appended or joined.
  Sequence& Join(Tween tween);
  // At `time` seconds from the sequence's start.
  Sequence& Insert(float time, Tween tween);
  Sequence& AppendInterval(float seconds);
  // Shifts everything already in the sequence later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float time, std::function<void()> fn);

 private:
  friend class TweenEngine;
  friend struct TweenAccess;
  using Tween::Tween;
};

// What an authored colour animation reads and writes on an object.
struct ColorAccess {
  const Object* owner = nullptr;  // identity and life of the tween
  std::function<Color()> get;
  std::function<void(Color)> set;
};

namespace tween {

// ---- Generic tweens over a getter and a setter ----
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// Only the alpha of a colour, the rest kept as it is at each step.
Tween FadeTo(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration);

Sequence NewSequence();

// ---- Transforms ----
// Position: all axes, or one axis only (only that axis is written, so tweens
// on different axes combine).
Tween LocalMove(Transform& t, Vector3 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);
Tween Move(Transform& t, Vector3 end, float duration);  // world position
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);

// Rotation in Euler degrees. Full turns and relative modes read the start
// angles in (-180, 180], so a rotation that stands at about 0 starts at 0.
// The Z forms turn about z only and keep x and y as they are.
Tween LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fastest);
Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fastest);
Tween LocalRotateZ(Transform& t, float endZ, float duration, RotateMode mode = RotateMode::Fastest);
Tween RotateZ(Transform& t, float endZ, float duration, RotateMode mode = RotateMode::Fastest);

// Local scale: all axes, uniform, or one axis.
Tween Scale(Transform& t, Vector3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween ScaleX(Transform& t, float end, float duration);
Tween ScaleY(Transform& t, float end, float duration);
Tween ScaleZ(Transform& t, float end, float duration);

// Punch: swings out by `punch` and back, `vibrato` more times with falling
// strength; elasticity (0..1) is how far each swing goes past the start to
// the other side. Ends exactly where it started.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vector3 punchEuler, float duration, int vibrato = 10, float elasticity = 1);

// Shake: `vibrato` jolts of up to `strength`, each in a direction about
// opposite to the last (off by up to `randomness` degrees); snapping rounds
// positions to whole units; fadeOut makes later jolts weaker. Ends exactly
// where it started. Directions come from the engine's seeded random.
// A float strength shakes a position in x and y, and a rotation about z.
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// Jump: travels to `end` in `jumps` hops of height `power`; lands exactly on
// `end`.
Tween LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration);
Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration);

// Path: from the local position (read at the start) through `waypoints`, in
// the parent's space, at an even speed along the path.
Tween LocalPath(Transform& t, const std::vector<Vector3>& waypoints, float duration, PathType type = PathType::Linear);

// ---- By target ----
// Top-level tweens and sequences whose target is `target` (parts of a
// sequence follow their sequence). Each returns how many it acted on. Kill
// fires nothing; with complete = true each jumps to its end and fires
// OnComplete once. IsTweening: one of them is playing.
int Kill(const void* target, bool complete = false);
int Pause(const void* target);
int Play(const void* target);
int Restart(const void* target, bool includeDelay = true);
bool IsTweening(const void* target);

// ---- Anything with the usual accessors ----
namespace detail {
template <class T>
concept HasColor = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept HasGetColor = requires(T& t, Color c) {
  { t.GetColor() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <class T>
concept HasAnchoredPosition = requires(T& t, Vector2 v) {
  { t.anchoredPosition() } -> std::convertible_to<Vector2>;
  t.SetAnchoredPosition(v);
};
template <class T>
concept HasSizeDelta = requires(T& t, Vector2 v) {
  { t.sizeDelta() } -> std::convertible_to<Vector2>;
  t.SetSizeDelta(v);
};
template <class T>
concept HasPosition = !std::is_same_v<T, Transform> && requires(T & t, Vector3 v) {
  { t.position() } -> std::convertible_to<Vector3>;
  t.SetPosition(v);
};
// The tween's target: identity and, for engine objects, life.
template <class T>
Tween Targeted(Tween tw, T& target) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return tw.SetTarget(static_cast<const Object*>(&target));
  } else {
    return tw.SetTarget(static_cast<const void*>(&target));
  }
}
template <class T>
Color GetColorOf(T& t) {
  if constexpr (HasColor<T>) {
    return t.color();
  } else {
    return t.GetColor();
  }
}
}  // namespace detail

// Colour and alpha of any object with color()/SetColor (or GetColor/SetColor).
template <class T>
requires detail::HasColor<T> || detail::HasGetColor<T> Tween ColorTo(T& target, Color end, float duration) {
  T* p = &target;
  return detail::Targeted(To([p] { return detail::GetColorOf(*p); }, [p](Color c) { p->SetColor(c); }, end, duration),
                          target);
}
template <class T>
requires detail::HasColor<T> || detail::HasGetColor<T> Tween FadeTo(T& target, float alpha, float duration) {
  T* p = &target;
  return detail::Targeted(
      FadeTo([p] { return detail::GetColorOf(*p); }, [p](Color c) { p->SetColor(c); }, alpha, duration), target);
}

// A UI rectangle's anchored position (both axes, or one) and size delta.
template <detail::HasAnchoredPosition T>
Tween AnchorPos(T& rect, Vector2 end, float duration) {
  T* p = &rect;
  return detail::Targeted(
      To([p] { return Vector2(p->anchoredPosition()); }, [p](Vector2 v) { p->SetAnchoredPosition(v); }, end, duration),
      rect);
}
template <detail::HasAnchoredPosition T>
Tween AnchorPosX(T& rect, float end, float duration) {
  T* p = &rect;
  return detail::Targeted(To([p] { return Vector2(p->anchoredPosition()).x; },
                             [p](float x) {
                               Vector2 v = p->anchoredPosition();
                               v.x = x;
                               p->SetAnchoredPosition(v);
                             },
                             end, duration),
                          rect);
}
template <detail::HasAnchoredPosition T>
Tween AnchorPosY(T& rect, float end, float duration) {
  T* p = &rect;
  return detail::Targeted(To([p] { return Vector2(p->anchoredPosition()).y; },
                             [p](float y) {
                               Vector2 v = p->anchoredPosition();
                               v.y = y;
                               p->SetAnchoredPosition(v);
                             },
                             end, duration),
                          rect);
}
template <detail::HasSizeDelta T>
Tween SizeDelta(T& rect, Vector2 end, float duration) {
  T* p = &rect;
  return detail::Targeted(
      To([p] { return Vector2(p->sizeDelta()); }, [p](Vector2 v) { p->SetSizeDelta(v); }, end, duration), rect);
}

// Anything else with position()/SetPosition(Vector3), such as a camera that
// keeps its own position. (A camera on a scene object: Move(cam.transform(), ...).)
template <detail::HasPosition T>
Tween Move(T& target, Vector3 end, float duration) {
  T* p = &target;
  return detail::Targeted(
      To([p] { return Vector3(p->position()); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration), target);
}

}  // namespace tween
}  // namespace engine
