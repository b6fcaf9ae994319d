// The tween engine: a frame-loop system (step 8) that owns every tween and
// sequence in pools, so a running game makes no heap allocations for them.
//
//   engine::TweenEngine& tweens = engine::InstallTweens(engine);
//
// Game code does not hold it: the functions in engine/tween/tween.h find it
// through the running engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

namespace detail {
struct TweenNode;
}

class TweenEngine final : public System {
 public:
  explicit TweenEngine(Engine& engine);
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The running engine's tween engine, or null when none is installed.
  static TweenEngine* Find();

  void OnTweens() override;

  // The ease of every tween that names none. One setting for the whole game.
  Ease defaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Default ? Ease::OutQuad : ease; }

  // Live tweens and sequences at the top level (not counting sequence parts).
  size_t activeCount() const;
  // Slots in the pool, used or free.
  size_t poolCapacity() const { return chunks_.size() * kChunkSize; }
  // Grows the pool ahead of time so that starting this many tweens allocates
  // nothing.
  void Reserve(size_t tweens);

  int KillTweensOf(const void* target, bool complete);
  int PauseTweensOf(const void* target);
  int PlayTweensOf(const void* target);
  int RestartTweensOf(const void* target, bool includeDelay);
  bool IsTweening(const void* target) const;
  void KillAll();

  // Authored colour animations find what to drive on their object through
  // binders that the rendering and UI layers register: each binder fills
  // `out` and returns true when the object has something it knows.
  using ColorBinder = std::function<bool(SceneObject& object, ColorAccess& out)>;
  void AddColorBinder(ColorBinder binder);
  bool BindColor(SceneObject& object, ColorAccess& out) const;

 private:
  friend class Tween;
  friend class Sequence;
  friend struct TweenAccess;

  static constexpr size_t kChunkSize = 256;
  // More pass ends than this in one frame fire OnStepComplete only this often.
  static constexpr int64_t kMaxStepsPerFrame = 16;

  struct ActiveEntry {
    uint32_t index;
    uint32_t generation;
  };

  detail::TweenNode& node(uint32_t index) const;
  detail::TweenNode* Resolve(const Tween& handle) const;
  // A handle to a fresh top-level node.
  uint32_t Allocate();
  Tween HandleOf(uint32_t index) const;

  bool TargetGone(const detail::TweenNode& n) const;
  void Step(uint32_t index, float dt);
  // Moves a node's timeline to `t`, applying values and, when `fire`, calling
  // callbacks. False when a callback changed the node (the caller stops).
  bool MoveTo(uint32_t index, double t, bool fire);
  bool DriveSequence(uint32_t index, double oldT, double newT, bool wasEntered, bool fire);
  bool DriveZeroLengthSequence(uint32_t index, bool wasEntered, bool fire);
  bool DriveSequenceForward(uint32_t index, double oldT, double newT, bool wasEntered, bool fire);
  bool DriveSequenceBackward(uint32_t index, double oldT, double newT, bool fire);
  bool SequenceStepComplete(uint32_t index, bool fire);
  void RewindParts(uint32_t index);
  static double SequenceLocalTime(const detail::TweenNode& n, int64_t pass, double pos);
  bool DriveItems(uint32_t index, double fromL, double toL, bool fire);
  // Back to the start value without callbacks; parts of sequences too.
  void RewindNode(uint32_t index);
  void Capture(detail::TweenNode& n);

  void DoPlay(uint32_t index);
  void DoPause(uint32_t index);
  void DoRestart(uint32_t index, bool includeDelay, bool play);
  void DoComplete(uint32_t index);
  void Kill(uint32_t index);
  void Free(uint32_t index);
  // Called when no callback is running: returns killed slots to the pool.
  void Settle();

  // Runs a callback stored in a node, tolerating its replacement or the
  // node's death while it runs.
  void Fire(uint32_t index, std::function<void()> detail::TweenNode::*slot);

  void AddToSequence(uint32_t seqIndex, const Tween& child, int where, float time);
  void AddCallbackToSequence(uint32_t seqIndex, float time, std::function<void()> fn, bool append);
  void PrependInterval(uint32_t seqIndex, float seconds);

  Engine& engine_;
  uint32_t serial_;
  Ease defaultEase_ = Ease::OutQuad;
  std::vector<std::unique_ptr<detail::TweenNode[]>> chunks_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;
  std::vector<ActiveEntry> active_;
  bool activeDirty_ = false;
  int depth_ = 0;  // > 0 while callbacks may be running
  std::vector<ColorBinder> colorBinders_;
};

// Adds the tween engine to `engine` (once) and returns it.
TweenEngine& InstallTweens(Engine& engine);

}  // namespace engine
