#include "engine/routine/routine.h"

#include "engine/engine.h"

namespace engine {

void Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (!p.entry) return;
  if (p.entry->failure) {
    // A nested routine threw: its parents do not go on either.
    p.entry->done = true;
    return;
  }
  if (p.parent) {
    p.entry->leaf = p.parent;
    p.entry->handOff = true;  // the awaiting routine goes on in this same step
    return;
  }
  p.entry->done = true;
}

void Routine::promise_type::unhandled_exception() noexcept {
  if (entry) entry->failure = std::current_exception();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(coro::coroutine_handle<> awaiting) {
  auto parent = Handle::from_address(awaiting.address());
  auto& child = handle_.promise();
  child.entry = parent.promise().entry;
  child.parent = awaiting;
  if (!child.entry) return false;  // not under the engine: nothing to run it
  child.entry->leaf = handle_;
  child.entry->handOff = true;  // the child's first step runs in this same step
  return true;
}

namespace detail {
void WaitAwaiter::Suspend(RoutineEntry* entry) {
  if (!entry) return;
  const TimeState& t = Engine::Current().timeState();
  entry->wait = kind;
  entry->waitFrame = t.frameCount;
  entry->pred = std::move(until);
  if (kind == WaitKind::ScaledSeconds) entry->until = t.time + seconds;
  if (kind == WaitKind::RealSeconds) entry->until = t.realtimeSinceStartup + seconds;
}
}  // namespace detail

}  // namespace engine
