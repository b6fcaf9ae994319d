/*
 * Creates tweens in the engine's pool and turns calls on handles into work on the pooled nodes. A
 * factory in namespace tween takes a node through TweenAccess, fills in what it drives, and
 * returns a handle of index, generation and owner. Calls on a handle resolve it afresh each time,
 * and one that is dead or was never filled yields no node, so the call does nothing and chains
 * stay usable. Plain settings are written straight into the node; playback changes, completion and
 * the placing of tweens in a sequence go to TweenEngine.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_node.h"

namespace engine {

using detail::TweenNode;
using detail::TweenProp;

// The factories' and handles' way into the pools.
struct TweenAccess {
  // For creating tweens: a missing engine is logged here, whereas Node() passes over it silently
  // so that calls on old handles stay quiet no-ops.
  static TweenEngine* Engine() {
    TweenEngine* te = TweenEngine::Find();
    if (!te) Log::Error("[ Tween ] no TweenEngine is installed (InstallTweens); the tween does nothing");
    return te;
  }
  // The engine and live node behind a handle, or nulls.
  static TweenNode* Node(const Tween& h, TweenEngine** te = nullptr) {
    // Generation 0 is the default handle, which the factories also return when they fail, so
    // setters chained onto a failed creation end here.
    if (h.generation_ == 0) return nullptr;
    TweenEngine* e = TweenEngine::Find();
    if (!e) return nullptr;
    // Set before the handle is resolved, so te can be filled while the result is null. Callers
    // must test the node, not te.
    if (te) *te = e;
    return e->Resolve(h);
  }
  // Gives the caller both halves of a new tween: the node to fill in and the handle to return. The
  // slot has to be allocated first, since the handle is made from it.
  static Tween New(TweenEngine& te, TweenNode*& out) {
    const uint32_t index = te.Allocate();
    out = &te.node(index);
    return te.HandleOf(index);
  }
  static Sequence NewSequence() {
    TweenEngine* te = Engine();
    if (!te) return {};
    TweenNode* n = nullptr;
    const Tween h = New(*te, n);
    n->isSequence = true;
    // Set explicitly so that the engine's default ease does not apply: the timeline runs evenly
    // and each part brings its own ease.
    n->ease = Ease::Linear;
    // A Tween cannot be cast down to a Sequence, so the same three identity fields are used to
    // build one.
    return Sequence(h.index_, h.generation_, h.owner_);
  }
  static uint32_t IndexOf(const Tween& h) { return h.index_; }
};

namespace {

// hasLife is needed beside the token because an empty weak_ptr also reports expired(). Without the
// flag, a tween that was never tied to an object would look like one whose object is gone.
void SetLifeFrom(TweenNode& n, const Object* o) {
  n.hasLife = o != nullptr;
  n.life = o ? o->lifeToken() : std::weak_ptr<const void>{};
}

// A tween on a transform: the transform is the target, its object the life.
Tween OnTransform(Transform& t, TweenProp prop, uint8_t dims, float duration, TweenNode*& out) {
  TweenEngine* te = TweenAccess::Engine();
  // Cleared before the early return, so callers can test out even when there is no engine.
  out = nullptr;
  if (!te) return {};
  Tween h = TweenAccess::New(*te, out);
  out->prop = prop;
  out->dims = dims;
  out->duration = duration;
  out->transform = &t;
  // transform is what gets written and targetId is what the by-target calls compare. They start
  // out equal, but SetTarget changes only targetId.
  out->targetId = &t;
  SetLifeFrom(*out, t.sceneObject());
  return h;
}

// Stores the three floats as given. What they mean depends on prop: a destination for moves, a
// swing or a strength for the punch and shake forms.
Tween Vec3Tween(Transform& t, TweenProp prop, Vector3 end, float duration) {
  TweenNode* n = nullptr;
  Tween h = OnTransform(t, prop, 3, duration, n);
  if (n) {
    n->end[0] = end.x;
    n->end[1] = end.y;
    n->end[2] = end.z;
  }
  return h;
}

Tween AxisTween(Transform& t, TweenProp prop, int axis, float end, float duration) {
  TweenNode* n = nullptr;
  Tween h = OnTransform(t, prop, 1, duration, n);
  if (n) {
    // With a single dimension the value sits in end[0] whatever the axis, and axis says which
    // component it belongs to: LocalMoveZ(t, 5, 1) stores axis 2 and end[0] = 5.
    n->axis = static_cast<uint8_t>(axis);
    n->end[0] = end;
  }
  return h;
}

Tween RotationTween(Transform& t, bool local, Vector3 end, float duration, RotateMode mode, bool zOnly) {
  Tween h = Vec3Tween(t, local ? TweenProp::LocalRotation : TweenProp::Rotation, end, duration);
  if (TweenNode* n = TweenAccess::Node(h)) {
    n->rotateMode = mode;
    // The Z forms pass {0, 0, z}; this flag marks the two zeros as fillers, so x and y are kept
    // and not turned to 0.
    n->zOnly = zOnly;
  }
  return h;
}

Tween ShapedTween(Transform& t, TweenProp prop, Vector3 vector, float duration, int vibrato) {
  Tween h = Vec3Tween(t, prop, vector, duration);
  // Vec3Tween returns only the handle, so the node is looked up again; it is null when no engine
  // was found.
  if (TweenNode* n = TweenAccess::Node(h)) n->vibrato = vibrato;
  return h;
}

// Shared by the getter and setter tweens. T is the type the accessors exchange, while dims counts
// the floats that are driven. The two can differ: FadeTo exchanges a whole Color but drives one
// float.
template <class T>
Tween CustomTween(std::function<T()> get, std::function<void(T)> set, const float* end, uint8_t dims, float duration,
                  TweenProp prop = TweenProp::Custom) {
  TweenEngine* te = TweenAccess::Engine();
  if (!te) return {};
  // Tested before New(), so a refused tween takes no slot in the pool.
  if (!get || !set) {
    Log::Error("[ Tween ] a generic tween needs both a getter and a setter");
    return {};
  }
  TweenNode* n = nullptr;
  Tween h = TweenAccess::New(*te, n);
  n->prop = prop;
  n->dims = dims;
  n->duration = duration;
  // end must hold at least dims floats. They are copied, so the caller's array may be a local.
  std::copy(end, end + dims, n->end);
  n->access = detail::Accessor<T>{std::move(get), std::move(set)};
  return h;
}

}  // namespace

// ---- handle: state ----

bool Tween::IsActive() const { return TweenAccess::Node(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenNode* n = TweenAccess::Node(*this);
  if (!n) return false;
  if (n->parent >= 0) {
    // A part plays while its sequence does.
    TweenEngine* te = TweenEngine::Find();
    // Sequences can nest, so the walk goes up to the one without a parent. For a tween in an inner
    // sequence inside an outer one, the outer one's state is the answer, and the part's own
    // playing flag is not consulted.
    const TweenNode* p = n;
    while (p->parent >= 0) p = &te->node(static_cast<uint32_t>(p->parent));
    return p->playing && !p->complete;
  }
  return n->playing && !n->complete;
}

bool Tween::IsComplete() const {
  const TweenNode* n = TweenAccess::Node(*this);
  return n && n->complete;
}

bool Tween::IsBackwards() const {
  const TweenNode* n = TweenAccess::Node(*this);
  return n && n->backwards;
}

float Tween::Duration() const {
  const TweenNode* n = TweenAccess::Node(*this);
  return n ? n->duration : 0.0f;
}

float Tween::Delay() const {
  const TweenNode* n = TweenAccess::Node(*this);
  return n ? n->delay : 0.0f;
}

int Tween::Loops() const {
  const TweenNode* n = TweenAccess::Node(*this);
  return n ? n->loops : 0;
}

int Tween::CompletedLoops() const {
  const TweenNode* n = TweenAccess::Node(*this);
  // t counts the delay as well, so below delay no pass has begun.
  if (!n || n->t < n->delay) return 0;
  // Handled apart because the division below cannot take a duration of 0. Such a tween counts as
  // one pass, whatever its loops.
  if (n->duration <= 0) return n->complete ? 1 : 0;
  // A finished tween reports its loop count directly, so rounding in the division below cannot
  // make it one short.
  if (n->complete && !n->infinite()) return n->loops;
  // With delay 1, duration 2 and t = 6.5 this is 5.5 / 2 = 2.75, so 2 passes are complete.
  return static_cast<int>(std::floor((n->t - n->delay) / n->duration));
}

float Tween::Elapsed() const {
  const TweenNode* n = TweenAccess::Node(*this);
  // Held at 0 during the delay: with delay 1 and t = 0.4 the difference would be -0.6.
  return n ? static_cast<float>(std::max(0.0, n->t - n->delay)) : 0.0f;
}

namespace {

// The value a transform tween gives at `elapsed`, through `at` (position or
// scale); nullopt where the header says.
template <class At>
std::optional<Vector3> TransformValueAt(const Tween& h, float elapsed, Vector3 (Transform::*now)() const, At at) {
  const TweenNode* n = TweenAccess::Node(h);
  // A part is refused because its sequence drives its time. Without captured there are no start
  // values to work from, and generic tweens have no transform.
  if (!n || n->isSequence || n->parent >= 0 || !n->captured || !n->transform) return std::nullopt;
  // Must come before the transform is used below: it is a raw pointer, and it dangles once its
  // object is destroyed.
  if (n->hasLife && n->life.expired()) return std::nullopt;  // its object is gone
  Vector3 out;
  // The transform's present value goes in to fill the axes the tween leaves alone. at returns
  // false for a property it does not cover, so asking a scale tween for a position gives nullopt.
  if (!at(*n, detail::EasedProgressAt(*n, elapsed), (n->transform->*now)(), out)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<Vector3> Tween::LocalPositionAt(float elapsed) const {
  return TransformValueAt(*this, elapsed, &Transform::localPosition, detail::LocalPositionAtProgress);
}

std::optional<Vector3> Tween::LocalScaleAt(float elapsed) const {
  return TransformValueAt(*this, elapsed, &Transform::localScale, detail::LocalScaleAtProgress);
}

// ---- handle: control ----

void Tween::Play() {
  TweenEngine* te = nullptr;
  // DoPlay takes a bare index, which cannot tell one use of a slot from the next. Resolving the
  // handle first keeps an old handle from playing whichever tween has the slot now; the other
  // control calls follow the same pattern.
  if (TweenAccess::Node(*this, &te)) te->DoPlay(index_);
}

void Tween::Pause() {
  TweenEngine* te = nullptr;
  if (TweenAccess::Node(*this, &te)) te->DoPause(index_);
}

void Tween::PlayForward() {
  TweenEngine* te = nullptr;
  // The flags are written here directly, so the test for a parent has to be here too: a part takes
  // its direction from its sequence.
  if (TweenNode* n = TweenAccess::Node(*this, &te); n && n->parent < 0) {
    n->backwards = false;
    n->playing = true;
  }
}

void Tween::PlayBackwards() {
  TweenEngine* te = nullptr;
  if (TweenNode* n = TweenAccess::Node(*this, &te); n && n->parent < 0) {
    n->backwards = true;
    n->playing = true;
  }
}

void Tween::Restart(bool includeDelay) {
  TweenEngine* te = nullptr;
  // The last argument is whether to play afterwards; Rewind makes the same call with false.
  if (TweenAccess::Node(*this, &te)) te->DoRestart(index_, includeDelay, true);
}

void Tween::Rewind(bool includeDelay) {
  TweenEngine* te = nullptr;
  if (TweenAccess::Node(*this, &te)) te->DoRestart(index_, includeDelay, false);
}

void Tween::Complete() {
  TweenEngine* te = nullptr;
  if (TweenAccess::Node(*this, &te)) te->DoComplete(index_);
}

void Tween::Kill(bool complete) {
  TweenEngine* te = nullptr;
  TweenNode* n = TweenAccess::Node(*this, &te);
  // A part goes only with its sequence. Removing it alone would leave the sequence pointing at a
  // freed slot.
  if (!n || n->parent >= 0) return;
  if (complete) te->DoComplete(index_);
  // DoComplete can fire callbacks and, with auto-kill on, end the tween, so n may be stale by now.
  // The handle is resolved again, and Kill runs only if the tween is still there, as it is with
  // auto-kill off.
  if (te->Resolve(*this)) te->Kill(index_);
}

// ---- handle: settings ----

Tween& Tween::SetDelay(float seconds) {
  // A negative delay counts as none.
  if (TweenNode* n = TweenAccess::Node(*this)) n->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, EaseParams{}); }

Tween& Tween::SetEase(Ease ease, const EaseParams& params) {
  if (TweenNode* n = TweenAccess::Node(*this)) {
    TweenEngine* te = TweenEngine::Find();
    // Default is replaced by the engine's default at this moment, so changing that default later
    // does not affect this tween. te needs no test, as a live node implies an engine.
    n->ease = ease == Ease::Default ? te->defaultEase() : ease;
    n->easeParams = params;
    // The last SetEase wins: a curve set earlier stays stored but is no longer used.
    n->useCurve = false;
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (TweenNode* n = TweenAccess::Node(*this)) {
    // Returns before anything is written, so an ease or curve chosen earlier stays in force.
    if (curve.empty()) {
      Log::Warning("[ Tween ] an empty curve is no ease; the tween keeps its ease");
      return *this;
    }
    n->curve = curve;
    n->useCurve = true;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenNode* n = TweenAccess::Node(*this)) {
    // Every negative count becomes -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 gives 3.
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    n->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenNode* n = TweenAccess::Node(*this)) {
    // Start values are read just once, so captured stays set through a Restart and a restarted
    // tween still refuses the change.
    if (n->captured) {
      Log::Warning("[ Tween ] SetRelative after the tween started changes nothing");
    } else {
      n->relative = relative;
    }
  }
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (TweenNode* n = TweenAccess::Node(*this)) n->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenNode* n = TweenAccess::Node(*this)) n->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  // Only the identity changes here; the object whose life the tween follows stays as it was.
  if (TweenNode* n = TweenAccess::Node(*this)) n->targetId = target;
  return *this;
}

// Pointers to classes derived from Object pick this overload, since C++ prefers a conversion to a
// base class over one to void. A bare nullptr fits both and does not compile.
Tween& Tween::SetTarget(const Object* target) {
  if (TweenNode* n = TweenAccess::Node(*this)) {
    n->targetId = target;
    SetLifeFrom(*n, target);
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // Each event holds one callback, so a second call replaces the first; the other On setters work
  // the same way.
  if (TweenNode* n = TweenAccess::Node(*this)) n->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenNode* n = TweenAccess::Node(*this)) n->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenNode* n = TweenAccess::Node(*this)) n->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenNode* n = TweenAccess::Node(*this)) n->onComplete = std::move(fn);
  return *this;
}

// ---- sequences ----

Sequence& Sequence::Append(Tween tween) {
  TweenEngine* te = nullptr;
  // The third argument picks the place: 0 at the current end, 1 beside the last tween, 2 at the
  // time given last. Append and Join have no time of their own and pass 0.
  if (TweenAccess::Node(*this, &te)) te->AddToSequence(index_, tween, 0, 0);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  TweenEngine* te = nullptr;
  if (TweenAccess::Node(*this, &te)) te->AddToSequence(index_, tween, 1, 0);
  return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
  TweenEngine* te = nullptr;
  if (TweenAccess::Node(*this, &te)) te->AddToSequence(index_, tween, 2, time);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenNode* n = TweenAccess::Node(*this);
  // An interval is nothing but a later end, which the next Append starts from: 0.64 plus 0.5 puts
  // it at 1.14. It is ignored once the sequence has begun, when its length must hold still, and
  // for zero or negative seconds.
  if (n && !n->entered && n->t == 0 && seconds > 0) n->duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  TweenEngine* te = nullptr;
  // Unlike an interval at the end, this one has to move what is already placed, so the engine does
  // it.
  if (TweenAccess::Node(*this, &te)) te->PrependInterval(index_, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  TweenEngine* te = nullptr;
  // With true the callback goes at the current end and the 0 is a filler; InsertCallback passes
  // false and its own time.
  if (TweenAccess::Node(*this, &te)) te->AddCallbackToSequence(index_, 0, std::move(fn), true);
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
  TweenEngine* te = nullptr;
  if (TweenAccess::Node(*this, &te)) te->AddCallbackToSequence(index_, time, std::move(fn), false);
  return *this;
}

namespace tween {

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  const float e[1] = {end};
  return CustomTween<float>(std::move(get), std::move(set), e, 1, duration);
}

Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
  const float e[2] = {end.x, end.y};
  return CustomTween<Vector2>(std::move(get), std::move(set), e, 2, duration);
}

Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
  const float e[3] = {end.x, end.y, end.z};
  return CustomTween<Vector3>(std::move(get), std::move(set), e, 3, duration);
}

Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  const float e[4] = {end.r, end.g, end.b, end.a};
  return CustomTween<Color>(std::move(get), std::move(set), e, 4, duration);
}

Tween FadeTo(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration) {
  const float e[1] = {alpha};
  // One float for a Color: CustomAlpha marks end[0] as the alpha, where To with a Color stores r,
  // g, b and a.
  return CustomTween<Color>(std::move(get), std::move(set), e, 1, duration, TweenProp::CustomAlpha);
}

Sequence NewSequence() { return TweenAccess::NewSequence(); }

Tween LocalMove(Transform& t, Vector3 end, float d) { return Vec3Tween(t, TweenProp::LocalPosition, end, d); }
Tween LocalMoveX(Transform& t, float end, float d) { return AxisTween(t, TweenProp::LocalPositionAxis, 0, end, d); }
Tween LocalMoveY(Transform& t, float end, float d) { return AxisTween(t, TweenProp::LocalPositionAxis, 1, end, d); }
Tween LocalMoveZ(Transform& t, float end, float d) { return AxisTween(t, TweenProp::LocalPositionAxis, 2, end, d); }
Tween Move(Transform& t, Vector3 end, float d) { return Vec3Tween(t, TweenProp::Position, end, d); }
Tween MoveX(Transform& t, float end, float d) { return AxisTween(t, TweenProp::PositionAxis, 0, end, d); }
Tween MoveY(Transform& t, float end, float d) { return AxisTween(t, TweenProp::PositionAxis, 1, end, d); }
Tween MoveZ(Transform& t, float end, float d) { return AxisTween(t, TweenProp::PositionAxis, 2, end, d); }

Tween LocalRotate(Transform& t, Vector3 end, float d, RotateMode mode) {
  return RotationTween(t, true, end, d, mode, false);
}
Tween Rotate(Transform& t, Vector3 end, float d, RotateMode mode) {
  return RotationTween(t, false, end, d, mode, false);
}
Tween LocalRotateZ(Transform& t, float end, float d, RotateMode mode) {
  return RotationTween(t, true, {0, 0, end}, d, mode, true);
}
Tween RotateZ(Transform& t, float end, float d, RotateMode mode) {
  return RotationTween(t, false, {0, 0, end}, d, mode, true);
}

Tween Scale(Transform& t, Vector3 end, float d) { return Vec3Tween(t, TweenProp::LocalScale, end, d); }
// Spreads the one factor over all axes: 0.5 becomes {0.5, 0.5, 0.5}.
Tween Scale(Transform& t, float end, float d) { return Vec3Tween(t, TweenProp::LocalScale, {end, end, end}, d); }
Tween ScaleX(Transform& t, float end, float d) { return AxisTween(t, TweenProp::LocalScaleAxis, 0, end, d); }
Tween ScaleY(Transform& t, float end, float d) { return AxisTween(t, TweenProp::LocalScaleAxis, 1, end, d); }
Tween ScaleZ(Transform& t, float end, float d) { return AxisTween(t, TweenProp::LocalScaleAxis, 2, end, d); }

Tween PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  Tween h = ShapedTween(t, TweenProp::PunchPosition, punch, d, vibrato);
  // Only the punch forms set elasticity, so it is written here and not in ShapedTween.
  if (TweenNode* n = TweenAccess::Node(h)) n->elasticity = elasticity;
  return h;
}
Tween PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  Tween h = ShapedTween(t, TweenProp::PunchScale, punch, d, vibrato);
  if (TweenNode* n = TweenAccess::Node(h)) n->elasticity = elasticity;
  return h;
}
Tween PunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  Tween h = ShapedTween(t, TweenProp::PunchRotation, punch, d, vibrato);
  if (TweenNode* n = TweenAccess::Node(h)) n->elasticity = elasticity;
  return h;
}

Tween ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  // Callers give duration before strength, while ShapedTween takes the vector first.
  Tween h = ShapedTween(t, TweenProp::ShakePosition, strength, d, vibrato);
  if (TweenNode* n = TweenAccess::Node(h)) {
    n->randomness = randomness;
    n->snapping = snapping;
    n->fadeOut = fadeOut;
  }
  return h;
}
Tween ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  // The explicit Vector3 selects the overload above. A strength of 0.3 becomes {0.3, 0.3, 0}, so
  // depth is not shaken.
  return ShakePosition(t, d, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}
Tween ShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  Tween h = ShapedTween(t, TweenProp::ShakeRotation, strength, d, vibrato);
  if (TweenNode* n = TweenAccess::Node(h)) {
    n->randomness = randomness;
    n->fadeOut = fadeOut;
  }
  return h;
}
Tween ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  // Only z gets the strength, which keeps the shake to a turn about that axis.
  return ShakeRotation(t, d, Vector3{0, 0, strength}, vibrato, randomness, fadeOut);
}

Tween LocalJump(Transform& t, Vector3 end, float power, int jumps, float d) {
  Tween h = Vec3Tween(t, TweenProp::LocalJump, end, d);
  if (TweenNode* n = TweenAccess::Node(h)) {
    n->power = power;
    n->jumps = jumps;
  }
  return h;
}
Tween Jump(Transform& t, Vector3 end, float power, int jumps, float d) {
  Tween h = Vec3Tween(t, TweenProp::Jump, end, d);
  if (TweenNode* n = TweenAccess::Node(h)) {
    n->power = power;
    n->jumps = jumps;
  }
  return h;
}

Tween LocalPath(Transform& t, const std::vector<Vector3>& waypoints, float d, PathType type) {
  TweenNode* n = nullptr;
  Tween h = OnTransform(t, TweenProp::LocalPath, 3, d, n);
  if (n) {
    n->pathType = type;
    // One more for the start point, added when the tween starts.
    n->points.reserve(waypoints.size() + 1);
    // Copies the waypoints, so the caller's vector need not outlive the call, and keeps the
    // capacity reserved above.
    n->points.assign(waypoints.begin(), waypoints.end());
  }
  return h;
}

int Kill(const void* target, bool complete) {
  TweenEngine* te = TweenEngine::Find();
  // Uses Find() and not Engine(): with no engine there is nothing to act on, so the count is 0 and
  // no error is logged.
  return te ? te->KillTweensOf(target, complete) : 0;
}
int Pause(const void* target) {
  TweenEngine* te = TweenEngine::Find();
  return te ? te->PauseTweensOf(target) : 0;
}
int Play(const void* target) {
  TweenEngine* te = TweenEngine::Find();
  return te ? te->PlayTweensOf(target) : 0;
}
int Restart(const void* target, bool includeDelay) {
  TweenEngine* te = TweenEngine::Find();
  return te ? te->RestartTweensOf(target, includeDelay) : 0;
}
bool IsTweening(const void* target) {
  TweenEngine* te = TweenEngine::Find();
  return te && te->IsTweening(target);
}

}  // namespace tween
}  // namespace engine
