// A few threads for background jobs, each with an optional continuation that
// runs on the main thread (step 3 of a later frame), as a platform's
// asynchronous runtime resumes awaited work where it started.
//
//   WorkerPool::Of(engine).Run([](const WorkerPool::StopFlag& stop) { poll until done or stop },
//                              [] { main thread: read the result });
//
// A job should look at its stop flag while it waits, so that quitting is not
// held up. Stop() (on app quit, and when the engine goes) drops the queued
// jobs, raises the flag, joins the threads and posts no further
// continuation. A job that throws is logged with its name and its
// continuation dropped: an exception never leaves a worker thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace engine {

class WorkerPool final : public System {
 public:
  using StopFlag = std::atomic<bool>;

  explicit WorkerPool(Engine& engine, int threads = 2);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Thread-safe. `name` goes with the log line of a job that throws.
  void Run(std::string name, std::function<void(const StopFlag&)> job, std::function<void()> then = {});
  void Stop();
  bool stopping() const { return stopping_; }

  void OnAppQuit() override { Stop(); }

  // The engine's pool, two threads, made on first use.
  static WorkerPool& Of(Engine& engine);

 private:
  struct Job {
    std::string name;
    std::function<void(const StopFlag&)> work;
    std::function<void()> then;
  };
  void Loop();

  Engine& engine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  StopFlag stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace engine
