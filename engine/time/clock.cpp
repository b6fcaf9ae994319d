/*
 * Derives local calendar days, reads the system clock and zone, and times frame laps.
 * LocalDayNumber asks the virtual LocalOffsetAt, so every kind of clock shares its day arithmetic.
 */
#include "engine/time/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace engine {

int64_t Clock::LocalDayNumber(int64_t utcSeconds) const {
  int64_t local = utcSeconds + LocalOffsetAt(utcSeconds);
  int64_t day = local / 86400;
  // Integer division truncates towards zero: -1 gives day 0 and is lowered to -1, while -86400 is
  // already exactly -1.
  if (local < 0 && local % 86400 != 0) --day;  // floor for instants before the epoch
  return day;
}

int64_t SystemClock::NowUtc() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::LocalOffsetAt(int64_t utcSeconds) const {
  std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

namespace {
int64_t SteadyNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameClock::FrameClock() : lastNs_(SteadyNs()) {}

double FrameClock::Lap() {
  // One reading both ends this lap and starts the next, so no time is lost between them.
  const int64_t now = SteadyNs();
  const double seconds = static_cast<double>(now - lastNs_) * 1e-9;
  lastNs_ = now;
  return seconds;
}

double FrameClock::SinceLap() const { return static_cast<double>(SteadyNs() - lastNs_) * 1e-9; }

void FrameClock::Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
