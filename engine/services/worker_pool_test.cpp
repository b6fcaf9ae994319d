// The pool through the engine's frames: a poll is called until it reports
// done, then its continuation runs once, on the main thread, at a later
// frame's queue; a throwing poll or a stopped pool posts nothing.
#include "engine/services/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "engine/log/log.h"

namespace engine {
namespace {

struct PoolRig {
  Engine engine;
  WorkerPool& pool = WorkerPool::Of(engine);
  // Frames in real time, so that the pool's poll interval passes.
  bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 500) {
    for (int i = 0; i < maxFrames && !pred(); ++i) {
      engine.Tick(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }
};

TEST(WorkerPoolTest, APollRunsUntilDoneThenItsContinuationRunsOnceOnTheMainThread) {
  PoolRig r;
  std::atomic<bool> done{false};
  std::atomic<int> polls{0};
  int continued = 0;
  std::thread::id continuedOn;
  r.pool.Run(
      "poll",
      [&] {
        ++polls;
        return done.load();
      },
      [&] {
        ++continued;
        continuedOn = std::this_thread::get_id();
      });
  ASSERT_TRUE(r.FramesUntil([&] { return polls >= 3; })) << "polled again while not done";
  EXPECT_EQ(continued, 0);
  done = true;
  ASSERT_TRUE(r.FramesUntil([&] { return continued > 0; }));
  EXPECT_EQ(continuedOn, std::this_thread::get_id());
  const int pollsAtDone = polls;
  r.FramesUntil([] { return false; }, 20);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(polls, pollsAtDone) << "a done poll is not called again";
}

TEST(WorkerPoolTest, AThrowingPollIsLoggedByNameAndAStoppedPoolPostsNothing) {
  PoolRig r;
  Log::ClearLines();
  int continued = 0;
  r.pool.Run(
      "boom", []() -> bool { throw std::runtime_error("no service"); }, [&] { ++continued; });
  ASSERT_TRUE(r.FramesUntil([] { return Log::Contains("[ WorkerPool ] the job \"boom\" threw: no service"); }));

  std::atomic<bool> done{false};
  r.pool.Run(
      "late", [&] { return done.load(); }, [&] { ++continued; });
  r.FramesUntil([] { return false; }, 5);
  r.pool.Stop();
  done = true;
  r.pool.Run(
      "after stop", [] { return true; }, [&] { ++continued; });
  r.FramesUntil([] { return false; }, 20);
  EXPECT_EQ(continued, 0);
  EXPECT_TRUE(r.pool.stopping());
}

}  // namespace
}  // namespace engine
