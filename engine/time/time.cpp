/*
 * Keeps the set of owners pausing the game and exposes the frame times through static calls. The
 * Time functions all go through T() to the current engine's TimeState, so they need a current
 * engine.
 */
#include "engine/time/time.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

void TimeState::HoldPause(const void* owner) {
  // One entry per owner, however often it holds, so a single release is enough.
  if (!IsHeldBy(owner)) pauseHolds.push_back(owner);
}

void TimeState::ReleasePause(const void* owner) {
  pauseHolds.erase(std::remove(pauseHolds.begin(), pauseHolds.end(), owner), pauseHolds.end());
}

bool TimeState::IsHeldBy(const void* owner) const {
  return std::find(pauseHolds.begin(), pauseHolds.end(), owner) != pauseHolds.end();
}

static TimeState& T() { return Engine::Current().timeState(); }

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
// The total is kept as a double and narrowed only on reading, so float rounding does not build up
// in it.
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
int64_t Time::frameCount() { return T().frameCount; }
float Time::timeScale() { return T().timeScale(); }
void Time::HoldPause(const void* owner) { T().HoldPause(owner); }
void Time::ReleasePause(const void* owner) { T().ReleasePause(owner); }
bool Time::IsPauseHeldBy(const void* owner) { return T().IsHeldBy(owner); }
// Negative rates are stored as 0, leaving one value for no limit.
void Time::SetTargetFrameRate(int framesPerSecond) { T().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0; }
int Time::targetFrameRate() { return T().targetFrameRate; }

}  // namespace engine
