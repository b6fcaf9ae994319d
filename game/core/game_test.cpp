// The status machine through the real frame loop.
#include "game/core/game.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/core/core_test_scene.h"
#include "game/core/game_initer.h"
#include "game/core/game_starter.h"

namespace quorl {
namespace {

using testing::CoreScene;
using testing::CoreSceneOptions;
using testing::HookRecorder;
using Status = Game::Status;

// Scene up, game started, first tap, and the chain run to PlayAiming.
void StartToAiming(CoreScene& s) {
  s.Build();
  s.Tick();
  s.StartFirstStage();
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(s.game->GameStatus().Value(), Status::PlayAiming);
}

// The calls a recorder got since `mark`, with frames counted from `origin`.
std::vector<HookRecorder::Call> Since(const HookRecorder& r, size_t mark, int64_t origin) {
  std::vector<HookRecorder::Call> out;
  // A call on frame 12 with origin 10 comes out as frame 2, so expectations do not depend on how
  // many frames the setup took.
  for (size_t i = mark; i < r.calls.size(); ++i) out.push_back({r.calls[i].hook, r.calls[i].frame - origin});
  return out;
}

TEST(GameTest, StartTapAndTheAutomaticChainTakeOneFramePerStep) {
  CoreScene s;
  s.Build();
  s.Tick();
  EXPECT_EQ(s.game->GameStatus().Value(), Status::Start);
  EXPECT_TRUE(s.recorders[0]->calls.empty()) << "Start calls no hook";
  s.game->StartGame();
  // No tick separates StartGame, this line and the tap, so all three share one frame and both
  // first hooks are expected at 0.
  const int64_t origin = engine::Time::frameCount();
  s.game->OnTapToStart();
  // Two ticks carry the chain from StageStart to PlayStart and on to PlayAiming. The third shows
  // that nothing follows by itself.
  s.Tick(3);
  const std::vector<HookRecorder::Call> expected = {
      {"OnGameStart", 0}, {"OnStageStart", 0}, {"OnPlayStart", 1}, {"OnPlayAiming", 2}};
  EXPECT_EQ(Since(*s.recorders[0], 0, origin), expected);
}

TEST(GameTest, HitAndMissChainsByMode) {
  struct Case {
    const char* name;
    GameMode::Mode mode;
    bool hit;
    std::vector<HookRecorder::Call> expected;  // frames from the report of the shot
  };
  // A hit ends the stage in both modes tried. A miss leads to another try, except in the challenge
  // with no bullet left, where it goes to PlayEnd and StageEnd.
  const std::vector<Case> cases = {
      {"hit, reload", GameMode::Mode::reload, true, {{"OnPlayHit", 0}, {"OnPlayEnd", 1}, {"OnStageEnd", 2}}},
      {"miss, reload", GameMode::Mode::reload, false, {{"OnPlayMiss", 0}, {"OnPlayStart", 1}, {"OnPlayAiming", 2}}},
      {"miss, no reload",
       GameMode::Mode::nonereload,
       false,
       {{"OnPlayMiss", 0}, {"OnPlayStart", 1}, {"OnPlayAiming", 2}}},
      {"hit, challenge",
       GameMode::Mode::bulletChallenge,
       true,
       {{"OnPlayHit", 0}, {"OnPlayEnd", 1}, {"OnStageEnd", 2}}},
      {"miss, challenge without a bullet",
       GameMode::Mode::bulletChallenge,
       false,
       {{"OnPlayMiss", 0}, {"OnPlayEnd", 1}, {"OnStageEnd", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreSceneOptions options;
    options.mode = c.mode;
    // Two recorders, so the test also shows that followers do not take each other's calls.
    options.recorders = 2;
    CoreScene s(options);
    StartToAiming(s);
    s.game->OnAimingEnd();
    s.TickSeconds(0.6f);  // the shot is played (the challenge bullet withdrawn), the bullet arrives
    EXPECT_EQ(s.game->GameStatus().Value(), Status::PlayShoot);
    // Marked after OnPlayShoot has been recorded, so only the chain started by the report below is
    // compared.
    const size_t mark0 = s.recorders[0]->calls.size(), mark1 = s.recorders[1]->calls.size();
    const int64_t origin = engine::Time::frameCount();
    if (c.hit) {
      s.game->OnHitTarget();
    } else {
      s.game->OnMissTarget();
    }
    // The chains need two ticks. The other two would expose an extra step.
    s.Tick(4);
    EXPECT_EQ(Since(*s.recorders[0], mark0, origin), c.expected);
    EXPECT_EQ(Since(*s.recorders[1], mark1, origin), c.expected) << "each hook once per behaviour";
  }
}

TEST(GameTest, SettingTheStatusItHoldsNotifiesNobody) {
  CoreSceneOptions options;
  options.recorders = 2;
  CoreScene s(options);
  StartToAiming(s);
  const size_t mark = s.recorders[0]->calls.size();
  // The whole sequence runs without a tick, so Game's delayed handler never steps in. Otherwise
  // StageStart would lead on to PlayStart and add hooks to the list.
  s.game->OnTapToStart();  // PlayAiming -> StageStart
  s.game->OnTapToStart();  // unchanged
  s.game->OnAimingEnd();   // -> PlayShoot
  s.game->OnAimingEnd();   // unchanged
  s.game->OnHitTarget();   // -> PlayHit
  s.game->OnHitTarget();   // unchanged
  const std::vector<std::string> expected = {"OnStageStart", "OnPlayShoot", "OnPlayHit"};
  // Six reports give three hooks, because every second one repeats the status already held.
  EXPECT_EQ(s.recorders[0]->Hooks(mark), expected);
  EXPECT_EQ(s.recorders[1]->Hooks(mark), expected);
}

TEST(GameTest, ABehaviourEnabledLateGetsTheCurrentStatusAtOnce) {
  CoreScene s;
  s.Build();
  s.Tick();
  // Adding the component to a live scene enables it at once, so its subscription has already
  // replayed Start by the next line.
  auto* early = s.scene->CreateObject("Early")->AddComponent<HookRecorder>();
  EXPECT_TRUE(early->calls.empty()) << "nothing while the status is Start";

  s.StartFirstStage();
  const int64_t now = engine::Time::frameCount();
  auto* late = s.scene->CreateObject("Late")->AddComponent<HookRecorder>();
  // Exactly one call, on the frame of enabling and without a tick. The earlier statuses are not
  // replayed, only the current one.
  const std::vector<HookRecorder::Call> expected = {{"OnPlayAiming", now}};
  EXPECT_EQ(late->calls, expected);
}

TEST(GameTest, PauseHoldsTheTimeScaleAtZeroUntilResume) {
  CoreScene s;
  StartToAiming(s);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The pause status has no frame delay, so the time scale is checked right after the call,
  // without a tick.
  s.game->Pause();
  EXPECT_EQ(s.game->GamePauseStatus().Value(), Game::PauseStatus::GamePause);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const float before = engine::Time::time();
  // Frames go on while game time stands still.
  s.Tick(30);
  EXPECT_EQ(engine::Time::time(), before) << "no game time passes while paused";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  s.game->Resume();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(s.game->GamePauseStatus().Value(), Game::PauseStatus::GameResume);
  // Another holder (an ad) keeps its own hold through a pause and resume.
  int ad = 0;
  // Holds are told apart by address. Resume releases Game's hold, but the scale stays 0 until the
  // hold under &ad is released too.
  engine::Time::HoldPause(&ad);
  s.game->Pause();
  s.game->Resume();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::Time::ReleasePause(&ad);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(GameTest, ResumeWithoutAStageChange) {
  CoreScene s;
  StartToAiming(s);
  const size_t mark = s.recorders[0]->calls.size();
  // Nothing changes the stage between these two calls, so the paused and selected ids are equal:
  // the hook gets false and the status is left alone.
  s.game->Pause();
  s.game->Resume();
  s.Tick();
  const std::vector<std::string> expected = {"OnGamePause", "OnGameResume false"};
  EXPECT_EQ(s.recorders[0]->Hooks(mark), expected);
  EXPECT_EQ(s.game->GameStatus().Value(), Status::PlayAiming);
  // Enabled later, until the next pause: OnGameResume(false) at enabling.
  auto* late = s.scene->CreateObject("Late")->AddComponent<HookRecorder>();
  // The status hook comes first because GameBehaviour subscribes to the status before the pause
  // status. The pause value stays GameResume after a resume, which is why the second hook appears
  // at all.
  const std::vector<std::string> lateExpected = {"OnPlayAiming", "OnGameResume false"};
  EXPECT_EQ(late->Hooks(), lateExpected);
}

TEST(GameTest, ResumeIntoAnotherStage) {
  struct Case {
    const char* name;
    bool atAiming;  // the status is already PlayAiming at the pause
    std::vector<std::string> expected;
  };
  // Resume sets PlayAiming in both cases. After StageEnd that is a new status and brings a hook;
  // while aiming the value is already held, so no OnPlayAiming follows.
  const std::vector<Case> cases = {
      {"after the stage ended", false, {"OnGamePause", "OnStageChange 3", "OnGameResume true", "OnPlayAiming"}},
      {"while aiming", true, {"OnGamePause", "OnStageChange 3", "OnGameResume true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreSceneOptions options;
    options.withSelection = true;
    options.recorders = 2;
    CoreScene s(options);
    s.Build();
    s.Tick();
    // The stage controller is bound before the recorders subscribe, so it
    // prepares the stage before they hear of the resume.
    s.StartFirstStage();
    if (!c.atAiming) {
      s.game->OnAimingEnd();
      s.game->OnHitTarget();
      // PlayHit reaches PlayEnd after one tick and StageEnd after two; the third is spare.
      s.Tick(3);
      ASSERT_EQ(s.game->GameStatus().Value(), Status::StageEnd);
    }
    const size_t mark = s.recorders[1]->calls.size();
    s.game->Pause();
    // Chosen after Pause has recorded the stage being played, so the ids differ on resume.
    s.selection->selected = 3;
    // Left mid-transition elsewhere: the resume must still show it whole, in view.
    s.stage->StageElement(3)->transform().SetLocalPosition({19, 14, 0});
    s.stage->StageElement(3)->transform().SetLocalScale({0.25f, 0.25f, 0.25f});
    s.game->Resume();
    // Checked without a tick: the stage change, the resume hook and the new status all happen
    // inside Resume. The order shows that the new stage is saved before this recorder hears of the
    // resume.
    EXPECT_EQ(s.recorders[1]->Hooks(mark), c.expected);
    EXPECT_EQ(s.game->GameStatus().Value(), Status::PlayAiming);
    // The stage controller cleaned the scene and prepared the chosen stage at the origin.
    EXPECT_EQ(s.saver->SavedCurrentStageID(), 3);
    // Exactly one of the five stage elements may be active, so the stage played before must have
    // been switched off.
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(s.stage->StageElement(id)->activeSelf(), id == 3) << id;
    EXPECT_EQ(s.stage->StageElement(3)->transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(s.stage->StageElement(3)->transform().localScale(), engine::Vector3(1, 1, 1));
  }
}

TEST(GameIniterTest, WritesTheDefaultRifleOnceOnly) {
  struct Case {
    bool didInit;
    bool expectWritten;
  };
  // The first case is a new install, the second a launch after the defaults were given.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    // Each case has its own engine and prefs, and the flag is set before the component is added
    // because GameIniter reads it in onCreate.
    engine::Engine e;
    engine::InstallPrefs(e);
    if (c.didInit) engine::Prefs::SetBool("didInit", true);
    engine::Scene* scene = e.CreateScene("t");
    scene->BeginBuild();
    scene->CreateObject("Init")->AddComponent<GameIniter>();
    scene->EndBuild();
    EXPECT_TRUE(engine::Prefs::GetBool("didInit"));
    // HasKey tells a written value from a default returned by a getter, so the second case proves
    // that nothing was written.
    EXPECT_EQ(engine::Prefs::HasKey("currentRifle"), c.expectWritten);
    EXPECT_EQ(engine::Prefs::HasKey("ownRifle1"), c.expectWritten);
    if (c.expectWritten) {
      EXPECT_EQ(engine::Prefs::GetInt("currentRifle"), 1);
      EXPECT_TRUE(engine::Prefs::GetBool("ownRifle1"));
    }
  }
}

}  // namespace
}  // namespace quorl

namespace quorl {
namespace {

TEST(GameStarterTest, StartsAtOnceAndFadesTheCoverOnUnscaledTime) {
  testing::CoreScene s;
  s.Build();
  engine::SceneObject* cover = s.scene->CreateObject("StartCover");
  cover->AddComponent<engine::RectTransform>();
  auto* image = cover->AddComponent<engine::Image>();
  // Starts hidden, so the active check below proves that the starter showed it.
  cover->SetActive(false);
  auto* starter = s.scene->CreateObject("GameStarter")->AddComponent<GameStarter>();
  starter->startTransitionImage = cover;
  s.Tick();
  EXPECT_EQ(s.game->GameStatus().Value(), Game::Status::GameStart) << "without waiting for the fade";
  EXPECT_TRUE(cover->activeSelf());
  // With the time scale at 0, a fade on game time would stay at its first value and fail the
  // checks below.
  s.game->Pause();  // the fade runs on real time
  // Half of the 0.7 second fade, so the alpha must lie strictly between its ends.
  s.TickSeconds(0.35f);
  EXPECT_GT(image->color().a, 0.0f);
  EXPECT_LT(image->color().a, 1.0f);
  // The total is now 0.75 seconds, past the 0.7 of the fade, so its completion callback has hidden
  // the cover, even though the game is still paused.
  s.TickSeconds(0.4f);
  EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
}  // namespace quorl
