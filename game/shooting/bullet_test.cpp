// The shot through the real loop: its timeline, the hit decision, and the
// shots that must produce no result.
#include "game/shooting/bullet.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/shooting/shooting_test_scene.h"

namespace quorl {
namespace {

using testing::ShootingScene;
using testing::ShootingSceneOptions;

constexpr double kFrame = ShootingScene::kFrame;

// The default mode is one in which the cartridge spends nothing, so a test can fire shot after
// shot without running the magazine down.
ShootingSceneOptions AimedAtTarget(GameMode::Mode mode = GameMode::Mode::nonereload) {
  ShootingSceneOptions options;
  options.aimAtTarget = true;
  options.mode = mode;
  return options;
}

// Counts the bullet's results, and the game status each one led to.
struct Results {
  // Both callbacks hold this object and the scene by reference, so a Results must stay where it
  // was built and be declared after the scene it watches.
  explicit Results(const ShootingScene& s)
      : hitSub(s.bullet->hitAsObservable().Subscribe([this, &s] {
          ++hits;
          // Read inside the callback, so it shows the status as it stands when the result is
          // delivered, not whatever follows later in the frame.
          statusAfter = s.Status();
        })),
        missSub(s.bullet->missAsObservable().Subscribe([this, &s] {
          ++misses;
          statusAfter = s.Status();
        })) {}
  // The counters stand before the subscriptions because members are initialised in this order and
  // destroyed in reverse, so they exist for as long as a callback can write to them.
  int hits = 0;
  int misses = 0;
  Game::Status statusAfter = Game::Status::Start;
  engine::Subscription hitSub;
  engine::Subscription missSub;
};

// Runs in the reload mode because only there does the magazine change, which makes that step of
// the timeline visible. Steps with an observable are stamped by a subscriber, the others by
// polling after each frame.
TEST(BulletTest, TheShotTimelineRunsOnItsFixedDelays) {
  ShootingScene s(AimedAtTarget(GameMode::Mode::reload));
  s.StartAiming();
  const int bulletsBefore = s.cartridge->BulletNum();
  // An empty optional means the step never happened, so the assertion after the loop tells a
  // missing step from one at the wrong time.
  std::optional<double> recoil, magazine, result, sound, linesFade;
  auto recoilSub = s.sniper->shootAnimStartAsObservable().Subscribe([&] { recoil = engine::Time::time(); });
  auto magazineSub =
      s.cartridge->bulletNumChangeAsObservable().Subscribe([&](int) { magazine = engine::Time::time(); });
  auto hitSub = s.bullet->hitAsObservable().Subscribe([&] { result = engine::Time::time(); });
  s.LockBoth();
  ASSERT_EQ(s.Status(), Game::Status::PlayShoot);
  // The zero point of the timeline: no frame has run since the second line locked and the status
  // became PlayShoot.
  const double shot = engine::Time::time();
  EXPECT_TRUE(s.bullet->IsOnJourney());
  for (int frame = 0; frame < 90; ++frame) {
    s.Tick();
    // The guard keeps the first frame in which the sound is counted; without it each later frame
    // would move the stamp on.
    if (!sound && s.Plays("hit") > 0) sound = engine::Time::time();
    if (!linesFade && s.horizontal->spriteRenderer()->color().a < 1.0f) linesFade = engine::Time::time();
  }
  ASSERT_TRUE(recoil && magazine && result && sound && linesFade);
  // Each step happens in the first frame at or past its time (a tween that a
  // callback starts begins a frame later).
  EXPECT_NEAR(*recoil - shot, 0.5, kFrame);
  EXPECT_NEAR(*magazine - shot, 0.5, kFrame);
  EXPECT_NEAR(*result - shot, 0.6, kFrame);
  EXPECT_NEAR(*sound - shot, 0.64, 2 * kFrame);
  EXPECT_NEAR(*linesFade - shot, 0.9, 2 * kFrame);
  // The result and the sound are only 0.04 s apart, so their tolerance windows may overlap and do
  // not settle the order; these comparisons do.
  EXPECT_LT(*recoil, *result);
  EXPECT_LT(*result, *sound);
  EXPECT_LT(*sound, *linesFade);
  EXPECT_EQ(s.cartridge->BulletNum(), bulletsBefore - 1);
  EXPECT_EQ(s.Plays("shoot"), 1);
  EXPECT_EQ(s.Plays("miss"), 0);
  EXPECT_EQ(s.Pulses(engine::HapticType::HeavyImpact), 1);
  EXPECT_EQ(s.Pulses(engine::HapticType::Success), 1);
  EXPECT_FALSE(s.bullet->IsOnJourney());
  EXPECT_EQ(s.bullet->GetTotalShootBullet(), 1);
  EXPECT_EQ(s.Target(1)->conditionCalls, 1);
  // The streak ended on the aim point, shrunk, with its picture hidden.
  const engine::Vector3 at = s.bullet->transform().position();
  EXPECT_NEAR(at.x, ShootingScene::kTargetPos.x, 1e-4f);
  EXPECT_NEAR(at.y, ShootingScene::kTargetPos.y, 1e-4f);
  EXPECT_NEAR(s.bullet->transform().localScale().x, 0.3f, 1e-4f);
  EXPECT_FALSE(s.bulletSprite->enabled());
}

TEST(BulletTest, AHitTakesBothTheCastAndTheTargetsCondition) {
  struct Case {
    std::string what;
    bool condition;
    engine::Vector2 aim;  // where both lines stand
    int targetLayer;
    bool hit;
  };
  const engine::Vector2 onTarget{ShootingScene::kTargetPos.x, ShootingScene::kTargetPos.y};
  // The last two rows bracket the reach of the cast past the collider's edge, 0.5 from its centre:
  // an aim 0.52 away is 0.02 outside and still hits, one 0.53 away is 0.03 outside and misses.
  const std::vector<Case> cases = {
      {"on the target", true, onTarget, Bullet::kHitLayer, true},
      {"condition false on the target", false, onTarget, Bullet::kHitLayer, false},
      {"beside every collider", true, {4, -3}, Bullet::kHitLayer, false},
      {"a collider on another layer", true, onTarget, 0, false},
      {"touching the edge within 2.2 calibres", true, {onTarget.x + 0.5f + 0.02f, onTarget.y}, Bullet::kHitLayer, true},
      {"just beyond 2.2 calibres", true, {onTarget.x + 0.5f + 0.03f, onTarget.y}, Bullet::kHitLayer, false},
  };
  for (const Case& c : cases) {
    ShootingScene s(AimedAtTarget());
    // The horizontal line supplies only the height and the vertical line only the x, so the two
    // together stand on the case's aim. Each record gets it, before Build sets up the stage.
    for (auto& r : s.records) {
      r->horizontalAim = {0, c.aim.y};
      r->verticalAim = {c.aim.x, 0};
    }
    s.Build();
    s.Target(1)->condition = c.condition;
    s.Target(1)->sceneObject()->SetLayer(c.targetLayer);
    s.StartGameAndTap();
    ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; })) << c.what;
    Results results(s);
    s.LockBoth();
    // Long enough to pass the arrival at 0.6 s, so exactly one of the two results must be in.
    s.TickSeconds(0.7f);
    EXPECT_EQ(results.hits, c.hit ? 1 : 0) << c.what;
    EXPECT_EQ(results.misses, c.hit ? 0 : 1) << c.what;
    // Holds for the rows where the cast finds nothing too: the condition is not skipped after a
    // failed cast.
    EXPECT_EQ(s.Target(1)->conditionCalls, 1) << "asked on every arrival: " << c.what;
    EXPECT_EQ(results.statusAfter, c.hit ? Game::Status::PlayHit : Game::Status::PlayMiss) << c.what;
    EXPECT_EQ(s.Plays(c.hit ? "hit" : "miss"), 1) << c.what;
    // Here the miss must come from the condition alone, so the cast's own findings are checked as
    // well. The row is picked by its text, so the two strings have to change together.
    if (c.what == "condition false on the target") {
      ASSERT_NE(s.bullet->GetHitted(), nullptr) << "the cast found the target";
      EXPECT_EQ(s.bullet->GetHitted()->name(), "Target");
      EXPECT_TRUE(s.bullet->IsRayCastHit());
    }
  }
}

