#include "engine/services/service_worker.h"

#include <algorithm>

namespace engine {

namespace {
// std::push_heap keeps the largest first: "later" compares as smaller.
bool RunsLater(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
}  // namespace

ServiceWorker::ServiceWorker() : thread_([this] { Loop(); }) {}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ServiceWorker::After(float seconds, std::function<void()> job) {
  const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds > 0 ? seconds : 0));
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::chrono::steady_clock::now() + delay, nextOrder_++, std::move(job)});
    std::push_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return RunsLater(a, b); });
  }
  wake_.notify_all();
}

void ServiceWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = jobs_.front().due;
    if (std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    std::pop_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return RunsLater(a, b); });
    std::function<void()> fn = std::move(jobs_.back().fn);
    jobs_.pop_back();
    lock.unlock();
    fn();
    lock.lock();
  }
}

}  // namespace engine
