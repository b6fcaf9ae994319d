/*
 * Moves values along timelines once a frame: OnTweens walks active_, Step turns the frame's delta
 * into a target time, and MoveTo captures start values, writes the eased value or drives a
 * sequence's parts, and fires callbacks. Sequence parts go back through MoveTo with their own
 * local time, so nesting is plain recursion. Callbacks can kill, restart or create tweens in the
 * middle of a walk, so depth_ holds back slot reuse and list compaction until the outermost level
 * ends and Settle runs. Handles and list entries pair an index with a generation, which Kill
 * raises, so a stale one is recognised. MoveTo and the sequence drivers compare a NodeStamp after
 * callbacks and stop if the tween changed.
 */
#include "engine/tween/tween_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/guard.h"
#include "engine/tween/tween_node.h"

namespace engine {

using detail::TweenNode;

namespace {

// Each engine takes its own number, so Resolve can reject a handle issued by another engine even
// when index and generation happen to match.
std::atomic<uint32_t> gNextSerial{1};

// Where a timeline time falls: which pass, and how far into it.
struct Where {
  // Counted from 0, so the last of 3 passes is pass 2.
  int64_t pass = 0;
  double pos = 0;
};

// With delay 1, duration 2, 3 loops and a full duration of 7: t = 4 gives pass 1 at 1, and t = 5
// gives pass 2 at 0, since a boundary belongs to the pass that begins there. The very end is the
// exception: t = 7 stays in pass 2 at 2, not in a fourth pass.
Where Locate(const TweenNode& n, double t) {
  const double d = n.duration;
  // Handled first, because the division below needs a positive duration.
  if (d <= 0) return {n.infinite() ? 0 : n.loops - 1, 0};
  if (!n.infinite() && t >= n.fullDuration()) return {n.loops - 1, d};
  const double u = std::max(0.0, t - n.delay);
  Where w;
  w.pass = static_cast<int64_t>(std::floor(u / d));
  w.pos = std::clamp(u - static_cast<double>(w.pass) * d, 0.0, d);
  // Rounding in u / d can reach the loop count just before the full duration; the pass must stay
  // below loops.
  if (!n.infinite() && w.pass >= n.loops) return {n.loops - 1, d};
  return w;
}

// Passes finished at time t (>= the delay), given where t falls. A
// zero-length tween finishes its one pass at once.
int64_t CompletedPasses(const TweenNode& n, double t, const Where& w) {
  if (n.duration <= 0) return 1;
  // At the end Locate still names the last pass, so w.pass would be one short: 3 loops give pass 2
  // but 3 finished passes.
  if (!n.infinite() && t >= n.fullDuration()) return n.loops;
  return w.pass;
}

float EaseValue(const TweenNode& n, float s) {
  return n.useCurve ? n.curve.Evaluate(s) : EvaluateEase(n.ease, s, n.easeParams);
}

// Passes count from 0, so the odd ones are the way back.
bool YoyoBackwardPass(const TweenNode& n, int64_t pass) { return n.loopType == LoopType::Yoyo && (pass & 1) != 0; }

// The eased progress at a place on the timeline.
float EasedAt(const TweenNode& n, const Where& w) {
  float s;
  if (n.duration <= 0) {
    // Straight to the end of the last pass (a yoyo of an even count is back at the start).
    s = (n.loopType == LoopType::Yoyo && !n.infinite() && n.loops % 2 == 0) ? 0.0f : 1.0f;
  } else {
    s = static_cast<float>(w.pos / n.duration);
    // Mirrored before easing, so the way back retraces the same values: a quarter into a backward
    // pass gives s = 0.75, the value seen at three quarters of a forward one.
    if (YoyoBackwardPass(n, w.pass)) s = 1 - s;
  }
  return EaseValue(n, s);
}

// Writes the value at a place on the timeline.
void ApplyAt(TweenNode& n, const Where& w) { detail::ApplyProgress(n, EasedAt(n, w)); }

// Which life of a pool slot a walk started on: a callback that kills the
// tween (new generation) or restarts it (new epoch) changes it.
struct NodeStamp {
  uint32_t generation = 0;
  uint32_t epoch = 0;
  static NodeStamp Of(const TweenNode& n) { return {n.generation, n.epoch}; }
  // DoComplete raises the epoch as well, so a callback that completes its own tween also stops the
  // walk that called it.
  bool Changed(const TweenNode& n) const { return !n.alive || n.generation != generation || n.epoch != epoch; }
};

// Keeps `depth_` raised while callbacks may run, so that killed slots are
// only reused once nothing can still be walking them.
class DepthGuard {
 public:
  // Guards nest, and the one that brings the depth back to 0 runs the cleanup. The cleanup comes
  // in as a member pointer because Settle is private and can be named only inside TweenEngine.
  DepthGuard(int& depth, TweenEngine& te, void (TweenEngine::*settle)()) : depth_(depth), te_(te), settle_(settle) {
    ++depth_;
  }
  ~DepthGuard() {
    if (--depth_ == 0) (te_.*settle_)();
  }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
  TweenEngine& te_;
  void (TweenEngine::*settle_)();
};

const char* CallbackName(std::function<void()> TweenNode::*slot) {
  if (slot == &TweenNode::onStart) return "tween onStart";
  if (slot == &TweenNode::onUpdate) return "tween onUpdate";
  if (slot == &TweenNode::onStepComplete) return "tween onStepComplete";
  if (slot == &TweenNode::onComplete) return "tween onComplete";
  return "tween callback";
}

}  // namespace

// Takes time counted from the end of the delay, so the delay is added back before Locate subtracts
// it. Reads the node without changing it; a negative time counts as 0.
float detail::EasedProgressAt(const TweenNode& n, double elapsed) {
  return EasedAt(n, Locate(n, static_cast<double>(n.delay) + std::max(0.0, elapsed)));
}

TweenEngine::TweenEngine(Engine& engine) : engine_(engine), serial_(gNextSerial.fetch_add(1)) { Reserve(kChunkSize); }

// Defined here because destroying the chunks needs the complete TweenNode, which the header only
// forward-declares.
TweenEngine::~TweenEngine() = default;

TweenEngine* TweenEngine::Find() { return Engine::HasCurrent() ? Engine::Current().Get<TweenEngine>() : nullptr; }

// Calling it again returns the engine already installed, so live tweens and handles stay valid.
TweenEngine& InstallTweens(Engine& engine) {
  if (TweenEngine* existing = engine.Get<TweenEngine>()) return *existing;
  return *engine.Add(std::make_unique<TweenEngine>(engine));
}

// ---- pool ----

TweenNode& TweenEngine::node(uint32_t index) const { return chunks_[index / kChunkSize][index % kChunkSize]; }

// The range test must come before node(), which would index past chunks_ otherwise. Generation 0
// means no tween, which is why Kill skips that number when the counter wraps.
TweenNode* TweenEngine::Resolve(const Tween& h) const {
  if (h.owner_ != serial_ || h.generation_ == 0 || h.index_ >= poolCapacity()) return nullptr;
  TweenNode& n = node(h.index_);
  return (n.alive && n.generation == h.generation_) ? &n : nullptr;
}

// Counts free slots, not the total, and grows by whole chunks: asking for 300 with 256 free adds
// one chunk and leaves 512.
void TweenEngine::Reserve(size_t tweens) {
  while (free_.size() < tweens) {
    const uint32_t base = static_cast<uint32_t>(poolCapacity());
    chunks_.push_back(std::make_unique<TweenNode[]>(kChunkSize));
    // Keep every list able to hold the whole pool, so that the frame loop
    // never grows one.
    free_.reserve(poolCapacity());
    pendingFree_.reserve(poolCapacity());
    active_.reserve(poolCapacity());
    // Pushed from the highest index down, so that Allocate, which takes from the back, hands out
    // the lowest first.
    for (uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);
  }
}

// Resets the settings and the playback state of a reused slot. Callbacks, accessor, items and
// points were already emptied by Free, and the generation is kept on purpose, since old handles
// are told apart by it.
uint32_t TweenEngine::Allocate() {
  if (free_.empty()) Reserve(1);
  const uint32_t index = free_.back();
  free_.pop_back();
  TweenNode& n = node(index);
  n.alive = true;
  n.isSequence = false;
  n.parent = -1;
  n.delay = 0;
  n.duration = 0;
  n.loops = 1;
  n.loopType = LoopType::Restart;
  n.ease = defaultEase_;
  n.easeParams = EaseParams{};
  n.useCurve = false;
  n.unscaled = false;
  n.autoKill = true;
  n.relative = false;
  n.targetId = nullptr;
  n.hasLife = false;
  n.t = 0;
  n.passes = 0;
  n.playing = true;
  n.backwards = false;
  n.captured = false;
  n.entered = false;
  n.complete = false;
  n.prop = detail::TweenProp::None;
  n.dims = 0;
  n.axis = 0;
  n.rotateMode = RotateMode::Fastest;
  n.pathType = PathType::Linear;
  n.zOnly = false;
  n.transform = nullptr;
  std::fill(std::begin(n.start), std::end(n.start), 0.0f);
  std::fill(std::begin(n.end), std::end(n.end), 0.0f);
  std::fill(std::begin(n.change), std::end(n.change), 0.0f);
  n.originRotation = Quaternion::identity();
  n.vibrato = 10;
  n.elasticity = 1;
  n.randomness = 90;
  n.power = 0;
  n.jumps = 1;
  n.snapping = false;
  n.fadeOut = true;
  n.lastStart = 0;
  // Remembered at creation and passed to CallGameCode whenever one of this tween's callbacks runs.
  n.caller = CurrentCaller();
  // Appended at the end, beyond the count that a running walk took at its start.
  active_.push_back({index, n.generation});
  return index;
}

Tween TweenEngine::HandleOf(uint32_t index) const { return Tween(index, node(index).generation, serial_); }

// Marks the tween dead at once and lets Settle recycle the slot later. No callback fires,
// onComplete included. The parts of a sequence die with it.
void TweenEngine::Kill(uint32_t index) {
  TweenNode& n = node(index);
  // A second kill must stop here, or the slot would enter pendingFree_ twice and later be handed
  // to two tweens.
  if (!n.alive) return;
  // Recursive kills of parts nest inside this guard, so items is not cleared while the loop below
  // reads it. Outside any walk, the slot is freed when this guard ends.
  DepthGuard guard(depth_, *this, &TweenEngine::Settle);
  n.alive = false;
  if (++n.generation == 0) n.generation = 1;
  ++n.epoch;
  if (n.isSequence) {
    for (const auto& item : n.items) {
      if (item.isCallback) continue;
      const TweenNode& c = node(item.child);
      // The part's slot may have been recycled for an unrelated tween; the generation kept in the
      // item tells.
      if (c.alive && c.generation == item.childGeneration) Kill(item.child);
    }
  }
  pendingFree_.push_back(index);
  activeDirty_ = true;
}

// Expects a slot that Kill has already marked dead, with its generation raised. From the push on,
// Allocate may reuse it.
void TweenEngine::Free(uint32_t index) {
  TweenNode& n = node(index);
  // Release what the callbacks and accessors captured; keep the storage.
  n.onStart = nullptr;
  n.onUpdate = nullptr;
  n.onStepComplete = nullptr;
  n.onComplete = nullptr;
  n.access = std::monostate{};
  n.items.clear();
  n.points.clear();
  n.lengths.clear();
  n.life.reset();
  n.transform = nullptr;
  free_.push_back(index);
}

void TweenEngine::Settle() {
  if (depth_ != 0) return;
  for (uint32_t index : pendingFree_) Free(index);
  pendingFree_.clear();
  // Tweens that joined a sequence leave the list here too, since their parent drives them now.
  // Until this runs their entries remain, so walks over active_ must test parent themselves.
  if (activeDirty_) {
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](const ActiveEntry& e) {
                                   const TweenNode& n = node(e.index);
                                   return !n.alive || n.generation != e.generation || n.parent >= 0;
                                 }),
                  active_.end());
    activeDirty_ = false;
  }
}

