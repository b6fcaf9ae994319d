/*
 * Queues callables against the real-time clock and runs them from the frame callback. The static
 * functions reach the queue through the singleton instance. Add stamps a call with its due time
 * and its scheduler, and onFrame later takes it from the pending list through the active one to
 * its single run.
 */
#include "lib/scene/invoker.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/time/time.h"
#include "lib/test/logger.h"

namespace Orvo::Util {

void Invoker::InvokeIgnoreTimeScale(Invokable func, float delaySeconds) {
  if (Invoker* invoker = Instance()) invoker->Add(std::move(func), delaySeconds);
}

float Invoker::RealDeltaTime() {
  Invoker* invoker = Instance();
  return invoker ? invoker->fRealDeltaTime : 0;
}

// Gives the first onFrame a starting point; from 0 its delta would be the whole time since
// start-up.
void Invoker::onCreate() { fRealTimeLastFrame = engine::Time::realtimeSinceStartup(); }

void Invoker::Add(Invokable func, float delaySeconds) {
  // Negated because a comparison with NaN is false, so a plain `< 0` would let NaN through.
  if (!(delaySeconds >= 0)) {  // negative or NaN
    Orvo::Test::Logger::Warning(
        fmt::format("delay {} is not a number of seconds ahead; the call runs next frame", delaySeconds),
        "[ Invoker ]");
    delaySeconds = 0;
  }
  InvokableItem item;
  item.func = std::move(func);
  item.executeAtTime = engine::Time::realtimeSinceStartup() + delaySeconds;
  item.scheduler = engine::CurrentCaller();
  // Kept apart from the tag, whose null could later mean either no scheduler or a destroyed one.
  item.hadScheduler = item.scheduler.get() != nullptr;
  invokeListPendingAddition.push_back(std::move(item));
}

void Invoker::onFrame() {
  const float now = engine::Time::realtimeSinceStartup();
  fRealDeltaTime = now - fRealTimeLastFrame;
  fRealTimeLastFrame = now;
  for (auto& item : invokeListPendingAddition) invokeList.push_back(std::move(item));
  invokeListPendingAddition.clear();
  RunDueItems(now);
}

void Invoker::RunDueItems(float now) {
  // By index: a call may schedule more (they land in the pending list).
  invokeListExecuted.clear();
  for (size_t i = 0; i < invokeList.size(); ++i) {
    if (invokeList[i].executeAtTime > now) continue;
    // Recorded before the skip below, so empty and orphaned items are removed too.
    invokeListExecuted.push_back(i);
    Invokable func = std::move(invokeList[i].func);
    const bool schedulerGone = invokeList[i].hadScheduler && !invokeList[i].scheduler.get();
    if (!func || schedulerGone) continue;
    engine::CallGameCode(invokeList[i].scheduler, "Invoker call", func);
  }
  // Erased from the back so the smaller indices stay valid: for 0 and 2, item 2 goes first.
  for (size_t k = invokeListExecuted.size(); k-- > 0;)
    invokeList.erase(invokeList.begin() + static_cast<std::ptrdiff_t>(invokeListExecuted[k]));
}

}  // namespace Orvo::Util
