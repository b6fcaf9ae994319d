// Internal: one pooled tween or sequence. Only engine/tween sources include
// this.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/random/random.h"
#include "engine/scene/guard.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

namespace detail {

// What a tween reads and writes.
enum class TweenProp : uint8_t {
  None,  // sequences
  Custom,
  CustomAlpha,
  LocalPosition,
  Position,
  LocalPositionAxis,
  PositionAxis,
  LocalScale,
  LocalScaleAxis,
  LocalRotation,
  Rotation,
  PunchPosition,
  PunchScale,
  PunchRotation,
  ShakePosition,
  ShakeRotation,
  LocalJump,
  Jump,
  LocalPath,
};

template <class T>
struct Accessor {
  std::function<T()> get;
  std::function<void(T)> set;
};
using AnyAccessor =
    std::variant<std::monostate, Accessor<float>, Accessor<Vector2>, Accessor<Vector3>, Accessor<Color>>;

struct SequenceItem {
  float time = 0;
  bool isCallback = false;
  uint32_t child = 0;
  uint32_t childGeneration = 0;
  std::function<void()> callback;
};

// Fields the frame step reads for every tween come first, so that a step
// touches few cache lines.
struct TweenNode {
  // ---- pool bookkeeping ----
  uint32_t generation = 1;  // bumped on kill: old handles stop matching
  uint32_t epoch = 0;       // bumped by every outside control call and by kill
  int32_t parent = -1;      // the owning sequence's slot, -1 at the top level
  bool alive = false;
  bool isSequence = false;

  // ---- settings ----
  bool useCurve = false;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  int loops = 1;  // -1: for ever

  // ---- timeline ----
  bool playing = true;
  bool backwards = false;
  bool captured = false;  // start values read
  bool entered = false;   // past the delay since the last rewind (OnStart fired)
  bool complete = false;
  bool hasLife = false;
  double t = 0;        // delay first, then the passes
  int64_t passes = 0;  // passes completed at t

  // ---- value ----
  TweenProp prop = TweenProp::None;
  uint8_t dims = 0;  // floats used in start/end/change
  uint8_t axis = 0;
  bool zOnly = false;  // rotations about z that keep x and y
  RotateMode rotateMode = RotateMode::Fastest;
  PathType pathType = PathType::Linear;
  Transform* transform = nullptr;
  float start[4] = {};
  float end[4] = {};
  float change[4] = {};

  // ---- target ----
  const void* targetId = nullptr;
  std::weak_ptr<const void> life;
  CallerTag caller;  // the component that made the tween, named if a callback throws

  // ---- callbacks ----
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onStart;

  // ---- less used ----
  EaseParams easeParams;
  AnimationCurve curve;  // kept on reuse, so copying a curve in reuses its storage
  Quaternion originRotation;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  float power = 0;
  int jumps = 1;
  bool snapping = false;
  bool fadeOut = true;
  std::vector<Vector3> points;  // shake jolts, or the path's points
  std::vector<float> lengths;   // path: distance along the samples
  AnyAccessor access;

  // ---- sequence ----
  std::vector<SequenceItem> items;
  float lastStart = 0;  // where Join places the next tween

  bool infinite() const { return loops < 0; }
  // Delay plus every pass; infinity for endless loops.
  double fullDuration() const {
    if (duration <= 0) return delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
  }
};

// Samples per path segment for curved paths (linear ones need one).
inline constexpr int kPathSamples = 16;

// Value helpers shared by the engine and the factories.
void CaptureValues(TweenNode& n, RandomGenerator& random);
// Writes the value at eased progress `e` (0 = start of a pass, 1 = end).
void ApplyProgress(TweenNode& n, float e);
// What ApplyProgress would write for a position (local ones, jumps and
// paths) or a local scale, computed only: `now` is the transform's current
// value, for the axes the tween leaves alone. False for other properties.
bool LocalPositionAtProgress(const TweenNode& n, float e, Vector3 now, Vector3& out);
bool LocalScaleAtProgress(const TweenNode& n, float e, Vector3 now, Vector3& out);
// The eased progress the timeline gives at `elapsed` seconds past the delay.
float EasedProgressAt(const TweenNode& n, double elapsed);

}  // namespace detail
}  // namespace engine
