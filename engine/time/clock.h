// Wall-clock time: UTC now and the local offset at an instant. Tests use
// FakeClock to cover midnight, daylight-saving changes and clocks turned back.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the Unix epoch, UTC.
  virtual int64_t NowUtc() const = 0;
  // Local time minus UTC, in seconds, at the given UTC instant.
  virtual int32_t LocalOffsetAt(int64_t utcSeconds) const = 0;

  int64_t NowLocal() const { return NowUtc() + LocalOffsetAt(NowUtc()); }
  // Days since the epoch in local time (the calendar day the player sees).
  int64_t LocalDayNumber(int64_t utcSeconds) const;
};

class SystemClock final : public Clock {
 public:
  int64_t NowUtc() const override;
  int32_t LocalOffsetAt(int64_t utcSeconds) const override;
};

class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t nowUtc = 1'700'000'000, int32_t offset = 0) : now_(nowUtc), offset_(offset) {}
  int64_t NowUtc() const override { return now_; }
  int32_t LocalOffsetAt(int64_t utcSeconds) const override { return offsetRule_ ? offsetRule_(utcSeconds) : offset_; }
  void Set(int64_t nowUtc) { now_ = nowUtc; }
  void Advance(int64_t seconds) { now_ += seconds; }
  void SetOffset(int32_t offset) { offset_ = offset; }
  // For daylight-saving changes: the offset as a function of the instant.
  void SetOffsetRule(std::function<int32_t(int64_t)> rule) { offsetRule_ = std::move(rule); }

 private:
  int64_t now_;
  int32_t offset_;
  std::function<int32_t(int64_t)> offsetRule_;
};

// Real time between frames, from the steady clock: it never goes back when
// the wall clock is turned. What the app's loop feeds Engine::Tick.
class FrameClock {
 public:
  FrameClock();
  // Seconds since the last Lap() (or since construction).
  double Lap();
  // Seconds since the last Lap(), without starting a new one.
  double SinceLap() const;
  // Blocks this thread for about `seconds` (nothing for 0 or less).
  static void Sleep(double seconds);

 private:
  int64_t lastNs_;
};

}  // namespace engine