// Repeats the shot in one scene, so a result that depended on state left by earlier shots would
// show up.
TEST(BulletTest, ATargetWhoseConditionIsFalseNeverYieldsAHit) {
  ShootingScene s(AimedAtTarget());
  s.Build();
  s.Target(1)->condition = false;
  s.StartGameAndTap();
  Results results(s);
  for (int shot = 1; shot <= 5; ++shot) {
    // A new shot can only be locked once the scope has come back from the last miss to its first
    // line.
    ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; }));
    s.LockBoth();
    s.TickSeconds(0.7f);
    // The count runs on across the shots, so it equals the shot number when each arrival asks
    // exactly once.
    EXPECT_EQ(s.Target(1)->conditionCalls, shot);
  }
  EXPECT_EQ(results.hits, 0);
  EXPECT_EQ(results.misses, 5);
}

// Paused during the flight, another stage picked, resumed: the shot that
// arrives belongs to a stage that is gone.
TEST(BulletTest, AStageChangeDuringTheFlightGivesNoResult) {
  ShootingScene s(AimedAtTarget());
  s.StartAiming();
  Results results(s);
  s.LockBoth();
  // At 0.3 s the shot is halfway to its arrival at 0.6 s, so the pause falls within the flight.
  s.TickSeconds(0.3f);
  s.game->Pause();
  s.selection->selected = 2;
  s.game->Resume();
  // More than the 0.3 s the flight had left, so a surviving shot would have reported by now.
  s.TickSeconds(1.0f);
  EXPECT_EQ(results.hits, 0);
  EXPECT_EQ(results.misses, 0);
  EXPECT_EQ(s.Plays("hit") + s.Plays("miss"), 0);
  // Neither the old stage's target nor the new one's may be asked, since the shot belongs to no
  // current stage.
  EXPECT_EQ(s.Target(1)->conditionCalls, 0);
  EXPECT_EQ(s.Target(2)->conditionCalls, 0);
  EXPECT_FALSE(s.bullet->IsOnJourney());
}

