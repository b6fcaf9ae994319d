// The one bullet of the challenge and the mode's second-chance rule.
#include "game/challenge/challenge_bullet.h"

#include <gtest/gtest.h>

#include "game/core/core_test_scene.h"

namespace quorl {
namespace {

using testing::CoreScene;
using testing::CoreSceneOptions;

// Builds the scene and starts the first stage. Options and records must be set before this call
// where the scene is to be built with them.
void ToAiming(CoreScene& s) {
  s.Build();
  s.Tick();
  s.StartFirstStage();
}

// The two waits bracket the withdrawal: 0.45 s after the aiming ends the bullet is still there,
// and at 0.55 s it is gone.
TEST(ChallengeBulletTest, TheBulletIsWithdrawnWhenTheShotIsPlayed) {
  CoreSceneOptions options;
  options.mode = GameMode::Mode::bulletChallenge;
  CoreScene s(options);
  ToAiming(s);
  EXPECT_EQ(s.challengeBullet->LeftBullet(), 1);
  EXPECT_TRUE(s.bulletIcon->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(s.bulletIcon->color().a, 1.0f);
  s.game->OnAimingEnd();
  s.TickSeconds(0.45f);
  EXPECT_EQ(s.challengeBullet->LeftBullet(), 1) << "not before the sniper plays the shot";
  EXPECT_TRUE(s.gameMode->HasNextOpportunity());
  s.TickSeconds(0.1f);
  EXPECT_EQ(s.challengeBullet->LeftBullet(), 0);
  EXPECT_FLOAT_EQ(s.bulletIcon->color().a, 0.2f);
  EXPECT_FALSE(s.gameMode->HasNextOpportunity());
  // Whatever the number of shots, it never goes below 0.
  s.game->OnMissTarget();
  // A few frames let the miss lead to the end of the stage.
  s.Tick(3);
  ASSERT_EQ(s.game->GameStatus().Value(), Game::Status::StageEnd);
  EXPECT_FALSE(s.challengeBullet->IsSuccess());
}

TEST(ChallengeBulletTest, OutcomeAndResets) {
  CoreSceneOptions options;
  options.mode = GameMode::Mode::bulletChallenge;
  CoreScene s(options);
  // The second stage gets a picture of its own, so the sprite check below can tell that the icon
  // has really changed with the target.
  s.records[1]->target.bullet = engine::MakeRectSprite("bullet2", {3, 1}, engine::Color::white());
  ToAiming(s);
  s.game->OnAimingEnd();
  s.TickSeconds(0.6f);
  s.game->OnHitTarget();
  s.Tick(3);
  EXPECT_TRUE(s.challengeBullet->IsSuccess());
  EXPECT_EQ(s.challengeBullet->LeftBullet(), 0);
  EXPECT_FLOAT_EQ(s.bulletIcon->color().a, 0.2f) << "the spent bullet shows during the result";
  // The next stage's target resets it and shows that stage's bullet.
  s.stage->PrepareNext();
  // PrepareNext alone must do the reset, as no frame runs between the call and these checks.
  EXPECT_EQ(s.challengeBullet->LeftBullet(), 1);
  EXPECT_FLOAT_EQ(s.bulletIcon->color().a, 1.0f);
  EXPECT_EQ(s.bulletIcon->sprite(), s.records[1]->target.bullet);
  EXPECT_TRUE(s.challengeBullet->IsSuccess()) << "the outcome stays until the next shot";
}

// The pause falls 0.2 s into the delay, with the withdrawal still pending. The 1 s after the
// resume is longer than what was left of it, so a withdrawal that had not been cancelled would
// leave 0 bullets here.
TEST(ChallengeBulletTest, AResumeIntoAnotherStageCancelsAPendingWithdrawal) {
  CoreSceneOptions options;
  options.mode = GameMode::Mode::bulletChallenge;
  options.withSelection = true;
  CoreScene s(options);
  ToAiming(s);
  s.game->OnAimingEnd();
  s.TickSeconds(0.2f);  // inside the sniper's breathe
  s.game->Pause();
  s.selection->selected = 2;
  s.game->Resume();
  s.TickSeconds(1.0f);
  EXPECT_EQ(s.saver->SavedCurrentStageID(), 2);
  EXPECT_EQ(s.challengeBullet->LeftBullet(), 1) << "the new stage starts with its bullet";
  EXPECT_FLOAT_EQ(s.bulletIcon->color().a, 1.0f);
  EXPECT_TRUE(s.gameMode->HasNextOpportunity());
}

// Only the bullet challenge with its bullet spent ends the chances; a shot in the other two modes
// changes nothing.
TEST(GameModeTest, HasNextOpportunityByModeAndBullets) {
  struct Case {
    GameMode::Mode mode;
    bool spent;
    bool expected;
  };
  const Case cases[] = {
      {GameMode::Mode::reload, false, true},          {GameMode::Mode::reload, true, true},
      {GameMode::Mode::nonereload, true, true},       {GameMode::Mode::bulletChallenge, false, true},
      {GameMode::Mode::bulletChallenge, true, false},
  };
  for (const Case& c : cases) {
    // Each row gets a scene of its own, so a bullet spent in one row cannot affect the next.
    CoreSceneOptions options;
    options.mode = c.mode;
    CoreScene s(options);
    ToAiming(s);
    if (c.spent) {
      s.game->OnAimingEnd();
      s.TickSeconds(0.6f);
    }
    // The message carries the mode's number and the spent flag, which together name the failing
    // row.
    EXPECT_EQ(s.gameMode->HasNextOpportunity(), c.expected) << static_cast<int>(c.mode) << c.spent;
  }
}

}  // namespace
}  // namespace quorl
