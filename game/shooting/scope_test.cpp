// The aiming flow through the real loop: taps lock the lines in turn, refused
// taps change nothing, and a resume into another stage rebinds and reloads.
#include "game/shooting/scope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "game/shooting/shooting_test_scene.h"

namespace quorl {
namespace {

using testing::ShootingScene;
using testing::ShootingSceneOptions;

// Follows one aim through both locks and checks at each step the status, the lines, the sounds and
// the haptics, then taps once more in Ready.
TEST(ScopeTest, TwoTapsLockYThenXAndEndTheAim) {
  ShootingScene s;
  s.StartAiming();
  EXPECT_EQ(s.Status(), Game::Status::PlayAiming);
  EXPECT_TRUE(s.horizontal->IsSwaying());
  EXPECT_FALSE(s.vertical->sceneObject()->activeSelf());
  EXPECT_EQ(s.Plays("reload"), 1);
  s.Tick(20);

  int aimingEnds = 0;
  auto sub = s.scope->aimingEndAsObservable().Subscribe([&] { ++aimingEnds; });
  // Read before the tap, because the lock must go back to the frame that was on screen when the
  // finger went down, not to where the line has moved since.
  const float y = s.horizontal->CurrentPosition().y;
  s.Tap();
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming);
  EXPECT_EQ(s.scope->GetAim().y, y) << "the y of the frame before the tap";
  EXPECT_FALSE(s.horizontal->IsSwaying());
  EXPECT_TRUE(s.horizontal->IsLocked());
  EXPECT_TRUE(s.vertical->IsSwaying());
  EXPECT_EQ(s.Plays("aim"), 1);
  EXPECT_EQ(s.Pulses(engine::HapticType::Warning), 1);

  s.Tick(20);
  const float x = s.vertical->CurrentPosition().x;
  s.Tap();
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::Ready);
  EXPECT_EQ(s.scope->GetAim().x, x);
  // The second lock must leave the y of the first one alone.
  EXPECT_EQ(s.scope->GetAim().y, y);
  EXPECT_EQ(s.scope->GetAim().z, 0.0f);
  EXPECT_TRUE(s.vertical->IsLocked());
  EXPECT_EQ(aimingEnds, 1);
  EXPECT_EQ(s.Status(), Game::Status::PlayShoot);
  EXPECT_EQ(s.Pulses(engine::HapticType::Warning), 2);

  s.Tap();  // Ready: nothing, and no haptic
  EXPECT_EQ(aimingEnds, 1);
  EXPECT_EQ(s.Pulses(engine::HapticType::Warning), 2);
}

// A press held for some frames locks where the line was drawn in the frame
// on screen when the finger went down, at every phase of the sway; so does
// the same press on the vertical line.
TEST(ScopeTest, ALockTakesThePositionDrawnInTheFrameOnScreenWhenTheFingerWentDown) {
  struct Case {
    int framesIntoAim;  // when the finger goes down
    int heldFrames;     // 0: down and up handled in one frame
  };
  // The frame counts spread the press over different phases of the sway. Each is at least 1, so a
  // position has been recorded for the frame on screen before the finger goes down.
  for (const Case c : {Case{1, 0}, Case{7, 0}, Case{19, 1}, Case{33, 2}, Case{50, 5}, Case{71, 12}}) {
    SCOPED_TRACE("down " + std::to_string(c.framesIntoAim) + " frames into the aim, held " +
                 std::to_string(c.heldFrames));
    ShootingScene s;
    s.StartAiming();
    // Where each line was drawn, by frame: its place once the frame is done.
    std::vector<std::pair<int64_t, engine::Vector2>> drawn;
    // Records after each tick, choosing the line by the status that tick left. The frame in which
    // the horizontal line locks is therefore stored with the vertical line's position.
    const auto step = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        s.Tick();
        const AimLine* line = s.scope->GetStatus() == Scope::Status::VerticalAiming ? s.vertical : s.horizontal;
        drawn.emplace_back(engine::Time::frameCount(), line->CurrentPosition());
      }
    };
    const auto drawnIn = [&](int64_t frame) {
      for (const auto& [f, p] : drawn)
        if (f == frame) return p;
      // ADD_FAILURE marks the test as failed but does not return, and the lambda needs a value,
      // hence the zero vector below it.
      ADD_FAILURE() << "no drawn position for frame " << frame;
      return engine::Vector2{};
    };
    // Returns the frame that was on screen at finger down. With 0 held frames both events are
    // queued before the next tick and handled together. With 5, the lock comes in the sixth tick
    // after the press and must still give the position of the returned frame.
    const auto press = [&](int framesBefore) {
      step(framesBefore);
      const int64_t shown = engine::Time::frameCount();  // on screen while the finger goes down
      engine::PlatformEvent e;
      e.kind = engine::PlatformEvent::Kind::PointerDown;
      e.position = {540, 960};
      s.engine.PushEvent(e);
      step(c.heldFrames);
      e.kind = engine::PlatformEvent::Kind::PointerUp;
      s.engine.PushEvent(e);
      step(1);
      return shown;
    };

    const int64_t shownY = press(c.framesIntoAim);
    // Without this lock the second press would act on the wrong line, so the case stops here.
    ASSERT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming);
    EXPECT_EQ(s.scope->GetAim().y, drawnIn(shownY).y);
    // The aim value alone is not enough: the line itself has to move back to the place that was
    // locked.
    EXPECT_EQ(s.horizontal->CurrentPosition().y, drawnIn(shownY).y) << "the locked line stands where it was seen";
    const int64_t shownX = press(c.framesIntoAim);
    ASSERT_EQ(s.scope->GetStatus(), Scope::Status::Ready);
    EXPECT_EQ(s.scope->GetAim().x, drawnIn(shownX).x);
    EXPECT_EQ(s.vertical->CurrentPosition().x, drawnIn(shownX).x);
  }
}