// Counts by testing each entry, because active_ can hold stale ones until the next Settle.
size_t TweenEngine::activeCount() const {
  size_t count = 0;
  for (const ActiveEntry& e : active_) {
    const TweenNode& n = node(e.index);
    if (n.alive && n.generation == e.generation && n.parent < 0) ++count;
  }
  return count;
}

// A tween without a tracked lifetime is never reported as gone.
bool TweenEngine::TargetGone(const TweenNode& n) const { return n.hasLife && n.life.expired(); }

void TweenEngine::Fire(uint32_t index, std::function<void()> TweenNode::*slot) {
  TweenNode& n = node(index);
  if (!(n.*slot)) return;
  const uint32_t generation = n.generation;
  // Moved out while it runs, so that the callback may replace it or kill the
  // tween without destroying the function that is running.
  std::function<void()> fn = std::move(n.*slot);
  n.*slot = nullptr;
  // While the depth is raised a killed slot is not recycled, so n still refers to this tween's
  // storage after the call.
  ++depth_;
  CallGameCode(n.caller, CallbackName(slot), fn);
  // A restart keeps the generation, so the function goes back into its slot; after a kill it is
  // dropped, and a replacement set by the callback wins.
  if (n.generation == generation && !(n.*slot)) n.*slot = std::move(fn);
  // The slot may be freed by this Settle, so callers must check their stamp before using the node
  // further.
  if (--depth_ == 0) Settle();
}

