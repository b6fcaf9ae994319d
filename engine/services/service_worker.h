// One background thread that runs jobs after delays, as the platform
// services' own threads deliver their callbacks. Jobs run in due order (ties
// in the order queued). Destroying the worker drops the jobs not yet run and
// joins the thread, so no job outlives its owner.
//
// Delays count on the steady clock, or, with an external clock, on the time
// the main thread hands in through AdvanceClock (the engine's real time), so
// that a headless run at a fixed step sees the same latencies as a window.
// AdvanceClock then returns only once every job due by the new time has run:
// each callback reaches the main thread's queue in the same frame on every
// run, so a run with the same seed and step is the same run.
//
// A build without threads (engine/threads.h) has no thread here: the jobs
// run on the main thread, in the same order, when AdvanceClock or RunDue
// finds them due (a steady-clock worker's owner calls RunDue every frame).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ServiceWorker {
 public:
  enum class ClockKind { Steady, External };

  explicit ServiceWorker(ClockKind clock = ClockKind::Steady);
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Thread-safe. A delay of 0 or less runs as soon as the thread is free.
  void After(float seconds, std::function<void()> job);
  // Drops the jobs not yet run and joins the thread (the destructor does it
  // too). A job may still call After while the worker stops; it never runs.
  void Stop();
  // External clock only: the time now, in seconds (never goes back); waits
  // until the jobs due by then (and those they queue for now) have run.
  void AdvanceClock(double seconds);
  // Without threads: runs the jobs due now (and those they queue for now) on
  // the caller's thread. With threads the worker does that itself, and this
  // does nothing.
  void RunDue();

 private:
  struct Job {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  double NowLocked() const;
  bool DueLocked() const;
  // Takes the first job off the heap.
  std::function<void()> PopLocked();
  void Loop();

  const ClockKind clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;  // a job finished
  std::vector<Job> jobs_;         // a heap by (due, order)
  uint64_t nextOrder_ = 0;
  double externalNow_ = 0;
  bool stopping_ = false;
  bool running_ = false;  // a job runs outside the lock
  std::thread thread_;
};

}  // namespace engine
