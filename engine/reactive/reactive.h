// Reactive streams: ObservableValue<T>, EventStream<Args...>, the read-only
// Observable<Args...> view with frame and time delays, and Subscription.
//
// Dispatch walks a snapshot: a subscriber added during a dispatch does not get
// the value being dispatched, one disposed during a dispatch is not called
// again, and nested emits are allowed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/scene/guard.h"

namespace engine {

namespace detail {
// Lets Subscription release its target without knowing the stream's argument types.
class Disposable {
 public:
  virtual ~Disposable() = default;
  virtual void Unsubscribe(uint64_t id) = 0;
};
}  // namespace detail

// Move-only; unsubscribes when disposed or destroyed.
class Subscription {
 public:
  Subscription() = default;
  // Without owned, the subscription does not extend the target's life. Operators pass their relay
  // as both target and owned, because nothing else keeps it alive.
  Subscription(std::weak_ptr<detail::Disposable> target, uint64_t id, std::shared_ptr<detail::Disposable> owned = {})
      : target_(std::move(target)), id_(id), owned_(std::move(owned)) {}
  // The member defaults make this object empty first, so the Dispose inside the assignment does
  // nothing.
  Subscription(Subscription&& o) noexcept { *this = std::move(o); }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      // Ends the subscription held so far; otherwise overwriting the fields would leave its
      // callback registered with no handle to remove it.
      Dispose();
      target_ = std::move(o.target_);
      // Id 0 marks an empty subscription, so the moved-from object unsubscribes nothing when
      // destroyed.
      id_ = std::exchange(o.id_, 0);
      owned_ = std::move(o.owned_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose() {
    if (id_ != 0) {
      // The lock fails once the stream is gone, and then there is nothing left to remove.
      if (auto t = target_.lock()) t->Unsubscribe(id_);
      id_ = 0;
    }
    target_.reset();
    owned_.reset();
  }
  bool active() const { return id_ != 0 && !target_.expired(); }

 private:
  std::weak_ptr<detail::Disposable> target_;
  uint64_t id_ = 0;
  std::shared_ptr<detail::Disposable> owned_;
};

// Several subscriptions disposed together (a component's per-enable set).
class CompositeSubscription {
 public:
  void Add(Subscription s) { subs_.push_back(std::move(s)); }
  CompositeSubscription& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }
  // Destroying each Subscription unsubscribes it; the set can be filled again afterwards.
  void Dispose() { subs_.clear(); }
  bool empty() const { return subs_.empty(); }

 private:
  std::vector<Subscription> subs_;
};

// Frame and time delays are delivered by the running engine (frame step 9).
namespace detail {
void ScheduleAfterFrames(int frames, std::function<void()> fn);
void ScheduleAfterSeconds(float seconds, std::function<void()> fn);

template <class... Args>
class Source {
 public:
  virtual ~Source() = default;
  virtual Subscription Subscribe(std::function<void(const Args&...)> fn) = 0;
};

template <class... Args>
class Subject final : public Disposable, public std::enable_shared_from_this<Subject<Args...>> {
 public:
  uint64_t Add(std::function<void(const Args&...)> fn) {
    // Ids start at 1 because Subscription reads 0 as empty.
    uint64_t id = nextId_++;
    // The caller is recorded now, while the subscribing component is the one running; at Emit time
    // it may be another.
    slots_.push_back(std::make_unique<Slot>(Slot{id, std::move(fn), true, CurrentCaller()}));
    return id;
  }
  Subscription SubscribeFn(std::function<void(const Args&...)> fn) {
    uint64_t id = Add(std::move(fn));
    return Subscription(this->weak_from_this(), id);
  }
  void Unsubscribe(uint64_t id) override {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i]->id == id) {
        // During a dispatch the slot is only marked: erasing it would shift the indexes Emit is
        // walking and could destroy the function now running. An unknown id is ignored.
        slots_[i]->alive = false;
        if (depth_ == 0) {
          slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          dirty_ = true;
        }
        return;
      }
    }
  }
  void Emit(const Args&... args) {
    auto keep = this->shared_from_this();  // a subscriber may destroy the stream's owner
    ++depth_;
    // Slots added from here on lie past n and miss this value. A nested Emit takes its own count,
    // so it does reach them.
    const size_t n = slots_.size();
    for (size_t i = 0; i < n && i < slots_.size(); ++i) {
      // Each slot is a separate allocation, so this pointer stays valid when a subscriber adds
      // another and the vector grows.
      Slot* s = slots_[i].get();
      // Nested values go depth first: if A answers 1 by emitting 2, a later subscriber B receives
      // 2 and then 1.
      if (s->alive) CallGameCode(s->caller, "subscriber", [&] { s->fn(args...); });
    }
    // Only the outermost Emit removes dead slots, since outer loops still index the vector while
    // depth_ is above 0.
    if (--depth_ == 0 && dirty_) {
      dirty_ = false;
      std::erase_if(slots_, [](const auto& s) { return !s->alive; });
    }
  }
  // During a dispatch this still counts disposed slots that have not been removed yet.
  size_t size() const { return slots_.size(); }

 private:
  struct Slot {
    uint64_t id;
    std::function<void(const Args&...)> fn;
    bool alive;
    CallerTag caller;  // the component that subscribed, named if it throws
  };
  std::vector<std::unique_ptr<Slot>> slots_;
  uint64_t nextId_ = 1;
  // Number of Emit calls on this subject now on the stack.
  int depth_ = 0;
  bool dirty_ = false;
};