// ---- the frame step ----

void TweenEngine::OnTweens() {
  const TimeState& time = engine_.timeState();
  const float scaled = time.deltaTime;
  const float unscaled = time.unscaledDeltaTime;
  DepthGuard guard(depth_, *this, &TweenEngine::Settle);
  // Tweens started during this walk wait for the next frame.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied, because a callback that starts a tween can make active_ reallocate.
    const ActiveEntry e = active_[i];
    TweenNode& n = node(e.index);
    // Covers tweens killed, or added to a sequence, earlier in this same walk.
    if (!n.alive || n.generation != e.generation || n.parent >= 0) continue;
    // Tested before the playing flag, so paused tweens of a dead target are cleaned up too.
    if (TargetGone(n)) {
      Kill(e.index);
      continue;
    }
    if (!n.playing) continue;
    Step(e.index, n.unscaled ? unscaled : scaled);
  }
}

void TweenEngine::Step(uint32_t index, float dt) {
  TweenNode& n = node(index);
  if (!n.backwards) {
    // A zero delta changes nothing once the tween has started, so onUpdate stays quiet. A tween
    // not yet started goes on: without a delay it captures and fires onStart even while time
    // stands still.
    if (dt <= 0 && n.entered) return;
    const double target = std::min(n.t + static_cast<double>(std::max(dt, 0.0f)), n.fullDuration());
    // False means a callback killed or restarted the tween, so the end handling below must not
    // touch it.
    if (!MoveTo(index, target, true)) return;
    if (n.complete) {
      if (n.autoKill) {
        Kill(index);
      } else {
        // A tween kept alive rests at its end, ready for a restart.
        n.playing = false;
      }
    }
  } else {
    if (!n.entered) {
      n.playing = false;  // nothing has played yet, so nothing to go back over
      return;
    }
    // Going back stops where the delay ends, not at 0: with delay 1, t = 1.2 and dt = 0.5 the
    // target is 1, and playing stops there.
    const double beginning = n.delay;
    const double target = std::max(n.t - static_cast<double>(std::max(dt, 0.0f)), beginning);
    if (!MoveTo(index, target, true)) return;
    if (target <= beginning) n.playing = false;
  }
}