TEST(ScopeTest, EachStageLineMovesAtTheAuthoredSpeedOverTheFactor) {
  ShootingScene s;
  // Building is enough, since the durations depend only on the line's origin values and the stage
  // passed in.
  s.Build();
  Stage stage;
  stage.swayHorizontal = {0, 7};    // twice the authored 3.5: twice as long
  stage.swayVertical = {1.75f, 0};  // half: half as long
  EXPECT_NEAR(s.scope->CalculateHorizontalDuration(stage), 2 * 0.612f, 1e-5f);
  EXPECT_NEAR(s.scope->CalculateVerticalDuration(stage), 0.5f * 0.612f, 1e-5f);
  stage.swayHorizontal = {0, 0};
  // An exact comparison is fine here, because a sway length of 0 makes the whole product exactly
  // 0.
  EXPECT_EQ(s.scope->CalculateHorizontalDuration(stage), 0.0f);
}

TEST(ScopeTest, AnAuthoredLineWithoutSwayNeverDividesByZeroAndStillLocks) {
  ShootingScene s;
  s.Build();
  Stage stage;
  // As if the line had been authored without sway.
  s.horizontal->sway = {0, 0};
  // Run again by hand so that the line takes the zero sway as its origin value; changing the field
  // alone would leave the earlier one in use.
  s.horizontal->onCreate();
  const float d = s.scope->CalculateHorizontalDuration(stage);
  // Dividing by the zero origin distance would give infinity, which the fallback in
  // CalculateDuration avoids.
  EXPECT_TRUE(std::isfinite(d));
  // Relies on a default Stage having some horizontal sway. The fallback returns the origin
  // duration times 0.612 only when the stage's sway length is above 0, and 0 otherwise.
  EXPECT_GT(d, 0.0f);
  EXPECT_TRUE(engine::Log::Contains("has no authored sway"));
}

TEST(ScopeTest, AStageWithoutSwayHoldsTheLinesAtTheirCentresAndTapsStillLock) {
  ShootingScene s;
  // Changed before StartAiming builds the scene, so the first bind already sees stages without
  // sway and gives both lines a duration of 0.
  for (auto& r : s.records) {
    r->swayHorizontal = {0, 0};
    r->swayVertical = {0, 0};
  }
  s.StartAiming();
  s.Tick(30);
  // Exact equality after 30 frames: the line must not drift from its centre at all.
  EXPECT_EQ(s.horizontal->CurrentPosition().y, s.records[0]->horizontalAim.y);
  s.Tap();
  s.Tick(30);
  EXPECT_EQ(s.vertical->CurrentPosition().x, s.records[0]->verticalAim.x);
  s.Tap();
  EXPECT_EQ(s.Status(), Game::Status::PlayShoot);
  EXPECT_EQ(s.scope->GetAim().x, s.records[0]->verticalAim.x);
  EXPECT_EQ(s.scope->GetAim().y, s.records[0]->horizontalAim.y);
}

