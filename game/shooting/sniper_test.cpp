// The shooter: its re-arm delay at the start of each try, and the recoil.
#include "game/shooting/sniper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shooting/shooting_test_scene.h"

namespace quorl {
namespace {

using testing::ShootingScene;
using testing::ShootingSceneOptions;

constexpr double kFrame = ShootingScene::kFrame;

// Seconds from the new-stage request to the re-armed scope, after a hit on
// stage 1 with the board shown on arrival at stage 2.
TEST(SniperTest, ArrivingOnABoardStageAfterAHitWaitsForTheBoard) {
  struct Case {
    std::string how;
    double rearm;
  };
  const std::vector<Case> cases = {{"next", 1.78}, {"retry", 0.5}};
  for (const Case& c : cases) {
    ShootingSceneOptions options;
    options.aimAtTarget = true;
    options.showOn = {1, 2};
    ShootingScene s(options);
    s.StartAiming();
    s.LockBoth();
    ASSERT_TRUE(s.WaitUntil([&] { return s.Status() == Game::Status::StageEnd; })) << c.how;
    ASSERT_TRUE(s.challengeBullet->IsSuccess());
    if (c.how == "next") {
      s.stage->PrepareNext();
    } else {
      s.stage->PrepareThis();
    }
    const double request = engine::Time::time();
    ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; })) << c.how;
    // StageStart now, PlayStart a frame later, then the delay.
    EXPECT_NEAR(engine::Time::time() - request, c.rearm + kFrame, 2 * kFrame) << c.how;
    EXPECT_EQ(s.sniper->ReloadTime(), Sniper::defaultReloadTime) << "back to the default after the re-arm";
  }
}

TEST(SniperTest, TheRecoilPunchesTheRifleAndShakesTheCameraAndBothComeBack) {
  ShootingScene s;
  s.StartAiming();
  const engine::Vector3 rifleAt = s.sniper->transform().position();
  const engine::Vector3 cameraAt = s.camera->transform().position();
  s.LockBoth();
  s.TickSeconds(0.55f);
  EXPECT_NE(s.sniper->transform().position().y, rifleAt.y) << "mid-recoil";
  EXPECT_NE(s.camera->transform().position().x, cameraAt.x) << "mid-shake";
  EXPECT_EQ(s.Plays("shoot"), 1);
  s.TickSeconds(0.6f);
  EXPECT_NEAR(s.sniper->transform().position().x, rifleAt.x, 1e-5f);
  EXPECT_NEAR(s.sniper->transform().position().y, rifleAt.y, 1e-5f);
  // The shot's shake and the result's overlap for a moment; the camera comes
  // back to within a hair (the camera mover recentres it at the next try).
  EXPECT_NEAR(s.camera->transform().position().x, cameraAt.x, 0.02f);
  EXPECT_NEAR(s.camera->transform().position().y, cameraAt.y, 0.02f);
}

TEST(SniperTest, WithHapticsSwitchedOffNoShotStepBuzzes) {
  ShootingSceneOptions options;
  options.aimAtTarget = true;
  ShootingScene s(options);
  engine::Prefs::SetInt("orvo_haptic", 1);
  s.StartAiming();
  s.LockBoth();
  s.TickSeconds(1.0f);
  EXPECT_EQ(s.Plays("hit"), 1);
  EXPECT_TRUE(s.haptics->recorder()->pulses().empty());
}

}  // namespace
}  // namespace quorl