// The order is fixed: set the time, capture, onStart, write the value or drive the parts,
// onUpdate, onStepComplete, onComplete. With fire false the same state changes happen silently.
bool TweenEngine::MoveTo(uint32_t index, double newT, bool fire) {
  TweenNode& n = node(index);
  const NodeStamp stamp = NodeStamp::Of(n);

  const double full = n.fullDuration();
  newT = std::clamp(newT, 0.0, full);
  const double oldT = n.t;
  // An equal time counts as forward, so the first move to t = 0 of a tween without delay still
  // fires onStart.
  const bool forward = newT >= oldT;

  if (newT < n.delay) {
    // Back inside the delay: as if it had not started.
    if (n.entered && !forward) RewindNode(index);
    n.t = newT;
    return true;
  }
  n.t = newT;

  const bool wasEntered = n.entered;
  // Start values are read when the delay is over, not when the tween is created. The flag survives
  // RewindNode, so a restarted tween plays from the same start values again.
  if (!n.captured) {
    if (!TargetGone(n)) Capture(n);
    n.captured = true;
  }
  if (!n.entered) {
    n.entered = true;
    if (fire && forward) {
      Fire(index, &TweenNode::onStart);
      if (stamp.Changed(n)) return false;
    }
  }

  // Stays 0 when moving backwards, and for sequences, which fire onStepComplete themselves between
  // passes.
  int64_t steps = 0;
  if (n.isSequence) {
    if (!DriveSequence(index, oldT, newT, wasEntered, fire)) return false;
  } else {
    const Where w = Locate(n, newT);
    const int64_t passes = CompletedPasses(n, newT, w);
    // Passes finished since the last move, capped: going from 1 finished pass to 4 gives 3 calls.
    // On a fresh start the stored count is ignored.
    if (forward) steps = std::min(passes - (wasEntered ? n.passes : 0), kMaxStepsPerFrame);
    n.passes = passes;
    // Tested again, because onStart may have destroyed the target.
    if (!TargetGone(n)) ApplyAt(n, w);
  }

  if (fire) {
    Fire(index, &TweenNode::onUpdate);
    if (stamp.Changed(n)) return false;
  }
  if (fire) {
    for (int64_t i = 0; i < steps; ++i) {
      Fire(index, &TweenNode::onStepComplete);
      if (stamp.Changed(n)) return false;
    }
  }
  if (newT >= full) {
    // Lets onComplete fire on arrival only, not on repeated moves to the end. Moving back below
    // the end clears the flag, so a second arrival fires again.
    if (!n.complete) {
      n.complete = true;
      if (fire && forward) {
        Fire(index, &TweenNode::onComplete);
        if (stamp.Changed(n)) return false;
      }
    }
  } else {
    n.complete = false;
  }
  return true;
}

