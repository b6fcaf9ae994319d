// The autoplay bot's hands: they carry out the taps its plan asks for, as a
// player of a given skill would. Skill 1 is a perfect player: every tap goes
// out at once, exactly as the plan asked. Below 1, a timed tap (one locking a
// swaying line) reaches the game late by a reaction delay with a jitter,
// drawn per tap from a normal distribution (see ErrorAt), while taps on
// buttons and the start surface go out at once. The plan stays the same;
// only the moment its timed taps land moves.
//
//   BotHands hands(engine, 0.5f, seed);
//   hands.Tap(point, /*timed=*/true);   // after the frame in which the plan decides
//   ...
//   if (hands.AfterFrame()) { ... }     // after every frame: a held tap went out
//
// Taps travel the normal input path (platform events handled at step 2 of
// the next frame), so the game sees ordinary taps, only at other moments.
// The error is drawn from the hands' own generator, seeded from the run's
// seed: a run repeats for the same seed and skill, and the draws never move
// the game's own random sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/math/math.h"
#include "engine/random/random.h"

namespace engine {
class Engine;
}

namespace quorl::app {

class BotHands {
 public:
  // The highest skill: no error at all.
  static constexpr float kPerfectSkill = 1.0f;
  // At skill 0.5 a timed tap lands 180 ms late, give or take 60 ms (one
  // standard deviation); both shrink linearly to zero at skill 1.
  static constexpr float kDelayAtHalfSkill = 0.18f;
  static constexpr float kJitterAtHalfSkill = 0.06f;

  // The distribution of a timed tap's lateness at a skill, in seconds.
  struct TapError {
    float mean = 0;
    float spread = 0;  // standard deviation
  };
  static TapError ErrorAt(float skill);
  // Whether a value is a skill the hands accept: 0 < skill <= 1.
  static bool IsValidSkill(float skill);

  // `skill` outside (0, 1] is taken as 1.
  BotHands(engine::Engine& engine, float skill, uint64_t seed);

  float skill() const { return skill_; }

  // Hands a tap to the game: at once, or held for a drawn delay when it is
  // timed and the skill is below 1. The delay is rounded to whole frames of
  // the current step, so it is unbiased at a fixed time step. A draw below
  // zero (a tap before the plan decided on it) goes out at once. A new tap
  // while one is held replaces it.
  void Tap(engine::Vector2 screen, bool timed);
  // Sends the held tap once it is due; true in the frame it went out.
  bool AfterFrame();
  // A tap is held and has not reached the game yet.
  bool holding() const { return held_.has_value(); }
  // Where the taps go out: the engine's platform events unless `send` is
  // given (the browser test sends them through the page's own input).
  void SendTo(std::function<void(engine::Vector2)> send) { send_ = std::move(send); }

 private:
  struct HeldTap {
    engine::Vector2 screen{};
    double due = 0;  // unscaled seconds
  };

  float DrawDelay();
  void Send(engine::Vector2 screen);
  // Due within half a step: sending after this frame lands it nearest its moment.
  bool IsDue(double due) const;

  engine::Engine& engine_;
  float skill_;
  engine::RandomGenerator random_;
  std::optional<HeldTap> held_;
  std::function<void(engine::Vector2)> send_;
};

}  // namespace quorl::app
