#include "publisher/splash/review.h"

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>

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

// Polls `op` on a worker, then runs `then` on the main thread. The level is
// read here, on the main thread, for the worker's lines.
void AwaitOnWorker(Operation op, const char* waitingLine, std::function<void()> then) {
  const LogLevel level = ConfiguredLogLevel();
  engine::WorkerPool::Of(engine::Engine::Current())
      .Run(
          "Pellam.Review",
          [op, waitingLine, level](const engine::WorkerPool::StopFlag& stop) {
            while (!op->isDone() && !stop) {
              HalcyxLogger::Write(level, LogLevel::Info, waitingLine);
              // In short sleeps, so that quitting is not held up.
              for (int slept = 0; slept < Review::POLL_MILLISECONDS && !stop && !op->isDone(); slept += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
          },
          std::move(then));
}

void End() { State()._isWorking = false; }

void OnLaunchDone(const Operation& launch) {
  Guarded("the launch", [&] {
    if (launch->error() != engine::ReviewErrorCode::NoError)
      HalcyxLogger::Error(engine::ReviewErrorName(launch->error()));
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
  state._isWorking = true;
  Guarded("the start", [&] {
    if (!state._reviewManager) state._reviewManager = &engine::StoreReview::Of(engine::Engine::Current());
    Operation request = state._reviewManager->RequestReviewFlow();
    AwaitOnWorker(request, "Waiting for review flow operation to finish", [request] { OnRequestDone(request); });
  });
}

}  // namespace Pellam
