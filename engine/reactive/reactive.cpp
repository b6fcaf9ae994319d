/*
 * Hands delayed stream deliveries to the current engine's scheduler; with no engine, the callback
 * is logged as an error and dropped, never run or kept for later.
 */
#include "engine/reactive/reactive.h"

#include "engine/engine.h"
#include "engine/log/log.h"

namespace engine::detail {

void ScheduleAfterFrames(int frames, std::function<void()> fn) {
  if (!Engine::HasCurrent()) {
    Log::Error("[ Reactive ] delayed delivery without a running engine; dropped");
    return;
  }
  Engine::Current().ScheduleAfterFrames(frames, std::move(fn));
}

void ScheduleAfterSeconds(float seconds, std::function<void()> fn) {
  if (!Engine::HasCurrent()) {
    Log::Error("[ Reactive ] delayed delivery without a running engine; dropped");
    return;
  }
  Engine::Current().ScheduleAfterSeconds(seconds, std::move(fn));
}

}  // namespace engine::detail