template <class... Args>
class SubjectSource final : public Source<Args...> {
 public:
  explicit SubjectSource(std::weak_ptr<Subject<Args...>> s) : subject_(std::move(s)) {}
  Subscription Subscribe(std::function<void(const Args&...)> fn) override {
    // The view holds the stream weakly, so subscribing after the stream is destroyed gives an
    // inactive subscription.
    if (auto s = subject_.lock()) return s->SubscribeFn(std::move(fn));
    return {};
  }

 private:
  std::weak_ptr<Subject<Args...>> subject_;
};

// Holds the upstream subscription of an operator and the downstream callback.
template <class... Args>
class Relay final : public Disposable {
 public:
  std::function<void(const Args&...)> fn;
  Subscription upstream;
  bool alive = true;
  // A relay serves one subscriber, so the id is ignored. Disposing upstream passes the release
  // along a chain of operators.
  void Unsubscribe(uint64_t) override {
    alive = false;
    upstream.Dispose();
  }
};

template <class... Args>
class DelaySource final : public Source<Args...> {
 public:
  DelaySource(std::shared_ptr<Source<Args...>> up, int frames, float seconds)
      : up_(std::move(up)), frames_(frames), seconds_(seconds) {}
  Subscription Subscribe(std::function<void(const Args&...)> fn) override {
    auto relay = std::make_shared<Relay<Args...>>();
    relay->fn = std::move(fn);
    std::weak_ptr<Relay<Args...>> weak = relay;
    const int frames = frames_;
    const float seconds = seconds_;
    // The callback must hold the relay weakly. In Skip(1).Delay(2), the delay relay owns the skip
    // relay, whose fn is this callback; a strong pointer would close a cycle and neither would be
    // freed.
    relay->upstream = up_->Subscribe([weak, frames, seconds, caller = CurrentCaller()](const Args&... args) {
      // The arguments are copied because the references end with the emit, long before delivery.
      auto deliver = [weak, caller, tup = std::make_tuple(args...)] {
        // A queued delivery cannot be withdrawn from here; after a dispose it finds no live relay
        // and does nothing. The lock also keeps fn alive if the subscriber disposes itself while
        // running.
        auto r = weak.lock();
        if (r && r->alive) CallGameCode(caller, "delayed delivery", [&] { std::apply(r->fn, tup); });
      };
      if (frames > 0) {
        ScheduleAfterFrames(frames, std::move(deliver));
      } else {
        ScheduleAfterSeconds(seconds, std::move(deliver));
      }
    });
    // The relay is target and owner at once, so dropping the returned subscription ends the
    // delivery. The id only has to be nonzero.
    return Subscription(relay, 1, relay);
  }

 private:
  std::shared_ptr<Source<Args...>> up_;
  int frames_;
  float seconds_;
};

template <class... Args>
class SkipSource final : public Source<Args...> {
 public:
  SkipSource(std::shared_ptr<Source<Args...>> up, int count) : up_(std::move(up)), count_(count) {}
  Subscription Subscribe(std::function<void(const Args&...)> fn) override {
    auto relay = std::make_shared<Relay<Args...>>();
    relay->fn = std::move(fn);
    std::weak_ptr<Relay<Args...>> weak = relay;
    relay->upstream = up_->Subscribe([weak, left = count_](const Args&... args) mutable {
      if (left > 0) {
        --left;
        return;
      }
      auto r = weak.lock();
      // Called directly, because the subject or delay upstream already runs this callback inside
      // CallGameCode.
      if (r && r->alive) r->fn(args...);
    });
    return Subscription(relay, 1, relay);
  }

 private:
  std::shared_ptr<Source<Args...>> up_;
  int count_;
};
}  // namespace detail