// ---- sequences ----
//
// A sequence's timeline is driven pass by pass: each pass moves its parts
// (DriveItems) from one local time to another, where local time runs backwards
// in the odd passes of a yoyo. Every phase returns false once a callback
// killed or restarted the sequence, and the caller stops at once.

bool TweenEngine::DriveSequence(uint32_t index, double oldT, double newT, bool wasEntered, bool fire) {
  if (node(index).duration <= 0) return DriveZeroLengthSequence(index, wasEntered, fire);
  if (newT >= oldT) return DriveSequenceForward(index, oldT, newT, wasEntered, fire);
  if (!wasEntered) return true;  // nothing has played yet, so nothing to go back over
  return DriveSequenceBackward(index, oldT, newT, fire);
}

// In a backward pass of a 3 second sequence, 1 second into the pass is local time 2.
double TweenEngine::SequenceLocalTime(const TweenNode& n, int64_t pass, double pos) {
  return YoyoBackwardPass(n, pass) ? n.duration - pos : pos;
}

// Latest first, so that the earliest start values win.
void TweenEngine::RewindParts(uint32_t index) {
  TweenNode& n = node(index);
  for (size_t k = n.items.size(); k-- > 0;)
    if (!n.items[k].isCallback) RewindNode(n.items[k].child);
}

// True when the caller may go on, which is always so for silent moves.
bool TweenEngine::SequenceStepComplete(uint32_t index, bool fire) {
  if (!fire) return true;
  const NodeStamp stamp = NodeStamp::Of(node(index));
  Fire(index, &TweenNode::onStepComplete);
  return !stamp.Changed(node(index));
}

// Only zero-length parts and callbacks at 0: they all happen at once.
bool TweenEngine::DriveZeroLengthSequence(uint32_t index, bool wasEntered, bool fire) {
  // The whole timeline is a single instant, so one drive is enough. Starting it from -1 lets
  // callbacks at 0 count as crossed.
  if (wasEntered) return true;
  if (!DriveItems(index, -1, 0, fire)) return false;
  return SequenceStepComplete(index, fire);
}

// With duration 2, no delay and at least 3 passes, a move from 1.5 to 4.5 splits in three. Restart
// drives 1.5 to 2, then -1 to 2, then -1 to 0.5, rewinding the parts before the second and third.
// Yoyo drives 1.5 to 2, 2 to 0, 0 to 0.5 without rewinding, as each pass begins where the last
// ended. Both fire onStepComplete after the first two.
bool TweenEngine::DriveSequenceForward(uint32_t index, double oldT, double newT, bool wasEntered, bool fire) {
  TweenNode& n = node(index);
  const double d = n.duration;
  const bool yoyo = n.loopType == LoopType::Yoyo;
  const double full = n.fullDuration();
  const Where to = Locate(n, newT);
  Where from = wasEntered ? Locate(n, std::max(oldT, static_cast<double>(n.delay))) : Where{};
  int64_t p = from.pass;
  bool fresh = !wasEntered;
  if (to.pass - p > kMaxStepsPerFrame) {
    // Far too many passes for one frame: skip to the last one silently.
    p = to.pass;
    RewindParts(index);
    // A backward pass begins at local time d, so the parts are first played to their end without
    // callbacks.
    if (YoyoBackwardPass(n, p)) {
      if (!DriveItems(index, -1, d, false)) return false;
      from = {p, 0};
    } else {
      fresh = true;
    }
  }
  for (; p <= to.pass; ++p) {
    double fromL;
    if (p == from.pass) {
      fromL = fresh ? -1.0 : SequenceLocalTime(n, p, from.pos);
    } else if (!yoyo) {
      RewindParts(index);  // every restart pass plays from the top, callbacks at 0 included
      fromL = -1.0;
    } else {
      // Not -1 here: a callback at 0 was already crossed at the end of the backward pass before,
      // and would otherwise fire twice at the turn.
      fromL = SequenceLocalTime(n, p, 0);
    }
    const double toL = SequenceLocalTime(n, p, p == to.pass ? to.pos : d);
    if (!DriveItems(index, fromL, toL, fire)) return false;
    // At the full duration Locate stays in the last pass, so its end needs its own test; oldT <
    // full keeps it from firing again while the sequence rests there.
    const bool passEnded = p < to.pass || (p == to.pass && newT >= full && oldT < full);
    if (passEnded && !SequenceStepComplete(index, fire)) return false;
  }
  return true;
}

