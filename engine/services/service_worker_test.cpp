// The service worker on the engine's clock: a frame that moves the clock past
// a job's time finds the job done, whatever the thread's timing.
#include "engine/services/service_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {
namespace {

TEST(ServiceWorkerTest, AdvancingTheExternalClockReturnsOnceTheDueJobsRan) {
  ServiceWorker worker(ServiceWorker::ClockKind::External);
  std::atomic<int> ran{0};
  worker.After(0.5f, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a slow service thread
    ++ran;
    // A job's own follow-up for now runs before the clock returns too.
    worker.After(0, [&] { ++ran; });
  });
  worker.After(2.0f, [&] { ran += 10; });
  for (int frame = 0; frame < 50; ++frame) {
    worker.AdvanceClock(0.01 * frame);
    EXPECT_EQ(ran.load(), 0) << "nothing before its time";
  }
  worker.AdvanceClock(0.5);
  EXPECT_EQ(ran.load(), 2);
  worker.AdvanceClock(1.9);
  EXPECT_EQ(ran.load(), 2);
  worker.AdvanceClock(2.0);
  EXPECT_EQ(ran.load(), 12);
}

}  // namespace
}  // namespace engine
