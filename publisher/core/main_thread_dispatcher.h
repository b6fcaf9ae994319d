// Work handed to the main thread by service callbacks.
//
// DispatchQueue is the queue itself: Enqueue from any thread; Drain on the
// main thread runs everything queued, and whatever those actions queue,
// before it returns. The lock is held only to swap the queue out, never
// while an action runs, so an action may enqueue (even from another thread
// it waits for) without deadlocking. A throwing action is logged with what
// it threw; the others still run, each exactly once.
//
// MainThreadDispatcher is the component that drains the queue once per
// frame. It lives on "PellamMainThreadDispatcher" in the persistent scene,
// so it outlives scene loads; routines started on it (the SDK's waits) do
// too. Service callbacks hold the queue (Queue(), taken on the main thread),
// never the component, so a callback arriving late touches nothing freed.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Pellam {

class DispatchQueue {
 public:
  void Enqueue(std::function<void()> action);
  // Runs until the queue is empty; returns how many actions ran.
  size_t Drain();
  bool empty();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> _commands;
  std::vector<std::function<void()>> running_;  // kept for its capacity
};

class MainThreadDispatcher final : public engine::Component {
 public:
  // Main thread. Creates the dispatcher when there is none.
  static MainThreadDispatcher* Instance();
  // The running SDK's queue (main thread); hold it to enqueue from anywhere.
  static std::shared_ptr<DispatchQueue> Queue();
  // Main thread, or any thread holding Queue().
  static void Enqueue(std::function<void()> action);
  // Queues the start of the routine on the dispatcher.
  static void EnqueueRoutine(engine::Routine routine);

  void onCreate() override;
  void onFrame() override;
  void onDestroy() override;

  static void Describe(engine::Fields<MainThreadDispatcher>&) {}
};

}  // namespace Pellam