// Going back over played passes fires the callbacks crossed on the way.
bool TweenEngine::DriveSequenceBackward(uint32_t index, double oldT, double newT, bool fire) {
  TweenNode& n = node(index);
  const double d = n.duration;
  const bool yoyo = n.loopType == LoopType::Yoyo;
  const Where to = Locate(n, newT);
  Where from = Locate(n, oldT);
  int64_t p = from.pass;
  if (p - to.pass > kMaxStepsPerFrame) {
    p = to.pass;
    RewindParts(index);
    // The end of a backward yoyo pass is local time 0, where the rewind has already put the parts,
    // so only a forward pass needs playing to d.
    if (!YoyoBackwardPass(n, p) && !DriveItems(index, -1, d, false)) return false;
    from = {p, d};
  }
  for (; p >= to.pass; --p) {
    double fromL;
    if (p == from.pass) {
      fromL = SequenceLocalTime(n, p, from.pos);
    } else {
      // Entering an earlier restart pass from its end: the parts stand at the
      // start, so bring them to the end first.
      if (!yoyo) {
        RewindParts(index);
        if (!DriveItems(index, -1, d, false)) return false;
      }
      fromL = SequenceLocalTime(n, p, d);
    }
    const double toL = SequenceLocalTime(n, p, p == to.pass ? to.pos : 0);
    if (!DriveItems(index, fromL, toL, fire)) return false;
  }
  return true;
}

// Forward covers times after fromL up to and including toL, backward those from toL up to but not
// including fromL. A callback at 1 thus fires on 0.5 to 1 and not again on 1 to 1.5. Items run in
// reverse order when going back, so parts that share a value are undone latest first.
bool TweenEngine::DriveItems(uint32_t index, double fromL, double toL, bool fire) {
  TweenNode& n = node(index);
  const NodeStamp stamp = NodeStamp::Of(n);
  const bool forward = toL >= fromL;
  const size_t count = n.items.size();
  for (size_t i = 0; i < count; ++i) {
    const size_t k = forward ? i : count - 1 - i;
    const detail::SequenceItem& item = n.items[k];
    if (item.isCallback) {
      const double at = item.time;
      const bool crossed = forward ? (fromL < at && at <= toL) : (toL <= at && at < fromL);
      if (!crossed || !fire || !item.callback) continue;
      // Same care as Fire: the callback may kill the sequence.
      std::function<void()> fn = std::move(n.items[k].callback);
      n.items[k].callback = nullptr;
      ++depth_;
      CallGameCode(n.caller, "sequence callback", fn);
      if (n.generation == stamp.generation && !n.items[k].callback) n.items[k].callback = std::move(fn);
      if (--depth_ == 0) Settle();
      // Tested before the next item, since the Settle above may have emptied items.
      if (stamp.Changed(n)) return false;
      continue;
    }
    TweenNode& c = node(item.child);
    // A part that was killed on its own is passed over; the rest of the sequence plays on.
    if (!c.alive || c.generation != item.childGeneration) continue;
    const double childFull = c.fullDuration();
    const double lc = toL - item.time;
    if (forward) {
      // A part with length waits until local time is past its start, so it does not capture its
      // values early. A zero-length part acts right at its time, since at the sequence's end there
      // would be no later moment.
      if (lc < 0 || (lc == 0 && childFull > 0)) continue;  // not reached yet
      const double target = std::min(lc, childFull);
      // A finished part rests here, which spares it an onUpdate on each later frame. The entered
      // test still lets a zero-length part at t = 0 run once.
      if (c.entered && c.t == target) continue;
      MoveTo(item.child, target, fire);
    } else {
      if (!c.entered && c.t == 0) continue;  // never reached
      // Back at or before the part's start: its start value is restored without callbacks.
      if (lc <= 0) {
        RewindNode(item.child);
      } else {
        const double target = std::min(lc, childFull);
        if (c.t != target) MoveTo(item.child, target, fire);
      }
    }
    // A part's callback may have killed or restarted the sequence itself.
    if (stamp.Changed(n)) return false;
  }
  return true;
}

// Clearing entered makes onStart fire again on the next run. captured, playing and backwards are
// left alone, so callers set the direction and play state they want.
void TweenEngine::RewindNode(uint32_t index) {
  TweenNode& n = node(index);
  if (n.isSequence) {
    for (size_t k = n.items.size(); k-- > 0;) {
      const detail::SequenceItem& item = n.items[k];
      if (item.isCallback) continue;
      const TweenNode& c = node(item.child);
      if (c.alive && c.generation == item.childGeneration) RewindNode(item.child);
    }
  } else if (n.captured && !TargetGone(n)) {
    detail::ApplyProgress(n, EaseValue(n, 0));
  }
  n.t = 0;
  n.passes = 0;
  n.entered = false;
  n.complete = false;
}

void TweenEngine::Capture(TweenNode& n) { detail::CaptureValues(n, engine_.random()); }

