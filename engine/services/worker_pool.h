// Background polls, each with an optional continuation that runs on the main
// thread (step 3 of a later frame), as a platform's asynchronous runtime
// resumes awaited work where it started.
//
//   WorkerPool::Of(engine).Run("name", [op] { return op->isDone(); },   // polled until true
//                              [] { main thread: read the result });
//
// A job is a poll: a short call that looks at something another service
// completes and returns true once it is done. The pool calls it again every
// kPollInterval until then (natively on one of its threads; in a build
// without threads, engine/threads.h, on the main thread at the start of each
// frame's fixed steps, once the interval has passed). Stop() (on app quit,
// and when the engine goes) drops the jobs, waits for a poll in progress and
// posts no further continuation. A job that throws is logged with its name
// and its continuation dropped: an exception never leaves the pool.
#pragma once

#include <chrono>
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
  static constexpr std::chrono::milliseconds kPollInterval{10};

  explicit WorkerPool(Engine& engine, int threads = 2);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Thread-safe. `name` goes with the log line of a job that throws.
  void Run(std::string name, std::function<bool()> poll, std::function<void()> then = {});
  void Stop();
  bool stopping() const;

  void OnAppQuit() override { Stop(); }
  // Without threads: the polls now due.
  void OnBeforeFixedSteps() override;

  // The engine's pool, two threads, made on first use.
  static WorkerPool& Of(Engine& engine);

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    std::string name;
    std::function<bool()> poll;
    std::function<void()> then;
    Clock::time_point due{};
  };
  // One call of the job's poll: true when the job has ended (done, thrown).
  bool PollOnce(Job& job);
  void Loop();

  Engine& engine_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