TEST(ScopeTest, EveryStageChangeRebindsTheLinesToThatStage) {
  ShootingScene s;
  // Half of the authored 3.5, so the duration expected after the change is 1.75 / 3.5 * 0.612 =
  // 0.306 s.
  s.records[1]->swayHorizontal = {0, 1.75f};
  s.Build();
  s.Tick();
  EXPECT_EQ(s.horizontal->aim.y, s.records[0]->horizontalAim.y);
  // Stage ids start at 1 and records at 0, so stage 2 is records[1]. No tick follows before the
  // checks: the rebind has to happen within this call.
  s.saver->SetSavedCurrentStageID(2);
  EXPECT_EQ(s.horizontal->aim.y, s.records[1]->horizontalAim.y);
  EXPECT_EQ(s.horizontal->sway.y, 1.75f);
  EXPECT_NEAR(s.horizontal->duration, 0.5f * 0.612f, 1e-5f);
  EXPECT_EQ(s.vertical->aim.x, s.records[1]->verticalAim.x);
}

// Which taps lock a line and which are refused.
TEST(ScopeTest, RefusedTapsLockNothing) {
  struct Case {
    std::string what;
    GameMode::Mode mode;
    bool overUI;
    bool rateUsShowing;
    bool newGunShowing;
    bool emptyMagazine;
    bool locks;
    bool wrong;  // "wrong" and the reload button's shake
  };
  // The last two columns are the expected results. An empty magazine refuses a tap only in the
  // reload mode, and over the UI it refuses without the "wrong" sound.
  const std::vector<Case> cases = {
      {"a plain tap", GameMode::Mode::reload, false, false, false, false, true, false},
      {"on the UI", GameMode::Mode::reload, true, false, false, false, false, false},
      {"rate-us showing", GameMode::Mode::reload, false, true, false, false, false, false},
      {"new-gun showing", GameMode::Mode::nonereload, false, false, true, false, false, false},
      {"empty magazine, reload mode", GameMode::Mode::reload, false, false, false, true, false, true},
      {"empty magazine, on the UI", GameMode::Mode::reload, true, false, false, true, false, false},
      {"empty magazine, challenge", GameMode::Mode::bulletChallenge, false, false, false, true, true, false},
      {"empty magazine, no reload", GameMode::Mode::nonereload, false, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    ShootingSceneOptions options;
    options.mode = c.mode;
    options.withDialogs = true;
    // A fresh scene for each case, so the counts of sounds, haptics and dialog calls start from
    // zero.
    ShootingScene s(options);
    s.StartAiming();
    s.Tick(10);
    // The refusals are set up only now, because StartAiming itself needs a tap to start the stage.
    s.rateUs->showing = c.rateUsShowing;
    s.newGun->showing = c.newGunShowing;
    if (c.emptyMagazine) engine::Prefs::SetInt("BulletNum", 0);
    // Covers the whole 1080 x 1920 screen, so the tap is over the UI wherever it lands.
    if (c.overUI) s.raycaster.rect = {0, 0, 1080, 1920};
    s.Tap();
    EXPECT_EQ(s.scope->GetStatus() == Scope::Status::VerticalAiming, c.locks) << c.what;
    // A refused tap must leave the horizontal line moving, not just the status unchanged.
    EXPECT_EQ(s.horizontal->IsSwaying(), !c.locks) << c.what;
    EXPECT_EQ(s.Pulses(engine::HapticType::Warning), c.locks ? 1 : 0) << c.what;
    EXPECT_EQ(s.Plays("wrong"), c.wrong ? 1 : 0) << c.what;
    EXPECT_EQ(s.reloadButton->anims, c.wrong ? 1 : 0) << c.what;
    EXPECT_EQ(s.aimSkin->shows, c.locks ? 1 : 0) << "the aim skin shows with the vertical line: " << c.what;
  }
}

TEST(ScopeTest, ATapOnAUIButtonPressesTheButtonAndLocksNothing) {
  ShootingSceneOptions options;
  options.withButton = true;
  ShootingScene s(options);
  s.StartAiming();
  int clicks = 0;
  auto sub = s.button->AddListener([&] { ++clicks; });
  // The button covers 300 x 300 pixels from the bottom-left corner, so this point is its middle,
  // while the later tap at {540, 960} falls well outside it.
  s.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::HorizontalAiming);
  EXPECT_TRUE(s.horizontal->IsSwaying());
  s.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming);
}

