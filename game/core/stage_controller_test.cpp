// The stage controller, the camera pan and the transition board through the
// real frame loop.
#include "game/core/stage_controller.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/core/core_test_scene.h"

namespace quorl {
namespace {

using testing::CoreScene;
using testing::CoreSceneOptions;
using Status = Game::Status;

void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// From PlayAiming: the shot is played, its outcome reported, and the chain
// after it run.
void ReportShot(CoreScene& s, bool hit) {
  s.game->OnAimingEnd();
  // The shot gets 0.6 s of frames to play before its outcome is reported.
  s.TickSeconds(0.6f);
  if (hit) {
    s.game->OnHitTarget();
  } else {
    s.game->OnMissTarget();
  }
  s.Tick(3);
}

// Plays the current stage to a hit and its end.
void PlayToHit(CoreScene& s, bool firstStage) {
  if (firstStage) {
    s.StartFirstStage();
  } else {
    s.Tick(2);
  }
  // A failed ASSERT leaves only this helper; the calling test still goes on with its next line.
  ASSERT_EQ(s.game->GameStatus().Value(), Status::PlayAiming);
  ReportShot(s, true);
  ASSERT_EQ(s.game->GameStatus().Value(), Status::StageEnd);
}

TEST(StageControllerTest, SceneStartPreparesTheSavedStage) {
  CoreScene s;
  // Stored ahead of the first tick, in which the controller's start step reads it.
  engine::Prefs::SetInt("currentStage", 3);
  s.Build();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.records[static_cast<size_t>(i)]->id, i + 1) << "ids follow the list";
  // Moved off the origin so that the check after the tick can tell that a scene start keeps the
  // group's place.
  s.stage->StageElement(3)->transform().SetLocalPosition({2, 1, 0});  // its authored place
  std::vector<StageTarget*> announced;
  // Subscribed between Build and the first tick, because the target is announced during that tick
  // and would otherwise be missed.
  auto sub = s.stage->targetChangeAsObservable().Subscribe([&](StageTarget* t) { announced.push_back(t); });
  s.Tick();
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(s.stage->StageElement(id)->activeSelf(), id == 3) << id;
  ExpectNear(s.stage->StageElement(3)->transform().localPosition(), {2, 1, 0});
  EXPECT_EQ(s.stage->Target(), s.targets[2]);
  EXPECT_EQ(announced, std::vector<StageTarget*>{s.targets[2]});
  EXPECT_EQ(s.stage->CurrentStageIndex(), 2);
}

TEST(StageControllerTest, AStoredStageOutsideTheListStartsAtStageOne) {
  // With five stages, 0 and 6 lie just outside the valid range on either side and 250 lies far
  // beyond it.
  for (int stored : {0, 6, 250}) {
    SCOPED_TRACE(stored);
    CoreScene s;
    engine::Prefs::SetInt("currentStage", stored);
    s.Build();
    s.Tick();
    // The corrected number is written back to the preferences, not just used for this run.
    EXPECT_EQ(engine::Prefs::GetInt("currentStage"), 1);
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(s.stage->StageElement(id)->activeSelf(), id == 1) << id;
    EXPECT_EQ(s.stage->Target(), s.targets[0]);
  }
}

TEST(StageControllerTest, NextAtTheLastStageDoesNothing) {
  CoreScene s;
  engine::Prefs::SetInt("currentStage", 5);
  s.Build();
  s.Tick();
  int requests = 0;
  auto sub = s.stage->userRequestStartNewStageAsObservable().Subscribe([&] { ++requests; });
  s.stage->PrepareNext();
  s.stage->PreparePrevious();  // and the first step back works
  // One request covers both calls: PrepareNext at stage 5 emits nothing and PreparePrevious emits
  // once.
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(s.saver->SavedCurrentStageID(), 4);
  // The preference is changed behind the controller's back; the saver must pick it up for the step
  // back to compute 0 and be refused.
  engine::Prefs::SetInt("currentStage", 1);
  s.stage->PreparePrevious();
  EXPECT_EQ(requests, 1) << "nothing before stage 1";
  // Group 4 was activated by the earlier step back, so turning it off is a real change.
  s.stage->CleanStage(4);
  EXPECT_FALSE(s.stage->StageElement(4)->activeSelf());
  s.stage->CleanStage(9);  // no such group: nothing
}

TEST(StageControllerTest, NextPansTheCameraAndSettles) {
  CoreSceneOptions options;
  options.withCamera = true;
  CoreScene s(options);
  s.Build();
  s.Tick();
  PlayToHit(s, true);
  int requests = 0;
  auto sub = s.stage->userRequestStartNewStageAsObservable().Subscribe([&] { ++requests; });
  s.stage->PrepareNext();
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(s.game->GameStatus().Value(), Status::StageStart) << "the request starts a new stage";
  EXPECT_EQ(s.saver->SavedCurrentStageID(), 2);
  ExpectNear(s.stage->StageElement(2)->transform().localPosition(), {13, 0, 0});
  EXPECT_TRUE(s.stage->StageElement(1)->activeSelf()) << "the finished stage stays for the pan";
  EXPECT_TRUE(s.stage->StageElement(2)->activeSelf());
  EXPECT_FALSE(s.transition->TransitionGroup()->activeSelf());
  s.Tick();  // PlayStart: the pan starts
  // After 0.35 s the camera is checked in mid-pan; 0.4 s more takes it past the end, where
  // CompletePrepare has run.
  s.TickSeconds(0.35f);
  EXPECT_GT(s.camera->transform().position().x, 1.0f);
  s.TickSeconds(0.4f);
  ExpectNear(s.camera->transform().position(), {0, 0, -10});
  EXPECT_FALSE(s.stage->StageElement(1)->activeSelf());
  // The group has moved from (13, 0, 0) to the origin and the camera is back at its start, so the
  // following stage can use the same offset again.
  ExpectNear(s.stage->StageElement(2)->transform().localPosition(), {0, 0, 0});
}

TEST(StageControllerTest, PrepareThisCleansAndPlacesAtTheOrigin) {
  CoreScene s;
  s.Build();
  s.Tick();
  PlayToHit(s, true);
  s.stage->PrepareNext();  // stage 2 waits at (13, 0, 0)
  // Any scale other than 1 would do; it shows that PrepareThis restores the scale as well as the
  // position.
  s.stage->StageElement(2)->transform().SetLocalScale({0.25f, 0.25f, 0.25f});
  int requests = 0;
  auto sub = s.stage->userRequestStartNewStageAsObservable().Subscribe([&] { ++requests; });
  // PrepareNext has already saved stage 2, so this prepares stage 2 again and turns off stage 1,
  // which was waiting for the pan.
  s.stage->PrepareThis();
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(s.stage->StageElement(1)->activeSelf());
  EXPECT_TRUE(s.stage->StageElement(2)->activeSelf());
  ExpectNear(s.stage->StageElement(2)->transform().localPosition(), {0, 0, 0});
  ExpectNear(s.stage->StageElement(2)->transform().localScale(), {1, 1, 1});
  // PrepareNext had set the flag, and no pan ran to clear it.
  EXPECT_FALSE(s.stage->IsArrivalByNext());
}

TEST(StageControllerTest, ResultCompletionClearsUnlessAChallengeFailed) {
  struct Case {
    const char* name;
    GameMode::Mode mode;
    bool hit;
    bool cleared;
  };
  // Only the bullet challenge looks at the shot: the other two modes clear the stage even on a
  // miss.
  const Case cases[] = {
      {"reload, miss", GameMode::Mode::reload, false, true},
      {"challenge, hit", GameMode::Mode::bulletChallenge, true, true},
      {"challenge, miss", GameMode::Mode::bulletChallenge, false, false},
      {"no reload, miss", GameMode::Mode::nonereload, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreSceneOptions options;
    options.mode = c.mode;
    CoreScene s(options);
    s.Build();
    s.Tick();
    s.StartFirstStage();
    ReportShot(s, c.hit);
    // The handler is called directly, so the case does not depend on the result view's own timing.
    s.stage->OnResultUIShowComplete();
    EXPECT_EQ(s.saver->IsClearStage(1), c.cleared);
    // Clearing stage 1 moves the challenge on to stage 2; a failed challenge leaves it at 1.
    EXPECT_EQ(s.saver->SavedChallengeStageID(), c.cleared ? 2 : 1);
  }
}

// A snapshot of what the player sees, per frame of the board transition.
struct Frame {
  // Seconds after the tick that entered PlayStart; the first recorded frame is 0.01.
  double t;
  std::string board;
  engine::Vector3 camera;
  float stageScale;
  bool oldActive;
  bool boardActive;
  // Running total of stage_transition plays, not the plays in this frame.
  size_t sounds;
};

TEST(StageControllerTest, BoardTransitionTimeline) {
  CoreSceneOptions options;
  options.withCamera = true;
  options.withSound = true;
  // Stage 5 is the only board stage, so starting at 4 with a hit sends PrepareNext down its board
  // branch.
  options.showOn = {5};
  CoreScene s(options);
  engine::Prefs::SetInt("currentStage", 4);
  s.Build();
  s.Tick();
  PlayToHit(s, true);
  s.stage->PrepareNext();
  ExpectNear(s.stage->StageElement(5)->transform().localPosition(), {19, 14, 0});
  ExpectNear(s.transition->transform().localPosition(), {13, 0, 0});
  EXPECT_TRUE(s.transition->TransitionGroup()->activeSelf());

  const float dt = 0.01f;
  // This tick is not recorded; the timeline counts from its end.
  s.engine.Tick(dt);  // PlayStart: the camera mover builds the transition
  ASSERT_EQ(s.game->GameStatus().Value(), Status::PlayStart);
  EXPECT_EQ(s.boardText->text(), "4") << "the board shows the old number first";
  std::vector<Frame> frames;
  // 190 frames of 0.01 s reach 1.90 s, past the last time checked below.
  for (int k = 1; k <= 190; ++k) {
    s.engine.Tick(dt);
    frames.push_back({k * 0.01, s.boardText->text(), s.camera->transform().position(),
                      s.stage->StageElement(5)->transform().localScale().x, s.stage->StageElement(4)->activeSelf(),
                      s.transition->TransitionGroup()->activeSelf(),
                      s.audio->recorder()->PlaysOf("stage_transition").size()});
  }
  // Frame k sits at index k - 1, so 0.52 gives 52.5, cut to 52, and reads index 51. The added 0.5
  // keeps a product just under a whole number from picking the frame before.
  auto at = [&](double t) -> const Frame& { return frames[static_cast<size_t>(t * 100 + 0.5) - 1]; };

  // The samples at 0.50 and 0.52 lie on either side of the change at 0.51 s, so a rounding
  // difference at that exact frame cannot fail the test.
  EXPECT_EQ(at(0.50).board, "4");
  EXPECT_EQ(at(0.50).sounds, 0u);
  EXPECT_EQ(at(0.52).board, "5") << "at 0.51 s the board shows the new number";
  EXPECT_EQ(at(0.52).sounds, 1u);
  EXPECT_LT(at(0.30).camera.x, 13.0f);
  // These three times span the hold at the board, from after the camera arrives to just before the
  // stage starts to grow at 1.14 s.
  for (double t : {0.65, 0.9, 1.13}) {
    SCOPED_TRACE(t);
    ExpectNear(at(t).camera, {13, 0, -10}, 1e-2f);  // at the board
    EXPECT_FLOAT_EQ(at(t).stageScale, 0.25f);
  }
  EXPECT_GT(at(1.20).stageScale, 0.25f) << "the stage grows from 1.14 s";
  EXPECT_GT(at(1.20).camera.y, 0.5f) << "and the camera heads for it";
  // As with the number, 1.76 and 1.80 lie on either side of the switch at 1.78 s.
  EXPECT_TRUE(at(1.76).oldActive);
  EXPECT_TRUE(at(1.76).boardActive);
  const Frame& end = at(1.80);
  EXPECT_FALSE(end.oldActive) << "the old group is off at 1.78 s";
  EXPECT_FALSE(end.boardActive);
  ExpectNear(end.camera, {0, 0, -10});
  EXPECT_FLOAT_EQ(end.stageScale, 1.0f);
  ExpectNear(s.stage->StageElement(5)->transform().localPosition(), {0, 0, 0});
  // The total is still 1, so the sound did not play again during the second half.
  EXPECT_EQ(end.sounds, 1u);
}

TEST(StageControllerTest, ABoardStageReachedByRetryOnlyRecentres) {
  CoreSceneOptions options;
  options.withCamera = true;
  options.withSound = true;
  options.showOn = {5};
  CoreScene s(options);
  engine::Prefs::SetInt("currentStage", 5);
  s.Build();
  s.Tick();
  PlayToHit(s, true);
  // A hit on a board stage meets the other conditions for the board, which leaves the way of
  // arrival as the difference.
  ASSERT_TRUE(s.challengeBullet->IsSuccess());
  // PrepareThis clears arrivalByNext, so the following PlayStart must not play the board or its
  // sound.
  s.stage->PrepareThis();  // coming soon / retry on a board stage
  s.Tick();
  s.TickSeconds(1.0f);
  EXPECT_EQ(s.audio->recorder()->PlaysOf("stage_transition").size(), 0u);
  EXPECT_FALSE(s.transition->TransitionGroup()->activeSelf());
  ExpectNear(s.camera->transform().position(), {0, 0, -10});
  EXPECT_TRUE(s.stage->StageElement(5)->activeSelf());
  EXPECT_FLOAT_EQ(s.stage->StageElement(5)->transform().localScale().x, 1.0f);
}

TEST(StageControllerTest, AfterAFailedChallengePlayStartOnlyRecentres) {
  CoreSceneOptions options;
  options.withCamera = true;
  // A miss counts as a failure only in this mode, as the result completion cases show.
  options.mode = GameMode::Mode::bulletChallenge;
  CoreScene s(options);
  s.Build();
  s.Tick();
  s.StartFirstStage();
  ReportShot(s, false);
  ASSERT_FALSE(s.challengeBullet->IsSuccess());
  // Moved away from the centre first; otherwise the final position check would pass even if
  // nothing moved the camera.
  s.camera->transform().SetPosition({3, 2, -10});  // where the result view left it
  s.stage->PrepareThis();
  s.Tick();
  s.TickSeconds(0.8f);
  ExpectNear(s.camera->transform().position(), {0, 0, -10});
  // The retry stays on stage 1, whose group PrepareThis turned off and on again.
  EXPECT_TRUE(s.stage->StageElement(1)->activeSelf());
}

}  // namespace
}  // namespace quorl
