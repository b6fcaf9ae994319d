/*
 * Polls the real clock once a frame until the given seconds have passed, paused or not.
 */
#include "lib/util/yielders.h"

#include "engine/time/time.h"

namespace Orvo::Routine {

engine::Routine Yielders::WaitForRealSeconds(float time) {
  const float start = engine::Time::realtimeSinceStartup();
  while (engine::Time::realtimeSinceStartup() < start + time) co_await engine::NextFrame();
}

}  // namespace Orvo::Routine