TEST(ScopeTest, WithoutTheDialogsAndTheReloadButtonTapsGoOn) {
  ShootingSceneOptions options;
  options.mode = GameMode::Mode::reload;
  ShootingScene s(options);  // no "RateUs", "NewGun", "AimSkin" or "AdsReload"
  s.StartAiming();
  s.Tap();
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming);
  // Emptied only after the first lock, so the refusal is tested in the vertical phase too, this
  // time with no reload button to shake.
  engine::Prefs::SetInt("BulletNum", 0);
  s.Tap();
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming) << "an empty magazine refuses the tap";
  EXPECT_EQ(s.Plays("wrong"), 1);
}

TEST(ScopeTest, APauseBeforeTheFirstTapLeavesTheScopeDeafAndTheResumeAddsNothing) {
  ShootingScene s;
  s.Build();
  s.Tick();
  s.game->StartGame();
  s.Tick();
  s.game->Pause();
  s.game->Resume();
  // Had the resume subscribed, the scope would be following taps before the stage has started.
  EXPECT_FALSE(s.scope->IsFollowingTaps());
  s.Tap();  // starts the stage
  EXPECT_TRUE(s.scope->IsFollowingTaps());
  s.game->Pause();
  EXPECT_FALSE(s.scope->IsFollowingTaps());
  s.game->Resume();
  EXPECT_TRUE(s.scope->IsFollowingTaps());
}

TEST(ScopeTest, TwoStageStartsWithoutAStageEndStillDeliverEachTapOnce) {
  ShootingScene s;
  s.StartAiming();
  // StartAiming has already brought one stage start, so these are the second and third. If all
  // three subscriptions stayed alive, one tap would lock both lines and pulse twice, with the
  // third call ending in Ready.
  s.scope->OnStageStart();
  s.scope->OnStageStart();
  s.Tap();
  EXPECT_EQ(s.Pulses(engine::HapticType::Warning), 1);
  EXPECT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming) << "one lock, not two";
}

// Pause, pick stage 2 in the stage page and resume: the new stage's aim runs
// at once, whichever of the scope and the stage controller follows the game
// first.
TEST(ScopeTest, AResumeIntoAnotherStageRebindsAndReloadsWhateverTheSubscriptionOrder) {
  for (bool controllerAfterScope : {false, true}) {
    ShootingSceneOptions options;
    options.controllerAfterScope = controllerAfterScope;
    ShootingScene s(options);
    s.StartAiming();
    // Leaves the scope in the vertical phase, so the resume has to undo a lock as well as change
    // the stage.
    s.Tap();  // horizontal locked, vertical swaying
    s.game->Pause();
    s.selection->selected = 2;
    s.game->Resume();
    // The restart is deferred by an Invoke with no delay, so the checks wait for a frame to run
    // it.
    s.Tick();
    const std::string order = controllerAfterScope ? "controller after scope" : "controller first";
    EXPECT_EQ(s.saver->SavedCurrentStageID(), 2) << order;
    EXPECT_EQ(s.scope->GetStatus(), Scope::Status::HorizontalAiming) << order;
    EXPECT_TRUE(s.horizontal->IsSwaying()) << order;
    EXPECT_EQ(s.horizontal->aim.y, s.records[1]->horizontalAim.y) << order;
    EXPECT_FALSE(s.vertical->sceneObject()->activeSelf()) << order;
    s.Tick(10);
    EXPECT_TRUE(s.horizontal->IsSwaying()) << "nothing stops it afterwards: " << order;
    // Stage 1 is centred on y = 2 and stage 2 on y = 3, so the line must not be standing on the
    // old centre.
    EXPECT_NE(s.horizontal->CurrentPosition().y, s.records[0]->horizontalAim.y) << order;
    s.Tap();
    EXPECT_EQ(s.scope->GetStatus(), Scope::Status::VerticalAiming) << order;
  }
}

