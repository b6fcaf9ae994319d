// The hint over the best-grade point, the crossing tracker and the surface
// whose first tap starts the game.
#include "game/shooting/aim_helper.h"

#include <gtest/gtest.h>

#include "game/shooting/aim_tracker.h"
#include "game/shooting/shooting_test_scene.h"
#include "game/shooting/tap_to_shoot_screen_button.h"

namespace quorl {
namespace {

using testing::ShootingScene;
using testing::ShootingSceneOptions;

// The name must belong to an object found from the helper's own one: callers use the result
// without a null check.
engine::SceneObject* Part(const ShootingScene& s, const char* name) { return s.aimHelper->sceneObject()->Find(name); }

// Gives every stage's target a bullseye child at (0.2, 0.3) from its centre.
void AddBullseyes(ShootingScene& s) {
  for (testing::ProbeTarget* t : s.targets) {
    engine::SceneObject* x = t->sceneObject()->CreateChild("X");
    // A local offset, so the point lies at the target's position plus (0.2, 0.3) as long as the
    // target is neither turned nor scaled.
    x->transform().SetLocalPosition({0.2f, 0.3f, 0});
    t->sAim = x;
  }
}

TEST(AimHelperTest, ShowsOverTheBestGradePointFromTheStageStartUntilTheShot) {
  ShootingScene s;
  s.Build();
  // The points have to be in place before the tap that starts the stage, since that is when the
  // helper picks what to follow.
  AddBullseyes(s);
  s.Tick();
  EXPECT_FALSE(s.aimHelper->IsShowing());
  EXPECT_FALSE(Part(s, "AimHelperDot")->activeSelf());
  s.game->StartGame();
  s.Tick();
  s.Tap();  // StageStart
  ASSERT_TRUE(s.aimHelper->IsShowing());
  EXPECT_TRUE(Part(s, "AimHelperDot")->activeSelf());
  EXPECT_TRUE(Part(s, "AimHelperVerticalCross")->activeSelf());
  s.Tick();
  // Read one tick after the marker appeared, so its per-frame follow has run.
  const engine::Vector3 at = s.aimHelper->transform().position();
  EXPECT_NEAR(at.x, ShootingScene::kTargetPos.x + 0.2f, 1e-5f);
  EXPECT_NEAR(at.y, ShootingScene::kTargetPos.y + 0.3f, 1e-5f);
  s.TickSeconds(0.5f);
  EXPECT_LT(Part(s, "AimHelperVerticalCross")->transform().localScale().y, 1.0f) << "the crosses pulse";
  // Locking needs a line to be aiming, so wait for that phase first.
  ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; }));
  s.LockBoth();
  EXPECT_FALSE(s.aimHelper->IsShowing()) << "hidden at the shot";
  EXPECT_FALSE(Part(s, "AimHelperDot")->activeSelf());
}

TEST(AimHelperTest, HidesItselfSixSecondsAfterShowing) {
  ShootingScene s;
  s.Build();
  AddBullseyes(s);
  s.StartGameAndTap();
  // 5.9 s is just short of kShowSeconds and 5.9 + 0.2 = 6.1 s just past it; the 0.1 s on either
  // side absorbs frame rounding.
  s.TickSeconds(5.9f);
  EXPECT_TRUE(s.aimHelper->IsShowing());
  s.TickSeconds(0.2f);
  EXPECT_FALSE(s.aimHelper->IsShowing());
}

TEST(AimHelperTest, ATargetWithoutABestGradePointShowsNothing) {
  ShootingScene s;
  s.Build();
  // No AddBullseyes() here, so the stage starts with a target that has no point to mark.
  s.StartGameAndTap();
  EXPECT_FALSE(s.aimHelper->IsShowing());
  EXPECT_FALSE(Part(s, "AimHelperDot")->activeSelf());
  EXPECT_EQ(s.aimHelper->TrackedTransform(), nullptr);
}

TEST(AimHelperTest, AResumeIntoAnotherStageMarksThatStagesTarget) {
  // The marker must end on the new stage's target in both orders of controller and scope.
  for (bool controllerAfterScope : {false, true}) {
    ShootingSceneOptions options;
    options.controllerAfterScope = controllerAfterScope;
    ShootingScene s(options);
    s.Build();
    AddBullseyes(s);
    s.StartGameAndTap();
    s.game->Pause();
    s.selection->selected = 3;
    s.game->Resume();
    s.Tick();
    ASSERT_TRUE(s.aimHelper->IsShowing());
    // Compares the transforms themselves: every bullseye has the same local offset, so equal
    // positions would prove less.
    EXPECT_EQ(s.aimHelper->TrackedTransform(), &s.Target(3)->sAim->transform())
        << (controllerAfterScope ? "controller after scope" : "controller first");
  }
}

