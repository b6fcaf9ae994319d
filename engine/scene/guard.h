// The one boundary between the engine and game code.
//
// Every call the engine makes into game code (lifecycle calls, onFrame,
// routines, subscribers, delayed calls and deliveries, posted actions, tween
// and UI callbacks) goes through CallGameCode. A throw stops there: it is
// logged with the call, the component type and its object, and the frame goes
// on with the next call. The engine's own state never depends on game code
// returning normally.
//
//   CallGameCode(component, "onFrame", [&] { component->onFrame(); });
//
// While game code runs, its component is the current caller, so that a
// subscription or tween made inside it can name its owner when one of its
// callbacks throws later (CallerTag).
#pragma once

#include <memory>
#include <string_view>
#include <utility>

namespace engine {

class Component;

// Who made a callback: the component that was running game code when the
// callback was registered. Weak, so a tag never keeps or touches a destroyed
// component.
class CallerTag {
 public:
  CallerTag() = default;
  explicit CallerTag(const Component* component);
  // The component, or nullptr once it is gone (or when there was none).
  const Component* get() const;

 private:
  const Component* component_ = nullptr;
  std::weak_ptr<const void> life_;
};

namespace detail {
// Logs the exception being handled (call only inside a catch block).
void ReportGameCodeThrow(const Component* component, std::string_view call) noexcept;
const Component* SwapCurrentCaller(const Component* component) noexcept;
}  // namespace detail

// The component whose game code is running now (nullptr outside game code).
CallerTag CurrentCaller();

// Runs fn at the boundary. Returns false when it threw (already logged).
template <class F>
bool CallGameCode(const Component* component, std::string_view call, F&& fn) noexcept {
  const Component* previous = detail::SwapCurrentCaller(component);
  bool ok = true;
  try {
    std::forward<F>(fn)();
  } catch (...) {
    detail::ReportGameCodeThrow(component, call);
    ok = false;
  }
  detail::SwapCurrentCaller(previous);
  return ok;
}

template <class F>
bool CallGameCode(const CallerTag& caller, std::string_view call, F&& fn) noexcept {
  return CallGameCode(caller.get(), call, std::forward<F>(fn));
}

}  // namespace engine