// Read-only view of a stream, handed out by `...AsObservable()` accessors.
template <class... Args>
class Observable {
 public:
  Observable() = default;
  explicit Observable(std::shared_ptr<detail::Source<Args...>> s) : source_(std::move(s)) {}

  template <class F>
  [[nodiscard]] Subscription Subscribe(F&& fn) const {
    if (!source_) return {};
    if constexpr (sizeof...(Args) == 0) {
      return source_->Subscribe(std::function<void()>(std::forward<F>(fn)));
    } else {
      return source_->Subscribe(std::function<void(const Args&...)>(std::forward<F>(fn)));
    }
  }
  // Delivers each value n frames later; frames advance also while paused.
  Observable DelayFrame(int frames) const {
    // At least 1, because DelaySource takes 0 frames to mean a delay in seconds; DelayFrame(0)
    // acts like DelayFrame(1).
    return Observable(std::make_shared<detail::DelaySource<Args...>>(source_, frames < 1 ? 1 : frames, 0.0f));
  }
  // Delivers each value after this many seconds of game time, in order.
  Observable Delay(float seconds) const {
    // Zero frames selects the seconds branch in DelaySource.
    return Observable(std::make_shared<detail::DelaySource<Args...>>(source_, 0, seconds));
  }
  Observable Skip(int count) const { return Observable(std::make_shared<detail::SkipSource<Args...>>(source_, count)); }
  explicit operator bool() const { return static_cast<bool>(source_); }

 private:
  std::shared_ptr<detail::Source<Args...>> source_;
};

// A multicast event source that replays nothing.
template <class... Args>
class EventStream {
 public:
  EventStream() : subject_(std::make_shared<detail::Subject<Args...>>()) {}
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  void Emit(const Args&... args) { subject_->Emit(args...); }
  template <class F>
  [[nodiscard]] Subscription Subscribe(F&& fn) {
    return AsObservable().Subscribe(std::forward<F>(fn));
  }
  Observable<Args...> AsObservable() const {
    return Observable<Args...>(std::make_shared<detail::SubjectSource<Args...>>(subject_));
  }
  size_t subscriberCount() const { return subject_->size(); }

 private:
  std::shared_ptr<detail::Subject<Args...>> subject_;
};

namespace detail {
template <class T>
class ValueCore final : public Source<T> {
 public:
  ValueCore() : subject(std::make_shared<Subject<T>>()) {}
  Subscription Subscribe(std::function<void(const T&)> fn) override {
    // Copied because the callback may set a new value while it still reads this one.
    T current = value;
    // Registered before the replay, so a value set from inside the replayed call also reaches this
    // subscriber.
    auto sub = subject->SubscribeFn(fn);
    CallGameCode(CurrentCaller(), "subscriber", [&] { fn(current); });
    return sub;
  }
  T value{};
  std::shared_ptr<Subject<T>> subject;
};
}  // namespace detail

// Holds a value and notifies on each change; a new subscriber first receives
// the current value.
template <class T>
class ObservableValue {
 public:
  ObservableValue() : core_(std::make_shared<detail::ValueCore<T>>()) {}
  // Stored directly; there are no subscribers yet to notify.
  explicit ObservableValue(T initial) : ObservableValue() { core_->value = std::move(initial); }
  ObservableValue(const ObservableValue&) = delete;
  ObservableValue& operator=(const ObservableValue&) = delete;

  const T& Value() const { return core_->value; }
  void SetValue(const T& v) {
    // Relies on T's ==. A float NaN never equals itself, so setting it notifies every time.
    if (core_->value == v) return;
    core_->value = v;
    T copy = v;  // a subscriber may set the value again
    core_->subject->Emit(copy);
  }
  // Notifies even when the value is unchanged.
  void SetValueAndForceNotify(const T& v) {
    core_->value = v;
    // v may refer to core_->value itself, as with SetValueAndForceNotify(x.Value()); the copy
    // keeps the dispatched value fixed if a subscriber sets another.
    T copy = v;
    core_->subject->Emit(copy);
  }
  template <class F>
  [[nodiscard]] Subscription Subscribe(F&& fn) {
    return core_->Subscribe(std::function<void(const T&)>(std::forward<F>(fn)));
  }
  // Shares the core, unlike EventStream's weak view: a view kept after this object is gone still
  // replays the last value.
  Observable<T> AsObservable() const { return Observable<T>(core_); }
  size_t subscriberCount() const { return core_->subject->size(); }

 private:
  std::shared_ptr<detail::ValueCore<T>> core_;
};

}  // namespace engine
