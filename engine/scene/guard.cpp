/*
 * Keeps track of which component's game code is running and logs what that code throws. The
 * current caller is one pointer per thread: whoever swaps a component in gets the previous one
 * back and must swap it in again afterwards, so nested calls unwind in order. CallerTag pairs a
 * component pointer with its life token, and the pointer is handed out only while the token has
 * not expired.
 */
#include "engine/scene/guard.h"

#include <exception>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {
// Game code runs on the main thread; other threads only post to it.
thread_local const Component* tCurrentCaller = nullptr;

// Rethrowing is how the stored exception gets its type back; the message is copied into a string
// before the exception goes away.
std::string WhatOf(std::exception_ptr e) {
  try {
    std::rethrow_exception(std::move(e));
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}
}  // namespace

CallerTag::CallerTag(const Component* component)
    : component_(component), life_(component ? component->lifeToken() : std::weak_ptr<const void>{}) {}

const Component* CallerTag::get() const { return (component_ && !life_.expired()) ? component_ : nullptr; }

CallerTag CurrentCaller() { return CallerTag(tCurrentCaller); }

namespace detail {

const Component* SwapCurrentCaller(const Component* component) noexcept {
  const Component* previous = tCurrentCaller;
  tCurrentCaller = component;
  return previous;
}

void ReportGameCodeThrow(const Component* component, std::string_view call) noexcept {
  // The function is noexcept, so an exception leaving it would end the program; building the path
  // and the message can throw too, hence the outer try.
  try {
    const std::string what = WhatOf(std::current_exception());
    if (component) {
      const SceneObject* o = component->sceneObject();
      Log::Errorf(
          "[ Engine ] {} of {} on \"{}\" threw: {} (caught at the engine boundary; the frame goes on. "
          "Catch it in the game code where it can be handled)",
          call, component->TypeName(), o ? o->path() : std::string(), what);
    } else {
      Log::Errorf(
          "[ Engine ] {} threw: {} (caught at the engine boundary; the frame goes on. "
          "Catch it in the game code where it can be handled)",
          call, what);
    }
  } catch (...) {
    // Logging itself failed (out of memory): nothing more can be said.
  }
}

}  // namespace detail

}  // namespace engine
