// The platform's in-app store review, as a local stand-in: a request for a
// review flow, then the launch of that flow, each an asynchronous operation
// with a done flag and an error code, completed on the service's own thread
// after a set number of milliseconds.
//
// Modes (StoreReviewSettings): errors by name for the request or the launch,
// a slow service (long delays), and a throwing one, whose request result
// throws when read (as a broken platform binding would). Every call is
// recorded in calls() ("request", "launch").
//
// Done flags are atomics read from any thread (the review flow polls them
// from pool workers); everything else is for the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/services/service_worker.h"

namespace engine {

enum class ReviewErrorCode : int {
  NoError = 0,
  ServiceUnavailable = 1,
  StoreMissing = 2,
  InvalidRequest = 3,
  InternalError = 4,
};
// "NoError", "ServiceUnavailable", ...; "ReviewErrorCode(<n>)" for others.
std::string ReviewErrorName(ReviewErrorCode code);

// What a successful request hands to the launch.
struct ReviewInfo {
  int flowId = 0;
};

class ReviewOperation {
 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  ReviewErrorCode error() const { return error_; }
  // The info of a done request; throws std::runtime_error in the throwing mode.
  ReviewInfo GetResult() const;

 private:
  friend class StoreReview;
  std::atomic<bool> done_{false};
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  ReviewInfo info_;
  bool throws_ = false;
};

struct StoreReviewSettings {
  int requestMilliseconds = 300;
  int launchMilliseconds = 500;
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  bool throwOnResult = false;
};

class StoreReview final : public System {
 public:
  explicit StoreReview(StoreReviewSettings settings = {});
  ~StoreReview() override;

  std::shared_ptr<const ReviewOperation> RequestReviewFlow();
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

  const std::vector<std::string>& calls() const { return calls_; }
  const StoreReviewSettings& settings() const { return settings_; }

  void OnAppQuit() override { worker_.Stop(); }
  // Without threads, the service's completions run here, once due.
  void OnBeforeFixedSteps() override { worker_.RunDue(); }

  // The engine's service (default settings when none was installed).
  static StoreReview& Of(Engine& engine);
  static StoreReview& Install(Engine& engine, StoreReviewSettings settings);

 private:
  std::shared_ptr<const ReviewOperation> Complete(int milliseconds, ReviewErrorCode error, bool throws);

  StoreReviewSettings settings_;
  std::vector<std::string> calls_;
  int nextFlow_ = 1;
  // Declared last: stopped (joined) before the rest goes.
  ServiceWorker worker_;
};

}  // namespace engine
