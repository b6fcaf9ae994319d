#include "app/bot_hands.h"

#include <cmath>

#include "engine/engine.h"

namespace quorl::app {

namespace {

// Keeps the hands' draws apart from a generator seeded with the bare run seed.
constexpr uint64_t kSeedSalt = 0x68616e6473ULL;  // "hands"

// A uniform draw in the open interval (0, 1): the logarithm below needs > 0.
double OpenUnit(engine::RandomGenerator& r) { return (static_cast<double>(r.NextU32()) + 0.5) / 4294967296.0; }

// One standard normal draw (Box-Muller; the second value is dropped so each
// tap takes exactly two draws).
double StandardNormal(engine::RandomGenerator& r) {
  constexpr double kTwoPi = 6.283185307179586;
  const double u1 = OpenUnit(r);
  const double u2 = OpenUnit(r);
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

}  // namespace

bool BotHands::IsValidSkill(float skill) { return skill > 0 && skill <= kPerfectSkill; }

BotHands::TapError BotHands::ErrorAt(float skill) {
  if (!IsValidSkill(skill)) return {};
  // Linear in the distance from perfect, scaled so that skill 0.5 is the reference.
  const float k = (kPerfectSkill - skill) / 0.5f;
  return {kDelayAtHalfSkill * k, kJitterAtHalfSkill * k};
}

BotHands::BotHands(engine::Engine& engine, float skill, uint64_t seed)
    : engine_(engine), skill_(IsValidSkill(skill) ? skill : kPerfectSkill), random_(seed ^ kSeedSalt) {}

float BotHands::DrawDelay() {
  const TapError e = ErrorAt(skill_);
  return static_cast<float>(e.mean + e.spread * StandardNormal(random_));
}

void BotHands::Tap(engine::Vector2 screen, bool timed) {
  held_.reset();
  // A perfect player draws nothing, so skill 1 leaves every sequence untouched.
  if (!timed || skill_ >= kPerfectSkill) return Send(screen);
  const double due = engine_.timeState().unscaledTime + DrawDelay();
  if (IsDue(due)) return Send(screen);
  held_ = HeldTap{screen, due};
}

bool BotHands::AfterFrame() {
  if (!held_ || !IsDue(held_->due)) return false;
  const engine::Vector2 screen = held_->screen;
  held_.reset();
  Send(screen);
  return true;
}

bool BotHands::IsDue(double due) const {
  const engine::TimeState& t = engine_.timeState();
  const double step = t.unscaledDeltaTime > 0 ? t.unscaledDeltaTime : 1.0 / 60.0;
  return due <= t.unscaledTime + step / 2;
}

void BotHands::Send(engine::Vector2 screen) {
  if (send_) return send_(screen);
  engine::PlatformEvent e;
  e.kind = engine::PlatformEvent::Kind::Tap;
  e.position = screen;
  engine_.PushEvent(e);
}

}  // namespace quorl::app
