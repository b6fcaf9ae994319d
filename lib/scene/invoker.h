// Calls run after a delay of real time, whatever the game's time scale (a
// paused game, a dialog holding time).
//
//   Orvo::Util::Invoker::InvokeIgnoreTimeScale([this] { ShowHint(); }, 1.5f);
//
// An item is due at real time now + delay, always: also on the first frame
// and while time has been held since launch, when the game clock still
// reads 0. A delay that is negative or not a number is logged and runs on
// the next frame.
//
// New items wait in a pending list. Every onFrame the invoker measures the
// real time since the last frame (RealDeltaTime), moves the pending items to
// the active list, runs each due item (skipping empty ones) and removes the
// ones that ran. An item added by a running call waits until the next frame.
//
// The invoker lives on a hidden object ("Orvo.Util.Invoker", created on
// first use) in the newest scene, so a scene load destroys it with its
// pending calls; the next use creates a new one. A call scheduled by a
// component that has since been destroyed (its scene unloaded) is dropped,
// never run on freed objects.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/guard.h"
#include "lib/persistence/singleton.h"

namespace Orvo::Util {

class Invoker : public Orvo::Pattern::Singleton<Invoker> {
 public:
  using Invokable = std::function<void()>;

  struct InvokableItem {
    Invokable func;
    float executeAtTime = 0;  // real seconds since start-up
    // Who scheduled it; a destroyed scheduler drops the call.
    engine::CallerTag scheduler;
    bool hadScheduler = false;
  };

  static void InvokeIgnoreTimeScale(Invokable func, float delaySeconds);
  static float RealDeltaTime();

  void onCreate() override;
  void onFrame() override;

  size_t PendingCount() const { return invokeListPendingAddition.size() + invokeList.size(); }

  static void Describe(engine::Fields<Invoker>&) {}

 private:
  void Add(Invokable func, float delaySeconds);
  void RunDueItems(float now);

  float fRealTimeLastFrame = 0;
  float fRealDeltaTime = 0;
  std::vector<InvokableItem> invokeList;
  std::vector<InvokableItem> invokeListPendingAddition;
  std::vector<size_t> invokeListExecuted;
};

}  // namespace Orvo::Util