TEST(AimTrackerTest, FollowsWhereTheTwoLinesCross) {
  ShootingScene s;
  s.StartAiming();
  s.Tap();  // the vertical line sways too
  for (int i = 0; i < 30; ++i) {
    s.Tick();
    const engine::Vector3 at = s.tracker->transform().position();
    // Exact equality holds because the tracker copies the coordinates late in the frame, after the
    // lines have moved, with no arithmetic.
    EXPECT_EQ(at.x, s.vertical->CurrentPosition().x);
    EXPECT_EQ(at.y, s.horizontal->CurrentPosition().y);
    EXPECT_EQ(at.z, 0.0f);
  }
}

TEST(TapToShootTest, TheFirstTapOffTheUIStartsTheGameOnceAndTheSurfaceGoes) {
  ShootingScene s;
  s.Build();
  s.Tick();
  s.game->StartGame();
  s.Tick();
  int taps = 0;
  auto sub = s.tapToShoot->tapAsObservable().Subscribe([&] { ++taps; });

  // The UI rectangle now covers the tap; emptying it afterwards takes the UI out of the way again.
  s.raycaster.rect = {0, 0, 1080, 1920};
  s.Tap();
  EXPECT_EQ(taps, 0) << "on the UI";
  s.raycaster.rect = {0, 0, 0, 0};

  s.game->Pause();
  s.Tap();
  EXPECT_EQ(taps, 0) << "while paused";
  EXPECT_NE(s.scene->FindObject("TapToShoot"), nullptr) << "the surface stays";
  s.game->Resume();

  // Two taps in one frame: the surface is destroyed only at the end of it.
  engine::PlatformEvent e;
  e.kind = engine::PlatformEvent::Kind::Tap;
  e.position = {540, 960};
  // Pushed by hand rather than through Tap(), so that one Tick() handles both.
  s.engine.PushEvent(e);
  s.engine.PushEvent(e);
  s.Tick();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(s.Status(), Game::Status::StageStart);
  s.Tick();
  // The search includes inactive objects, so a surface merely switched off would fail here.
  EXPECT_EQ(s.scene->FindObjectIncludingInactive("TapToShoot"), nullptr);
}

// What a bot reads to tap at the right moment: the scope's phase and each
// line's position; tapping when the moving line is near the target's centre
// hits it.
TEST(ScopeBotViewTest, TappingWhenEachLineIsOnTheTargetHits) {
  ShootingScene s;
  for (auto& r : s.records) {
    // Each line's centre is put on the target, so every swing passes through the window the bot
    // waits for.
    r->horizontalAim = {0, ShootingScene::kTargetPos.y};
    r->verticalAim = {ShootingScene::kTargetPos.x, 0};
  }
  s.StartAiming();
  int hits = 0;
  auto sub = s.bullet->hitAsObservable().Subscribe([&] { ++hits; });
  const engine::Vector3 target = ShootingScene::kTargetPos;
  // At most 20 s of frames, so a bot that never hits fails the test instead of looping.
  for (int frame = 0; frame < 60 * 20 && hits == 0; ++frame) {
    const Scope* scope = s.scope;
    const AimLine* h = scope->HorizontalAim();
    const AimLine* v = scope->VerticalAim();
    bool tap = false;
    // The lock check keeps the bot from tapping again for a line it has already stopped.
    if (scope->GetStatus() == Scope::Status::HorizontalAiming && !h->IsLocked())
      tap = std::fabs(h->CurrentPosition().y - target.y) < 0.2f;
    if (scope->GetStatus() == Scope::Status::VerticalAiming && !v->IsLocked())
      tap = std::fabs(v->CurrentPosition().x - target.x) < 0.2f;
    if (tap) {
      // Tap() takes the place of this frame's Tick().
      s.Tap();
    } else {
      s.Tick();
    }
  }
  EXPECT_EQ(hits, 1);
  // The aim takes x from the vertical line and y from the horizontal one, each within the 0.2
  // window in which the bot tapped.
  EXPECT_NEAR(s.scope->GetAim().x, target.x, 0.2f);
  EXPECT_NEAR(s.scope->GetAim().y, target.y, 0.2f);
}

}  // namespace
}  // namespace quorl