// A stored current stage no stage list holds is repaired where it is read, so
// the scope binds stage 1's lines even when it starts before the controller.
TEST(ScopeTest, AStoredStageOutsideTheListBindsStageOneWhateverTheSceneOrder) {
  // One value on each side of the valid ids, which run from 1 to 3 with the default stage count.
  for (int stored : {0, 99}) {
    for (bool controllerAfterScope : {false, true}) {
      const std::string order = controllerAfterScope ? "controller after scope" : "controller first";
      SCOPED_TRACE(order + ", stored " + std::to_string(stored));
      ShootingSceneOptions options;
      options.controllerAfterScope = controllerAfterScope;
      ShootingScene s(options);
      s.records[0]->swayHorizontal = {0, 2.4f};  // unlike the authored 3.5
      engine::Prefs::SetInt("currentStage", stored);
      s.StartAiming();
      // The repaired id is written back to the preferences, not only used for this run.
      EXPECT_EQ(engine::Prefs::GetInt("currentStage"), 1);
      EXPECT_EQ(s.horizontal->aim.y, s.records[0]->horizontalAim.y);
      EXPECT_EQ(s.vertical->aim.x, s.records[0]->verticalAim.x);
      EXPECT_EQ(s.horizontal->sway.y, s.records[0]->swayHorizontal.y);
      int repairs = 0;
      for (const std::string& line : engine::Log::Lines())
        if (line.find("stored currentStage " + std::to_string(stored)) != std::string::npos) ++repairs;
      // Exactly one message, however many behaviours read the stored stage while the scene starts.
      EXPECT_EQ(repairs, 1);
    }
  }
}

// Paused during the shot (before or during the recoil), a stage picked and
// resumed: the recoil of the abandoned shot must not hide the new aim.
TEST(ScopeTest, AShotAnimationPendingFromBeforeThePauseNeverHidesTheReloadedLines) {
  for (float pauseAfter : {0.3f, 0.7f}) {
    ShootingScene s;
    s.StartAiming();
    s.LockBoth();
    s.TickSeconds(pauseAfter);
    s.game->Pause();
    s.selection->selected = 2;
    s.game->Resume();
    s.Tick();
    ASSERT_TRUE(s.horizontal->IsSwaying()) << "pause after " << pauseAfter;
    // Long enough for the abandoned shot to have run its course: without a pause the lines are
    // gone 1.2 s after the locks, and even the shorter case reaches 0.3 + 1.5 = 1.8 s.
    s.TickSeconds(1.5f);
    EXPECT_TRUE(s.horizontal->sceneObject()->activeSelf()) << "pause after " << pauseAfter;
    EXPECT_TRUE(s.horizontal->IsSwaying()) << "pause after " << pauseAfter;
    // A fade left over from the old shot would show here as a lower alpha, even with the object
    // still active.
    EXPECT_NEAR(s.horizontal->spriteRenderer()->color().a, 1.0f, 1e-4f) << "pause after " << pauseAfter;
  }
}

TEST(ScopeTest, AfterTheRecoilTheLinesFadeOutAndAreDeactivated) {
  ShootingSceneOptions options;
  options.withDialogs = true;
  options.aimAtTarget = true;  // a hit: no next try re-arms the scope
  ShootingScene s(options);
  s.StartAiming();
  s.LockBoth();
  EXPECT_EQ(s.aimSkin->shows, 1);
  // Falls inside the 0.2 s fade: the skin has been hidden and the alpha has begun to drop, but the
  // lines are still active.
  s.TickSeconds(0.95f);
  EXPECT_EQ(s.aimSkin->hides, 1) << "hidden with the lines";
  EXPECT_LT(s.vertical->spriteRenderer()->color().a, 1.0f);
  EXPECT_TRUE(s.vertical->sceneObject()->activeSelf());
  // Longer than the whole fade, so its completion has run and deactivated both lines.
  s.TickSeconds(0.25f);
  EXPECT_FALSE(s.horizontal->sceneObject()->activeSelf());
  EXPECT_FALSE(s.vertical->sceneObject()->activeSelf());
}

TEST(ScopeTest, TheSniperRearmsHalfASecondIntoEveryTry) {
  ShootingScene s;
  s.Build();
  s.StartGameAndTap();
  // StageStart, PlayStart (one frame later), then 0.5 s.
  const double playStartWithin = 2 * ShootingScene::kFrame;
  const double start = engine::Time::time();
  // Without the re-arm the time measured below would mean nothing, hence ASSERT.
  ASSERT_TRUE(s.WaitUntil([&] { return s.scope->GetStatus() == Scope::Status::HorizontalAiming; }));
  // The tolerance is three frames: two for reaching PlayStart and one because the wait notices the
  // change only between frames.
  EXPECT_NEAR(engine::Time::time() - start, 0.5, playStartWithin + ShootingScene::kFrame);
}

}  // namespace
}  // namespace quorl
