// Routine waits. The engine's waits are small values, so there is nothing to
// share between callers: each call hands out a fresh one.
#pragma once

#include "engine/routine/routine.h"

namespace Orvo::Routine {

class Yielders {
 public:
  static auto EndOfFrame() { return engine::EndOfFrame(); }
  static auto FixedStep() { return engine::FixedStep(); }
  // Game time.
  static auto WaitForSeconds(float seconds) { return engine::WaitForSeconds(seconds); }
  // Records the real time at its first step, then waits a frame at a time
  // until `time` seconds of real time have passed; 0 or less ends at once.
  static engine::Routine WaitForRealSeconds(float time);
};

}  // namespace Orvo::Routine
