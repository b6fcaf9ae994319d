// The store review request: asks the platform's store review service for a
// review flow, then launches it. No game code calls it in this build; the
// developer strip of internal builds does.
//
// RequestReview() returns at once. The flow runs as an awaited sequence:
// the two operations are polled on pool workers (engine/services/
// worker_pool.h), which log "Waiting for review flow operation to finish"
// (then "... launch flow ...") every 200 ms while not done, and only read
// the done flags; each following step resumes on the main thread, where the
// operations and `_isWorking` are touched.
//
// A request or launch error logs its code's name as an error line and ends
// the flow (`_isWorking` cleared). An exception inside the flow is caught
// and logged at the step it left; `_isWorking` then stays set, and every
// later call only warns "Review is already working", as a broken platform
// flow would leave it.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/services/store_review.h"

namespace Pellam {

class Review {
 public:
  static void RequestReview();
  static bool IsWorking();

  static constexpr int POLL_MILLISECONDS = 200;
};

// What Review remembers, held by the running engine.
class ReviewState final : public engine::System {
 public:
  static ReviewState& Of(engine::Engine& engine);

  engine::StoreReview* _reviewManager = nullptr;  // resolved once
  bool _isWorking = false;
};

}  // namespace Pellam
