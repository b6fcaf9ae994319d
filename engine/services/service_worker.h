// One background thread that runs jobs after real-time delays, as the
// platform services' own threads deliver their callbacks. Jobs run in due
// order (ties in the order queued). Destroying the worker drops the jobs not
// yet run and joins the thread, so no job outlives its owner.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ServiceWorker {
 public:
  ServiceWorker();
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Thread-safe. A delay of 0 or less runs as soon as the thread is free.
  void After(float seconds, std::function<void()> job);
  bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Job {
    std::chrono::steady_clock::time_point due;
    uint64_t order;
    std::function<void()> fn;
  };
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;  // a heap by (due, order)
  uint64_t nextOrder_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
