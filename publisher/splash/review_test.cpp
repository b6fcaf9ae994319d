// The store review flow through the real loop: the stand-in service
// completes on its thread, the polls run on pool workers, the steps between
// them on the main thread.
#include "publisher/splash/review.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "engine/services/store_review.h"
#include "engine/services/worker_pool.h"
#include "publisher/core/sdk_test_world.h"

namespace Pellam {
namespace {

using engine::ReviewErrorCode;

// Count() compares whole lines, so the prefix and level are part of what these tests check.
constexpr const char* kBusy = "[HALCYX][WARN] Review is already working";
constexpr const char* kWaitingRequest = "[HALCYX][INFO] Waiting for review flow operation to finish";
constexpr const char* kWaitingLaunch = "[HALCYX][INFO] Waiting for launch flow operation to finish";

// Sets up a started SDK world with a store review service of chosen timings. The world must start
// first because the service is installed into its engine, and the log is cleared last so that
// start-up lines do not enter the counts.
struct ReviewRig {
  explicit ReviewRig(engine::StoreReviewSettings settings) {
    sdk.Start();
    service = &engine::StoreReview::Install(sdk.world->engine(), settings);
    engine::Log::ClearLines();
  }
  // Real time passes for the service's thread and the polls.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
    // Each frame sleeps 5 ms, so the default 600 frames allow at least 3 seconds of real time; the
    // predicate is tried once more after the last step.
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      sdk.world->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
  }
  static int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : engine::Log::Lines()) n += l == line;
    return n;
  }
  testing::SdkWorld sdk;
  engine::StoreReview* service = nullptr;
};

TEST(ReviewTest, ASecondCallWhileAFlowRunsOnlyWarns) {
  ReviewRig r({.requestMilliseconds = 50, .launchMilliseconds = 50});
  Review::RequestReview();
  // No frame is stepped between the two calls: the flag is set inside the first one, so the second
  // warns at once.
  Review::RequestReview();
  EXPECT_EQ(ReviewRig::Count(kBusy), 1);
  EXPECT_TRUE(Review::IsWorking());
  ASSERT_TRUE(r.StepUntil([] { return !Review::IsWorking(); }));
  // A single request and launch show that the refused call started nothing of its own.
  EXPECT_EQ(r.service->calls(), (std::vector<std::string>{"request", "launch"}));
  Review::RequestReview();
  EXPECT_TRUE(Review::IsWorking()) << "a finished flow lets the next one start";
  EXPECT_EQ(ReviewRig::Count(kBusy), 1);
}

TEST(ReviewTest, AnErrorIsLoggedByNameAndEndsTheFlow) {
  const struct {
    const char* name;
    engine::StoreReviewSettings settings;
    const char* line;
    std::vector<std::string> calls;
  } cases[] = {
      {"request",
       {.requestMilliseconds = 30, .requestError = ReviewErrorCode::ServiceUnavailable},
       "[HALCYX][ERROR] ServiceUnavailable",
       {"request"}},
      {"launch",
       {.requestMilliseconds = 30, .launchMilliseconds = 30, .launchError = ReviewErrorCode::StoreMissing},
       "[HALCYX][ERROR] StoreMissing",
       {"request", "launch"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewRig r(c.settings);
    Review::RequestReview();
    ASSERT_TRUE(r.StepUntil([] { return !Review::IsWorking(); }));
    EXPECT_EQ(ReviewRig::Count(c.line), 1);
    // The request case must not contain "launch", as a failed request ends the flow before that
    // step; both cases must still clear the working flag.
    EXPECT_EQ(r.service->calls(), c.calls);
  }
}

TEST(ReviewTest, EachPollLogsItsWaitingLineEvery200Milliseconds) {
  ReviewRig r({.requestMilliseconds = 700, .launchMilliseconds = 300});
  Review::RequestReview();
  // The flow needs about 700 + 300 ms; 2000 frames allow at least 10 seconds, which leaves room
  // for a slow machine.
  ASSERT_TRUE(r.StepUntil([] { return !Review::IsWorking(); }, 2000));
  // 700 ms: lines at about 0, 200, 400 and 600 ms; 300 ms: at 0 and 200.
  EXPECT_GE(ReviewRig::Count(kWaitingRequest), 3);
  // Four request lines and two launch lines are expected, and one more or one fewer is accepted
  // for each because poll timing varies.
  EXPECT_LE(ReviewRig::Count(kWaitingRequest), 5);
  EXPECT_GE(ReviewRig::Count(kWaitingLaunch), 1);
  EXPECT_LE(ReviewRig::Count(kWaitingLaunch), 3);
}

TEST(ReviewTest, AThrowingServiceIsCaughtAndLeavesTheFlowMarkedWorking) {
  ReviewRig r({.requestMilliseconds = 20, .throwOnResult = true});
  Review::RequestReview();
  // Waits for the log line rather than for IsWorking() to turn false, since the exception skips
  // End() and the flag would stay set until the frames ran out.
  ASSERT_TRUE(r.StepUntil([] { return engine::Log::Contains("Review flow stopped at the request"); }));
  EXPECT_TRUE(Review::IsWorking());
  Review::RequestReview();
  EXPECT_EQ(ReviewRig::Count(kBusy), 1);
  EXPECT_EQ(r.service->calls(), std::vector<std::string>{"request"});
}

TEST(ReviewTest, QuittingMidPollStopsTheWorkersAndPostsNothing) {
  // A request of 60 seconds is still pending when the pool is stopped, so the stop falls in the
  // middle of polling.
  ReviewRig r({.requestMilliseconds = 60000});
  Review::RequestReview();
  r.sdk.world->Step(1);
  engine::WorkerPool::Of(r.sdk.world->engine()).Stop();
  r.sdk.world->Step(2);
  // The two checks cover both ways out of OnRequestDone: an error would have cleared the flag, and
  // a success would have added "launch" to the calls.
  EXPECT_TRUE(Review::IsWorking());
  EXPECT_EQ(r.service->calls(), std::vector<std::string>{"request"});
}

}  // namespace
}  // namespace Pellam