// ---- control ----

void TweenEngine::DoPlay(uint32_t index) {
  TweenNode& n = node(index);
  // Parts ignore this: their time comes from the parent sequence, not from their own playing flag.
  if (n.parent < 0) n.playing = true;
}

void TweenEngine::DoPause(uint32_t index) {
  TweenNode& n = node(index);
  if (n.parent < 0) n.playing = false;
}

void TweenEngine::DoRestart(uint32_t index, bool includeDelay, bool play) {
  TweenNode& n = node(index);
  if (n.parent >= 0) return;
  // Tells a MoveTo or DriveItems already running on this tween to stop, so it cannot overwrite the
  // rewound state.
  ++n.epoch;
  RewindNode(index);
  // Set after RewindNode, which puts t back to 0. Without the delay, a tween with delay 1 resumes
  // at t = 1 and plays on the next step.
  n.t = includeDelay ? 0.0 : static_cast<double>(n.delay);
  n.backwards = false;
  n.playing = play;
}

// Jumps to the end silently, then fires onComplete alone: neither onStart, onUpdate,
// onStepComplete nor the callbacks of parts run. Does nothing for a part of a sequence.
void TweenEngine::DoComplete(uint32_t index) {
  TweenNode& n = node(index);
  if (n.parent >= 0) return;
  DepthGuard guard(depth_, *this, &TweenEngine::Settle);
  ++n.epoch;
  const uint32_t generation = n.generation;
  if (TargetGone(n)) {
    Kill(index);
    return;
  }
  if (n.infinite() && n.duration > 0) {
    // An endless loop ends where its current pass ends: it becomes a finite
    // tween of that many passes, so nothing can keep it spinning.
    int64_t pass = 0;
    if (n.entered) {
      const double u = (n.t - n.delay) / n.duration;
      // With duration 2 and no delay, t = 5 gives 2.5, so pass 2, 3 loops and an end at 6. Exactly
      // on a boundary the pass just finished is used: t = 4 gives pass 1 and an end at 4.
      pass = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(u)) - 1);
    }
    n.loops = static_cast<int>(std::min<int64_t>(pass + 1, 1 << 30));
  }
  // Read before MoveTo, which sets the flag itself, so a tween already at its end does not fire
  // onComplete twice.
  const bool wasComplete = n.complete;
  MoveTo(index, n.fullDuration(), false);
  if (!n.alive || n.generation != generation) return;
  n.complete = true;
  if (!wasComplete) Fire(index, &TweenNode::onComplete);
  if (!n.alive || n.generation != generation) return;
  if (n.autoKill) {
    Kill(index);
  } else {
    n.playing = false;
  }
}

// ---- by target ----

namespace {

// True while an active entry of `generation` still names `n` as a live
// top-level tween (not a part of a sequence) of `target`.
bool IsTopLevelOf(const TweenNode& n, uint32_t generation, const void* target) {
  return n.alive && n.generation == generation && n.parent < 0 && n.targetId == target;
}

// Pauses or plays the top-level tweens of `target` among the active entries;
// returns how many there were.
template <class Entries, class NodeAt>
int SetPlayingOf(const Entries& active, const NodeAt& nodeAt, const void* target, bool playing) {
  // Tweens without a target id hold null, so a null argument would match all of them.
  if (!target) return 0;
  int acted = 0;
  for (const auto& e : active) {
    TweenNode& n = nodeAt(e.index);
    if (!IsTopLevelOf(n, e.generation, target)) continue;
    n.playing = playing;
    ++acted;
  }
  return acted;
}

}  // namespace

int TweenEngine::KillTweensOf(const void* target, bool complete) {
  if (!target) return 0;
  // Keeps active_ from being compacted by a nested Settle, which would shift the entries under the
  // index loop.
  DepthGuard guard(depth_, *this, &TweenEngine::Settle);
  int acted = 0;
  // Fixed at the start, so tweens that an onComplete callback creates for the same target survive.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const ActiveEntry e = active_[i];
    const TweenNode& n = node(e.index);
    if (!IsTopLevelOf(n, e.generation, target)) continue;
    ++acted;
    if (complete) DoComplete(e.index);
    // DoComplete kills the tween itself when autoKill is set, and its callback may have killed it
    // already.
    if (n.alive && n.generation == e.generation) Kill(e.index);
  }
  return acted;
}

int TweenEngine::PauseTweensOf(const void* target) {
  return SetPlayingOf(
      active_, [this](uint32_t index) -> TweenNode& { return node(index); }, target, false);
}

int TweenEngine::PlayTweensOf(const void* target) {
  return SetPlayingOf(
      active_, [this](uint32_t index) -> TweenNode& { return node(index); }, target, true);
}

