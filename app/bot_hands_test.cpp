// The bot's hands through the real engine loop: taps are measured where the
// game sees them, on the input system's tap stream.
#include "app/bot_hands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/testing/world.h"

namespace quorl::app {
namespace {

constexpr engine::Vector2 kPoint{540, 620};

// Taps one timed tap at a time and measures, in seconds, how much later than
// the planned frame (the next one) each reached the input system.
class TapClock {
 public:
  // The handler captures this, so the clock must stay at one address while it is subscribed.
  explicit TapClock(engine::testing::World& world) : world_(world) {
    sub_ = engine::Input::OnFingerTap().Subscribe([this](const engine::Finger& f) { arrivals_.push_back(f.frame()); });
  }

  std::vector<double> Lateness(BotHands& hands, int taps, bool timed) {
    std::vector<double> out;
    for (int i = 0; i < taps; ++i) {
      const size_t before = arrivals_.size();
      // A tap pushed now is handled in the next frame, so that frame counts as zero lateness.
      const int64_t planned = engine::Time::frameCount() + 1;
      hands.Tap(kPoint, timed);
      // The guard ends the wait after 600 frames, so a tap that never arrives fails the test
      // instead of hanging it.
      for (int guard = 0; arrivals_.size() == before && guard < 600; ++guard) {
        // The frame runs first and the hands second, as BotHands expects. With a delay of 0.18 s,
        // or 10.8 frames, the tap is due within half a step after frame 11, goes out then and
        // arrives in frame 12. Against the planned frame 1 that is 11 frames late, about 0.183 s.
        world_.Step();
        hands.AfterFrame();
      }
      if (arrivals_.size() == before) break;  // lost: the count check below fails
      out.push_back(static_cast<double>(arrivals_.back() - planned) * world_.dt());
    }
    return out;
  }

 private:
  engine::testing::World& world_;
  engine::Subscription sub_;
  std::vector<int64_t> arrivals_;
};

struct Moments {
  double mean = 0;
  double spread = 0;
};
// Sample mean and standard deviation. Dividing by n - 1 needs at least two values, which the
// callers' size check ensures.
Moments Measure(const std::vector<double>& v) {
  Moments m;
  for (double x : v) m.mean += x;
  m.mean /= static_cast<double>(v.size());
  for (double x : v) m.spread += (x - m.mean) * (x - m.mean);
  m.spread = std::sqrt(m.spread / static_cast<double>(v.size() - 1));
  return m;
}

TEST(BotHands, TimedTapsLandLateByTheSkillsReactionDelayAndJitter) {
  struct Case {
    float skill;
    double mean;    // seconds late
    double spread;  // standard deviation
  };
  // The expected values follow ErrorAt: skill 0.25 is 0.75 from perfect, 1.5 times the reference
  // distance of 0.5, so 0.18 and 0.06 become 0.27 and 0.09.
  const Case cases[] = {
      {0.25f, 0.27, 0.09}, {0.5f, 0.18, 0.06}, {0.75f, 0.09, 0.03}, {0.9f, 0.036, 0.012}, {1.0f, 0, 0},
  };
  constexpr int kTaps = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill);
    engine::testing::World world;
    TapClock clock(world);
    world.Step();
    BotHands hands(world.engine(), c.skill, 7);
    const std::vector<double> late = clock.Lateness(hands, kTaps, true);
    ASSERT_EQ(late.size(), static_cast<size_t>(kTaps));
    const Moments m = Measure(late);
    // Whole frames of 1/60 s add a rounding spread of about 5 ms and no bias.
    const double rounding = c.spread > 0 ? world.dt() * world.dt() / 12 : 0;
    // With 2000 taps the standard error at the widest spread is 0.09 / sqrt(2000), about 0.002 s,
    // so this tolerance is about two standard errors. The fixed seed makes the result repeatable.
    EXPECT_NEAR(m.mean, c.mean, 0.004);
    // Variances add, not spreads: at skill 0.5, 0.0036 plus 0.000023 gives an expected spread of
    // 0.0602. The constant part of the tolerance keeps it above zero at skill 1.
    EXPECT_NEAR(m.spread, std::sqrt(c.spread * c.spread + rounding), 0.1 * c.spread + 0.002);
    RecordProperty("skill" + std::to_string(static_cast<int>(c.skill * 100)),
                   testing::PrintToString(m.mean) + " +- " + testing::PrintToString(m.spread));
  }
}

TEST(BotHands, ButtonTapsAndAPerfectPlayersTapsGoOutAtOnce) {
  struct Case {
    float skill;
    bool timed;
  };
  // These cases reach both halves of the early exit in Tap: perfect skill, whether timed or not,
  // and an untimed tap at a low skill.
  for (const Case c : {Case{1.0f, true}, Case{1.0f, false}, Case{0.25f, false}}) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill << (c.timed ? " timed" : " button"));
    engine::testing::World world;
    TapClock clock(world);
    world.Step();
    BotHands hands(world.engine(), c.skill, 7);
    const std::vector<double> late = clock.Lateness(hands, 50, c.timed);
    ASSERT_EQ(late.size(), 50u);
    // Exact comparison works here, since a difference of zero frames times the step is exactly
    // zero.
    for (double l : late) EXPECT_EQ(l, 0);
    EXPECT_FALSE(hands.holding());
  }
}

TEST(BotHands, TheSameSeedGivesTheSameTapsAndTheGamesRandomIsUntouched) {
  auto run = [](uint64_t seed, uint32_t* gameDrawAfter) {
    engine::testing::WorldOptions options;
    options.seed = 3;
    engine::testing::World world(options);
    TapClock clock(world);
    world.Step();
    BotHands hands(world.engine(), 0.5f, seed);
    std::vector<double> late = clock.Lateness(hands, 40, true);
    *gameDrawAfter = world.engine().random().NextU32();
    return late;
  };
  uint32_t gameA = 0, gameB = 0, gameC = 0;
  const std::vector<double> a = run(11, &gameA);
  const std::vector<double> b = run(11, &gameB);
  const std::vector<double> c = run(12, &gameC);
  EXPECT_EQ(a, b);
  // Frame rounding can make single delays equal under different seeds, so whole sequences of 40
  // are compared.
  EXPECT_NE(a, c);
  // The world was seeded with 3, so its first draw after all the taps must match the first draw of
  // a new generator with that seed. One draw taken by the hands would shift it.
  EXPECT_EQ(gameA, engine::RandomGenerator(3).NextU32());
  EXPECT_EQ(gameA, gameC);
}

TEST(BotHands, SkillsOutsideZeroToOneAreRefusedAndPlayPerfectly) {
  // NaN fails the first comparison in IsValidSkill, so it is refused without a separate test.
  for (float s : {0.0f, -0.5f, 1.5f, std::nanf("")}) {
    SCOPED_TRACE(testing::Message() << "skill " << s);
    EXPECT_FALSE(BotHands::IsValidSkill(s));
    engine::testing::World world;
    EXPECT_EQ(BotHands(world.engine(), s, 1).skill(), 1.0f);
  }
  EXPECT_TRUE(BotHands::IsValidSkill(1.0f));
  EXPECT_TRUE(BotHands::IsValidSkill(0.01f));
}

}  // namespace
}  // namespace quorl::app
