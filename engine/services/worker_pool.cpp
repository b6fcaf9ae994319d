#include "engine/services/worker_pool.h"

#include <exception>
#include <memory>

#include "engine/log/log.h"

namespace engine {

WorkerPool::WorkerPool(Engine& engine, int threads) : engine_(engine) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() { Stop(); }

WorkerPool& WorkerPool::Of(Engine& engine) {
  if (auto* p = engine.Get<WorkerPool>()) return *p;
  return *engine.Add(std::make_unique<WorkerPool>(engine));
}

void WorkerPool::Run(std::string name, std::function<void(const StopFlag&)> job, std::function<void()> then) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back({std::move(name), std::move(job), std::move(then)});
  }
  wake_.notify_one();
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
    bool ok = true;
    try {
      job.work(stopping_);
    } catch (const std::exception& e) {
      ok = false;
      Log::Error("[ WorkerPool ] the job \"" + job.name + "\" threw: " + e.what());
    } catch (...) {
      ok = false;
      Log::Error("[ WorkerPool ] the job \"" + job.name + "\" threw");
    }
    // Posted under the lock: Stop() cannot pass while a continuation is
    // being queued, so none is posted once it returns.
    std::lock_guard lock(mutex_);
    if (ok && job.then && !stopping_) engine_.Post(std::move(job.then));
  }
}

}  // namespace engine