// Paused tweens, and finished ones kept alive, start playing again too.
int TweenEngine::RestartTweensOf(const void* target, bool includeDelay) {
  if (!target) return 0;
  DepthGuard guard(depth_, *this, &TweenEngine::Settle);
  int acted = 0;
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const ActiveEntry e = active_[i];
    const TweenNode& n = node(e.index);
    if (!IsTopLevelOf(n, e.generation, target)) continue;
    DoRestart(e.index, includeDelay, true);
    ++acted;
  }
  return acted;
}

// A tween still waiting in its delay counts; one that is paused or rests at its end does not.
bool TweenEngine::IsTweening(const void* target) const {
  if (!target) return false;
  for (const ActiveEntry& e : active_) {
    const TweenNode& n = node(e.index);
    if (IsTopLevelOf(n, e.generation, target) && n.playing) return true;
  }
  return false;
}

void TweenEngine::KillAll() {
  DepthGuard guard(depth_, *this, &TweenEngine::Settle);
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const ActiveEntry e = active_[i];
    const TweenNode& n = node(e.index);
    // Parts are skipped because they die with their sequence.
    if (n.alive && n.generation == e.generation && n.parent < 0) Kill(e.index);
  }
}

// ---- colour binders ----

void TweenEngine::AddColorBinder(ColorBinder binder) { colorBinders_.push_back(std::move(binder)); }

// Binders are asked in the order they were added, and the first to return true ends the search.
bool TweenEngine::BindColor(SceneObject& object, ColorAccess& out) const {
  for (const ColorBinder& binder : colorBinders_)
    if (binder(object, out)) return true;
  return false;
}

// ---- sequences ----

void TweenEngine::AddToSequence(uint32_t seqIndex, const Tween& child, int where, float time) {
  TweenNode& s = node(seqIndex);
  // The time test also catches a sequence still waiting in its delay.
  if (s.entered || s.t > 0) {
    Log::Warning("[ Tween ] a sequence that has started playing takes no more tweens");
    return;
  }
  TweenNode* c = Resolve(child);
  if (!c) {
    Log::Warning("[ Tween ] a dead tween cannot join a sequence");
    return;
  }
  if (child.index_ == seqIndex || c->parent >= 0 || c->entered || c->t > 0) {
    Log::Warning("[ Tween ] only a fresh tween can join a sequence (not started, not in a sequence)");
    return;
  }
  // Must come before the length is read, as an endless part would leave the sequence without an
  // end.
  if (c->infinite()) {
    Log::Warning("[ Tween ] an endless loop inside a sequence plays once");
    c->loops = 1;
  }
  const float childFull = static_cast<float>(c->fullDuration());
  float at = 0;
  switch (where) {
    case 0:
      at = s.duration;
      break;
    case 1:
      at = s.lastStart;
      break;
    default:
      at = std::max(0.0f, time);
      break;
  }
  s.lastStart = at;
  s.duration = std::max(s.duration, at + childFull);
  // From here on the frame loop skips the tween and DriveItems moves it; its entry in active_ goes
  // at the next Settle.
  c->parent = static_cast<int32_t>(seqIndex);
  c->playing = true;
  c->backwards = false;
  detail::SequenceItem item;
  item.time = at;
  item.child = child.index_;
  item.childGeneration = c->generation;
  s.items.push_back(std::move(item));
  activeDirty_ = true;
}

// A callback later than the current end stretches the sequence so that it is reached. lastStart is
// not touched, so a tween joined afterwards still lines up with the last tween.
void TweenEngine::AddCallbackToSequence(uint32_t seqIndex, float time, std::function<void()> fn, bool append) {
  TweenNode& s = node(seqIndex);
  if (s.entered || s.t > 0) {
    Log::Warning("[ Tween ] a sequence that has started playing takes no more callbacks");
    return;
  }
  detail::SequenceItem item;
  item.time = append ? s.duration : std::max(0.0f, time);
  item.isCallback = true;
  item.callback = std::move(fn);
  s.duration = std::max(s.duration, item.time);
  s.items.push_back(std::move(item));
}

// Shifts everything later: items at 0 and 2 in a sequence of duration 3 move to 1 and 3 with
// duration 4 for an interval of 1. lastStart moves along, so a later join still lines up.
void TweenEngine::PrependInterval(uint32_t seqIndex, float seconds) {
  TweenNode& s = node(seqIndex);
  if (s.entered || s.t > 0 || seconds <= 0) return;
  for (auto& item : s.items) item.time += seconds;
  s.duration += seconds;
  s.lastStart += seconds;
}

}  // namespace engine