TEST(BulletTest, AStageWithoutAnEnabledTargetDropsTheShotAndLogs) {
  ShootingScene s(AimedAtTarget());
  s.StartAiming();
  Results results(s);
  s.LockBoth();
  // Disabled after the lock but before the arrival, so the drop shows that the target's state
  // counts when the bullet lands.
  s.Target(1)->SetEnabled(false);
  s.TickSeconds(1.0f);
  EXPECT_EQ(results.hits + results.misses, 0);
  EXPECT_EQ(s.Plays("hit") + s.Plays("miss"), 0);
  EXPECT_TRUE(engine::Log::Contains("stage 1 has no enabled TargetBehaviour on its \"Target\"; the shot is dropped"));
}

TEST(BulletTest, ASecondShotDuringTheFlightRestartsItAndGivesOneResult) {
  ShootingScene s(AimedAtTarget());
  s.StartAiming();
  Results results(s);
  s.LockBoth();
  s.TickSeconds(0.3f);
  // Calls the handler directly, leaving the game status alone, to start a second flight 0.3 s into
  // the first.
  s.bullet->OnPlayShoot();
  // Now 0.7 s after the first shot, whose result was due at 0.6 s, but only 0.4 s after the
  // second.
  s.TickSeconds(0.4f);
  EXPECT_EQ(results.hits, 0) << "the first flight was stopped";
  // The second flight is now 0.7 s old, past its own arrival, so its single result is in.
  s.TickSeconds(0.3f);
  EXPECT_EQ(results.hits, 1);
  EXPECT_EQ(results.misses, 0);
  // Both shots count, although only one of them gave a result.
  EXPECT_EQ(s.bullet->GetTotalShootBullet(), 2);
}

