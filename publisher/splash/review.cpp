/*
 * Runs the store review as a chain of callbacks guarded by one flag. RequestReview() sets
 * `_isWorking` and starts the request; AwaitOnWorker polls it on the pool and resumes in
 * OnRequestDone, which launches the flow and waits the same way for OnLaunchDone. Each step runs
 * inside Guarded, since it is entered from a callback with no caller in the flow to catch an
 * exception. The flag is cleared by End(), reached on a request error or once the launch is done.
 */
#include "publisher/splash/review.h"

#include <chrono>
#include <exception>
#include <functional>
#include <string>

#include "engine/services/worker_pool.h"
#include "publisher/core/halcyx_logger.h"
#include "publisher/core/halcyx_settings.h"

namespace Pellam {

namespace {

using Operation = std::shared_ptr<const engine::ReviewOperation>;

ReviewState& State() { return ReviewState::Of(engine::Engine::Current()); }

// Runs one main-thread step of the flow; an exception ends the flow there,
// logged, with `_isWorking` left set.
void Guarded(const char* step, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    HalcyxLogger::Error(std::string("Review flow stopped at ") + step + ": " + e.what());
  } catch (...) {
    HalcyxLogger::Error(std::string("Review flow stopped at ") + step);
  }
}

// Polls `op` on the pool, then runs `then` on the main thread; while it
// waits, the waiting line every POLL_MILLISECONDS. The level is read here, on
// the main thread, for the pool's lines.
void AwaitOnWorker(Operation op, const char* waitingLine, std::function<void()> then) {
  const LogLevel level = ConfiguredLogLevel();
  using Clock = std::chrono::steady_clock;
  engine::WorkerPool::Of(engine::Engine::Current())
      .Run(
          "Pellam.Review",
          [op, waitingLine, level, nextLine = Clock::time_point{}]() mutable {
            if (op->isDone()) return true;
            // A default time_point is the clock's epoch, so the first unfinished poll logs at
            // once. If that is at 0 ms, the next line is due at 200; a poll at 150 stays silent,
            // one at 205 logs and moves the mark to 405. An operation done at the first poll logs
            // nothing.
            if (const Clock::time_point now = Clock::now(); now >= nextLine) {
              HalcyxLogger::Write(level, LogLevel::Info, waitingLine);
              nextLine = now + std::chrono::milliseconds(Review::POLL_MILLISECONDS);
            }
            return false;
          },
          std::move(then));
}

void End() { State()._isWorking = false; }

void OnLaunchDone(const Operation& launch) {
  Guarded("the launch", [&] {
    if (launch->error() != engine::ReviewErrorCode::NoError)
      HalcyxLogger::Error(engine::ReviewErrorName(launch->error()));
    // Runs after a failed launch too, so a launch error does not block later requests.
    End();
  });
}

void OnRequestDone(const Operation& request) {
  Guarded("the request", [&] {
    if (request->error() != engine::ReviewErrorCode::NoError) {
      HalcyxLogger::Error(engine::ReviewErrorName(request->error()));
      End();
      return;
    }
    // The result is read only once the error check has passed.
    const engine::ReviewInfo info = request->GetResult();
    Operation launch = State()._reviewManager->LaunchReviewFlow(info);
    AwaitOnWorker(launch, "Waiting for launch flow operation to finish", [launch] { OnLaunchDone(launch); });
  });
}

}  // namespace

ReviewState& ReviewState::Of(engine::Engine& engine) {
  if (auto* s = engine.Get<ReviewState>()) return *s;
  return *engine.Add(std::make_unique<ReviewState>());
}

bool Review::IsWorking() { return State()._isWorking; }

void Review::RequestReview() {
  ReviewState& state = State();
  if (state._isWorking) {
    HalcyxLogger::Warn("Review is already working");
    return;
  }
  // Set before the request starts, so a second call is turned away even before the first poll has
  // run.
  state._isWorking = true;
  Guarded("the start", [&] {
    if (!state._reviewManager) state._reviewManager = &engine::StoreReview::Of(engine::Engine::Current());
    Operation request = state._reviewManager->RequestReviewFlow();
    AwaitOnWorker(request, "Waiting for review flow operation to finish", [request] { OnRequestDone(request); });
  });
}

}  // namespace Pellam
