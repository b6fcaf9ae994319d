/*
 * Simulates a review service whose outcomes are fixed by settings. Each request or launch records
 * its name, then Complete builds an operation that already holds its error and result and
 * schedules only the done flag on the worker. Callers share the operation and poll it until that
 * flag is set.
 */
#include "engine/services/store_review.h"

#include <stdexcept>

namespace engine {

std::string ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ServiceUnavailable:
      return "ServiceUnavailable";
    case ReviewErrorCode::StoreMissing:
      return "StoreMissing";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::InternalError:
      return "InternalError";
  }
  return "ReviewErrorCode(" + std::to_string(static_cast<int>(code)) + ")";
}

ReviewInfo ReviewOperation::GetResult() const {
  if (throws_) throw std::runtime_error("the store review service returned no result");
  return info_;
}

StoreReview::StoreReview(StoreReviewSettings settings) : settings_(settings) {}

StoreReview::~StoreReview() { worker_.Stop(); }

StoreReview& StoreReview::Of(Engine& engine) {
  if (auto* s = engine.Get<StoreReview>()) return *s;
  return *engine.Add(std::make_unique<StoreReview>());
}

StoreReview& StoreReview::Install(Engine& engine, StoreReviewSettings settings) {
  if (auto* s = engine.Get<StoreReview>()) {
    // Applies to later calls only; operations already handed out keep the error and throw mode
    // they were created with.
    s->settings_ = settings;
    return *s;
  }
  return *engine.Add(std::make_unique<StoreReview>(settings));
}

std::shared_ptr<const ReviewOperation> StoreReview::RequestReviewFlow() {
  calls_.push_back("request");
  return Complete(settings_.requestMilliseconds, settings_.requestError, settings_.throwOnResult);
}

std::shared_ptr<const ReviewOperation> StoreReview::LaunchReviewFlow(const ReviewInfo& info) {
  calls_.push_back("launch");
  (void)info;
  // Never throws on its result: throwOnResult covers the request alone.
  return Complete(settings_.launchMilliseconds, settings_.launchError, false);
}

std::shared_ptr<const ReviewOperation> StoreReview::Complete(int milliseconds, ReviewErrorCode error, bool throws) {
  auto op = std::make_shared<ReviewOperation>();
  // Written before the thread sees the operation; only `done_` changes later.
  op->error_ = error;
  op->throws_ = throws;
  // Requests and launches draw from one counter: a first request gets 1, its launch 2, the next
  // request 3.
  op->info_.flowId = nextFlow_++;
  // 300 milliseconds become 0.3 seconds. The job holds its own reference, so the operation
  // survives a caller that drops it; the release store pairs with the acquire load in isDone().
  worker_.After(static_cast<float>(milliseconds) / 1000.0f, [op] { op->done_.store(true, std::memory_order_release); });
  return op;
}

}  // namespace engine
