/*
 * Drives whole stages through the shared target scene and checks which panels are active and what
 * the labels say. Most tests build a few default stages, start aiming, shoot and wait for a status
 * or for the result. Changes to the stage records are made before StartAiming, so the first stage
 * already runs with them. The label tests sit here too, because they need the same stage changes.
 */
#include "game/results/ui_flow.h"

#include <gtest/gtest.h>

#include "game/targets/target_test_scene.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

// Makes `count` stages with default settings. Stage ids start at 1 while the records are indexed
// from 0, so records[0] belongs to stage 1.
TargetSceneOptions Stages(int count) {
  TargetSceneOptions options;
  options.stages.assign(static_cast<size_t>(count), StageSetup{});
  return options;
}

TEST(UIFlowTest, AtStartTheLobbyAndInGameInterfaceShowAndThePanelsDoNot) {
  TargetScene s(Stages(2));
  s.Build();
  s.Tick();
  EXPECT_TRUE(s.lobby->activeSelf());
  EXPECT_TRUE(s.inGame->activeSelf());
  EXPECT_FALSE(s.resultPanel->activeSelf());
  EXPECT_FALSE(s.retryPanel->activeSelf());
  EXPECT_FALSE(s.pausePanel->activeSelf());
}

TEST(UIFlowTest, TheResultPanelShowsTheStagesDelayAfterPlayEnd) {
  TargetScene s(Stages(2));
  s.records[0]->resultUIShowDelay = 2;
  s.StartAiming();
  int shown = 0;
  // `sub` is kept in a variable so the subscription lasts for the whole test.
  auto sub = s.uiFlow->resultUIShowAsObservable().Subscribe([&] { ++shown; });
  ASSERT_TRUE(s.Shoot());
  // The delay counts from the end of play, so the clock below must not start at the shot.
  ASSERT_TRUE(s.WaitUntil([&] { return s.Status() == Game::Status::PlayEnd; }));
  // The two waits bracket the 2 s delay: nothing at 1.95 s, the panel at 2.05 s.
  s.TickSeconds(1.95f);
  EXPECT_FALSE(s.resultPanel->activeSelf());
  EXPECT_TRUE(s.inGame->activeSelf());
  s.TickSeconds(0.1f);
  EXPECT_TRUE(s.resultPanel->activeSelf());
  EXPECT_FALSE(s.inGame->activeSelf());
  EXPECT_EQ(shown, 1);
}

TEST(UIFlowTest, TheGradeBadgeDropsInFromAboveEachTimeThePanelShows) {
  TargetScene s(Stages(2));
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());
  // Still above its resting height of 300 right after the panel shows; 0.6 s later the drop is
  // over.
  EXPECT_GT(s.medal->anchoredPosition().y, 300.0f);
  s.TickSeconds(0.6f);
  EXPECT_FLOAT_EQ(s.medal->anchoredPosition().y, 300.0f);
  EXPECT_EQ(s.resultPanel->GetComponent<GradeResult>()->RemoteGradeMode(), "abcd");
}

TEST(UIFlowTest, PausingShowsThePausePanelAndResumingHidesIt) {
  TargetScene s(Stages(2));
  s.StartAiming();
  s.game->Pause();
  // No tick comes between the calls and the checks: the panel must switch within Pause and Resume
  // themselves.
  EXPECT_TRUE(s.pausePanel->activeSelf());
  s.game->Resume();
  EXPECT_FALSE(s.pausePanel->activeSelf());
}

// A result still pending when the pause panel's stage page switches stages
// belongs to the stage left behind: it never shows over the new stage.
TEST(UIFlowTest, AResumeIntoAnotherStageDropsThePendingResult) {
  TargetScene s(Stages(2));
  s.StartAiming();
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitUntil([&] { return s.Status() == Game::Status::StageEnd; }));
  s.game->Pause();
  // Chosen during the pause, so that Resume reports a change of stage and UIFlow cancels the
  // pending call.
  s.selection->selected = 2;
  s.game->Resume();
  s.TickSeconds(2);
  EXPECT_EQ(s.CurrentStage(), 2);
  EXPECT_FALSE(s.resultPanel->activeSelf());
  EXPECT_TRUE(s.inGame->activeSelf());
}

TEST(UIFlowTest, WhileTheRetryPanelIsUpAStageChosenElsewhereStartsAtOnce) {
  TargetScene s(Stages(3));
  s.StartAiming();
  s.uiFlow->OnFail();
  ASSERT_TRUE(s.retryPanel->activeSelf());
  // Saving the id announces the stage change, which the Retry component answers with PrepareThis.
  // The status and the targets are checked before any tick to prove that it happens at once.
  s.saver->SetSavedCurrentStageID(3);
  EXPECT_EQ(s.Status(), Game::Status::StageStart);
  EXPECT_TRUE(TargetScene::Active(s.Target(3)->sceneObject()));
  EXPECT_FALSE(TargetScene::Active(s.Target(1)->sceneObject()));
  s.Tick();
  EXPECT_FALSE(s.retryPanel->activeSelf());
}

// ---- labels ----

TEST(ResultTextTest, ShowsTheTargetsNameInUpperCaseAndItsDistance) {
  TargetScene s(Stages(2));
  s.records[0]->target.name = "Cat";
  s.records[0]->target.mDistance = 120;
  s.records[1]->target.name = "Wanted Poster";
  s.records[1]->target.mDistance = 85;
  s.StartAiming();
  // Stage 1 has the name "Cat" and the distance 120, so the label joins "CAT", a blank and "120m".
  EXPECT_EQ(s.resultText->text(), "CAT 120m");
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextButton);
  EXPECT_EQ(s.resultText->text(), "WANTED POSTER 85m");
}

TEST(ResultTextTest, WithNoCurrentTargetYetTheTextIsLeftAlone) {
  TargetSceneOptions options;
  // Without stages there is no target, so Refresh must return before it touches the label.
  options.stages.clear();
  TargetScene s(options);
  s.Build();
  s.resultText->SetText("unchanged");
  s.Tick(3);
  EXPECT_EQ(s.stage->Target(), nullptr);
  EXPECT_EQ(s.resultText->text(), "unchanged");
}

TEST(StageTextTest, ShowsTheCurrentStageOnEveryTargetChange) {
  TargetScene s(Stages(3));
  s.StartAiming();
  // StageText writes nothing at start, so this text proves that the first target change reached
  // it.
  EXPECT_EQ(s.stageText->text(), "STAGE 1");
  ASSERT_TRUE(s.Shoot());
  ASSERT_TRUE(s.WaitForResult());
  s.Click(s.nextButton);
  EXPECT_EQ(s.stageText->text(), "STAGE 2");
}

}  // namespace
}  // namespace quorl
