// The dispatcher: actions from any thread run once each, on the main thread,
// in the frame after they were queued; nested ones in the same frame.
#include "publisher/core/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "publisher/core/sdk_state.h"
#include "publisher/core/sdk_test_world.h"

namespace Pellam {
namespace {

using testing::SdkWorld;

TEST(MainThreadDispatcher, RunsEveryActionFromEightThreadsOnceOnTheMainThreadInOneFrame) {
  SdkWorld sdk;
  sdk.Step();
  constexpr int kThreads = 8;
  constexpr int kPerThread = 10000;
  // One counter for each of the 8 * 10000 actions, plus a last one, index 80000, for the nested
  // action.
  std::vector<int> runs(kThreads * kPerThread + 1, 0);
  std::atomic<int> offMain{0};
  const std::thread::id mainThread = std::this_thread::get_id();
  // Taken before the workers start, because Queue() reads SdkState, which belongs to the main
  // thread.
  std::shared_ptr<DispatchQueue> queue = MainThreadDispatcher::Queue();
  int64_t nestedFrame = -1;

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Thread 2 with i = 5 gets slot 20005, so no two actions share a counter.
        const int slot = t * kPerThread + i;
        queue->Enqueue([&, slot] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          ++runs[static_cast<size_t>(slot)];
          // Only thread 0's first action has slot 0, so exactly one nested action is queued.
          if (slot == 0)  // one action queues another
            MainThreadDispatcher::Enqueue([&] {
              ++runs.back();
              nestedFrame = engine::Time::frameCount();
            });
        });
      }
    });
  for (auto& th : threads) th.join();
  // With the workers joined and no frame stepped, nothing else touches the counters while they are
  // read.
  for (int r : runs) ASSERT_EQ(r, 0) << "nothing runs before the next frame";

  sdk.Step();
  const int64_t frame = engine::Time::frameCount();
  int total = 0;
  for (int r : runs) {
    ASSERT_EQ(r, 1);
    total += r;
  }
  // 80000 actions from the threads and 1 nested.
  EXPECT_EQ(total, 80001);
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(nestedFrame, frame) << "the nested action runs in the same frame";
  EXPECT_TRUE(queue->empty());
  sdk.Step();
  for (int r : runs) ASSERT_EQ(r, 1) << "and never again";
}

TEST(MainThreadDispatcher, AThrowingActionIsLoggedAndTheOthersStillRunOnce) {
  SdkWorld sdk;
  std::vector<int> runs(3, 0);
  MainThreadDispatcher::Enqueue([&] { ++runs[0]; });
  MainThreadDispatcher::Enqueue([&] {
    // Counted before the throw, so a final value of 1 shows that the action ran and was not
    // retried.
    ++runs[1];
    throw std::runtime_error("bad callback");
  });
  MainThreadDispatcher::Enqueue([&] { ++runs[2]; });
  // An int does not derive from std::exception, so this one reaches the catch-all handler.
  MainThreadDispatcher::Enqueue([] { throw 7; });
  sdk.Step(3);
  EXPECT_EQ(runs, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(SdkWorld::CountLines("[ MainThreadDispatcher ] a queued action threw: bad callback"), 1);
  EXPECT_EQ(SdkWorld::CountLines("a queued action threw a non-standard exception"), 1);
}

TEST(MainThreadDispatcher, IsOneObjectThatOutlivesSceneLoads) {
  SdkWorld sdk;
  engine::Scene* game = sdk.Start();
  MainThreadDispatcher* d = MainThreadDispatcher::Instance();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->sceneObject()->name(), "PellamMainThreadDispatcher");
  EXPECT_EQ(MainThreadDispatcher::Instance(), d);

  // A second dispatcher (say, authored in a scene) removes itself.
  engine::SceneObject* extra = game->CreateObject("Extra");
  // The new component finds d already recorded in onCreate and destroys "Extra", the object it
  // sits on.
  extra->AddComponent<MainThreadDispatcher>();
  sdk.Step();
  EXPECT_EQ(engine::Scene::FindIncludingInactive("Extra"), nullptr);
  EXPECT_EQ(MainThreadDispatcher::Instance(), d);

  // Routines queued on it run on, whatever scene comes and goes.
  int after = 0;
  // The pointer is a parameter, not a capture, because a coroutine copies its parameters into its
  // frame, while captures would stay in this temporary lambda and be gone when the wait ends.
  MainThreadDispatcher::EnqueueRoutine([](int* out) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime(1);
    ++*out;
  }(&after));
  // Runs the queued start, so the routine is already waiting when the scene is unloaded.
  sdk.Step();
  sdk.world->engine().UnloadScene(game);
  // 1.2 seconds is enough to outlast the routine's wait of 1 second.
  sdk.StepSeconds(1.2f);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(MainThreadDispatcher::Instance(), d);
}

TEST(MainThreadDispatcher, AnAuthoredDispatcherMovesToThePersistentScene) {
  SdkWorld sdk;
  engine::Scene* level = sdk.world->LoadScene(
      R"({"objects": [{"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]}]})");
  // Gives the move posted by onCreate a frame to run; it has to happen before the level is
  // unloaded, or the dispatcher would go with it.
  sdk.Step();
  MainThreadDispatcher* d = MainThreadDispatcher::Instance();
  // The authored name shows that Instance() found this component and did not create its own
  // "PellamMainThreadDispatcher".
  EXPECT_EQ(d->sceneObject()->name(), "Dispatcher");
  sdk.world->engine().UnloadScene(level);
  int ran = 0;
  MainThreadDispatcher::Enqueue([&] { ++ran; });
  sdk.Step();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(MainThreadDispatcher::Instance(), d);
}

}  // namespace
}  // namespace Pellam