TEST(BulletTest, TheRiflesCaliberAndSpeedAreReadAtCreation) {
  ShootingScene s;
  s.rifleRecords[1]->caliber = 0.05f;
  s.rifleRecords[1]->speed = 140;
  // Stored before Build because the bullet reads its rifle when it is created. The value 2 selects
  // the record at index 1.
  engine::Prefs::SetInt("currentRifle", 2);
  s.Build();
  EXPECT_EQ(s.bullet->BulletCaliber(), 0.05f);
  EXPECT_EQ(s.bullet->BulletSpeedPercent(), 140.0f);
}

TEST(BulletTest, AStoredRifleWithoutARecordFallsBackToTheDefaultRifle) {
  ShootingScene s;
  s.rifleRecords[0]->caliber = 0.02f;
  // Differs from the cartridge's built-in 15, so a 9 below can only have come from the fallback
  // record.
  s.rifleRecords[0]->capacity = 9;
  engine::Prefs::SetInt("currentRifle", 17);  // no such record in this design
  s.Build();
  EXPECT_EQ(s.bullet->BulletCaliber(), 0.02f);
  EXPECT_EQ(s.cartridge->Capacity(), 9);
  EXPECT_TRUE(engine::Log::Contains("\"currentRifle\" = 17 has no rifle record; using defaultRifle"));
}

TEST(BulletTest, TheStreakShowsTheStagesBulletOrTheDefaultPicture) {
  for (bool stageHasBullet : {true, false}) {
    ShootingScene s(AimedAtTarget());
    auto stageBullet = std::make_shared<engine::Sprite>();
    stageBullet->name = "img_stage_bullet";
    auto fallback = std::make_shared<engine::Sprite>();
    fallback->name = "img_default_bullet";
    // When this is left unset, the stage names no bullet picture and the default must show.
    if (stageHasBullet) s.records[0]->target.bullet = stageBullet;
    s.Build();
    s.bullet->defaultSprite = fallback;
    s.StartGameAndTap();
    ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; }));
    s.LockBoth();
    // Just past the arrival at 0.6 s, by which time the streak has its picture.
    s.TickSeconds(0.61f);
    ASSERT_NE(s.bulletSprite->sprite(), nullptr);
    EXPECT_EQ(s.bulletSprite->sprite()->name, stageHasBullet ? "img_stage_bullet" : "img_default_bullet");
  }
}

// "shootBullet" counts every shot since install: a shot at the largest value
// keeps it there (no wrap), and a negative stored value, which no play
// reaches, restarts the count from 0 with a log line.
TEST(BulletTest, TheShotCounterSaturatesAndANegativeStoredCountIsRepaired) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int stored;
    int afterOneShot;
    bool logged;
  };
  // One shot takes the largest value less one to the largest value, leaves the largest value as it
  // is, and takes -5 to 0 and then to 1.
  for (const Case& c : {Case{kMax - 1, kMax, false}, Case{kMax, kMax, false}, Case{-5, 1, true}}) {
    SCOPED_TRACE(c.stored);
    ShootingScene s(AimedAtTarget());
    s.StartAiming();
    // Written after aiming has begun, and the log emptied after that, so both checks below see the
    // effect of this one shot only.
    engine::Prefs::SetInt("shootBullet", c.stored);
    engine::Log::ClearLines();
    s.LockBoth();
    s.TickSeconds(1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("shootBullet"), c.afterOneShot);
    EXPECT_EQ(engine::Log::Contains("stored shootBullet -5 is negative"), c.logged);
  }
}

}  // namespace
}  // namespace quorl
