// Frame-stepped routines as C++20 coroutines.
//
//   engine::Routine Blink() {
//     while (true) {
//       co_await engine::WaitForSeconds(0.5f);  // game time
//       Toggle();
//     }
//   }
//   auto handle = StartRoutine(Blink());  // runs to the first wait at once
//
// A wait of zero or less still yields one frame, so a loop of zero waits
// never hangs a frame. `co_await Child()` runs the child to completion first.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/coro.h"

namespace engine {

class Component;

namespace detail {
struct RoutineEntry;

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds, EndOfFrame, FixedStep, Until };

struct RoutinePromiseBase {
  RoutineEntry* entry = nullptr;    // the top-level routine this runs under
  coro::coroutine_handle<> parent;  // resumed when this one finishes
  bool* doneFlag = nullptr;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type : detail::RoutinePromiseBase {
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Ends the whole routine; the engine logs the throw with the routine's owner.
    void unhandled_exception() noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one. No awaiter
  // returns a handle to resume (symmetric transfer needs guaranteed tail calls,
  // which WebAssembly in phone browsers lacks): each hands the next routine to
  // the engine, which resumes it in the same step (RoutineEntry::handOff).
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(coro::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Identifies a started routine; stays safe to use after it ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Records what the running routine waits for on its scheduler entry.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) {
    Suspend(h.promise().entry);
  }
  void await_resume() const noexcept {}
  void Suspend(RoutineEntry* entry);
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {detail::WaitKind::ScaledSeconds, seconds, {}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {detail::WaitKind::RealSeconds, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::Frame, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter FixedStep() { return {detail::WaitKind::FixedStep, 0, {}}; }
// Checked once per frame from the next frame on (not in the frame it starts).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {detail::WaitKind::Until, 0, std::move(pred)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
  return {detail::WaitKind::Until, 0, [p = std::move(pred)] { return !p(); }};
}

}  // namespace engine
