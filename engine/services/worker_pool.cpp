#include "engine/services/worker_pool.h"

#include <exception>
#include <iterator>
#include <memory>

#include "engine/log/log.h"
#include "engine/threads.h"

namespace engine {

WorkerPool::WorkerPool(Engine& engine, int threads) : engine_(engine) {
  if constexpr (kHasThreads)
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() { Stop(); }

WorkerPool& WorkerPool::Of(Engine& engine) {
  if (auto* p = engine.Get<WorkerPool>()) return *p;
  return *engine.Add(std::make_unique<WorkerPool>(engine));
}

void WorkerPool::Run(std::string name, std::function<bool()> poll, std::function<void()> then) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back({std::move(name), std::move(poll), std::move(then)});
  }
  // All: a thread waiting out its poll's interval must not take the wake
  // meant for an idle one.
  wake_.notify_all();
}

bool WorkerPool::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void WorkerPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

bool WorkerPool::PollOnce(Job& job) {
  bool done = false;
  try {
    done = job.poll();
  } catch (const std::exception& e) {
    Log::Error("[ WorkerPool ] the job \"" + job.name + "\" threw: " + e.what());
    return true;
  } catch (...) {
    Log::Error("[ WorkerPool ] the job \"" + job.name + "\" threw");
    return true;
  }
  if (!done) return false;
  // Posted under the lock: Stop() cannot pass while a continuation is being
  // queued, so none is posted once it returns.
  std::lock_guard lock(mutex_);
  if (job.then && !stopping_) engine_.Post(std::move(job.then));
  return true;
}

void WorkerPool::OnBeforeFixedSteps() {
  if constexpr (kHasThreads) return;
  // The jobs of this frame; a continuation queues new ones for a later one.
  std::deque<Job> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(jobs_);
  }
  const Clock::time_point now = Clock::now();
  std::deque<Job> waiting;
  for (Job& job : jobs) {
    if (job.due > now || !PollOnce(job)) {
      if (job.due <= now) job.due = now + kPollInterval;
      waiting.push_back(std::move(job));
    }
  }
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  jobs_.insert(jobs_.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
}

void WorkerPool::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The thread stays with its job until the job ends or the pool stops.
    while (!PollOnce(job)) {
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, kPollInterval, [this] { return stopping_; })) return;
    }
  }
}

}  // namespace engine
