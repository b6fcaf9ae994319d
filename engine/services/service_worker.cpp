#include "engine/services/service_worker.h"

#include <algorithm>
#include <chrono>

#include "engine/threads.h"

namespace engine {

namespace {
// std::push_heap keeps the largest first: "later" compares as larger.
template <class J>
bool RunsLater(const J& a, const J& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ServiceWorker::ServiceWorker(ClockKind clock) : clock_(clock) {
  if constexpr (kHasThreads) thread_ = std::thread([this] { Loop(); });
}

ServiceWorker::~ServiceWorker() { Stop(); }

void ServiceWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

double ServiceWorker::NowLocked() const { return clock_ == ClockKind::External ? externalNow_ : SteadySeconds(); }

bool ServiceWorker::DueLocked() const { return !jobs_.empty() && jobs_.front().due <= NowLocked(); }

std::function<void()> ServiceWorker::PopLocked() {
  std::pop_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return RunsLater(a, b); });
  std::function<void()> fn = std::move(jobs_.back().fn);
  jobs_.pop_back();
  return fn;
}

void ServiceWorker::After(float seconds, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({NowLocked() + std::max(0.0f, seconds), nextOrder_++, std::move(job)});
    std::push_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return RunsLater(a, b); });
  }
  wake_.notify_all();
}

void ServiceWorker::AdvanceClock(double seconds) {
  std::unique_lock lock(mutex_);
  externalNow_ = std::max(externalNow_, seconds);
  if constexpr (!kHasThreads) {
    lock.unlock();
    RunDue();
    return;
  }
  // Called every frame: the worker is woken only for a job now due (or one it
  // still runs), since a wake and wait each frame cost the frame microseconds.
  if (!DueLocked() && !running_) return;
  wake_.notify_all();
  idle_.wait(lock, [this] { return stopping_ || (!running_ && !DueLocked()); });
}

void ServiceWorker::RunDue() {
  if constexpr (kHasThreads) return;
  std::unique_lock lock(mutex_);
  // A job that runs now may queue more for now: they run in this call too.
  while (!stopping_ && DueLocked()) {
    std::function<void()> fn = PopLocked();
    lock.unlock();
    fn();
    lock.lock();
  }
}

void ServiceWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const double due = jobs_.front().due;
    const double now = NowLocked();
    if (now < due) {
      if (clock_ == ClockKind::External) {
        wake_.wait(lock);
      } else {
        wake_.wait_for(lock, std::chrono::duration<double>(due - now));
      }
      continue;
    }
    std::function<void()> fn = PopLocked();
    running_ = true;
    lock.unlock();
    fn();
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace engine
