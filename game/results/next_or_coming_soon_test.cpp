/*
 * Plays whole stages in the target test scene and checks what the result panel offers and what its
 * buttons do. One table covers the buttons shown for each mode, stage position and outcome, a
 * second covers the stage a click leads to, and a final test walks past the last stage. Each test
 * aims, shoots, waits for the result and only then looks at the panel or clicks.
 */
#include "game/results/next_or_coming_soon.h"

#include <gtest/gtest.h>

#include <string>

#include "game/targets/target_test_scene.h"

namespace quorl {
namespace {

using testing::StageSetup;
using testing::TargetScene;
using testing::TargetSceneOptions;

// World points handed to SetAim. The tables rely on the first one hitting and the second one
// missing the default target.
constexpr engine::Vector2 kOnTarget{0.5f, 1};
constexpr engine::Vector2 kOffTarget{4, 4};

// Builds `count` stages with the default setup, so the tests differ only in mode, aim and
// progress.
TargetSceneOptions Stages(int count, GameMode::Mode mode) {
  TargetSceneOptions options;
  options.stages.assign(static_cast<size_t>(count), StageSetup{});
  options.mode = mode;
  return options;
}

// Plays the current stage once and waits for its result.
void PlayToResult(TargetScene& s) {
  // What Shoot returns is left alone, because misses are played through here too; the result has
  // to arrive either way.
  s.Shoot();
  ASSERT_TRUE(s.WaitForResult());
}

// One row of the table: the situation first, then the expected state of each of the four buttons.
struct ButtonCase {
  const char* name;
  GameMode::Mode mode;
  bool lastStage;
  bool hit;
  bool retry, next, nextRetry, comingSoon;
};

class ResultButtonsTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ResultButtonsTest, ThePanelShowsTheButtonsOfTheSituation) {
  const ButtonCase& c = GetParam();
  TargetScene s(Stages(2, c.mode));
  // Moves the saved progress to the second of two stages before the game starts, so that no next
  // stage exists. The aim below has to be set for the same stage.
  if (c.lastStage) engine::Prefs::SetInt("currentStage", 2);
  s.SetAim(c.lastStage ? 2 : 1, c.hit ? kOnTarget : kOffTarget);
  s.StartAiming();
  PlayToResult(s);
  EXPECT_EQ(s.retryButton->activeSelf(), c.retry);
  EXPECT_EQ(s.nextButton->activeSelf(), c.next);
  EXPECT_EQ(s.nextRetryButton->activeSelf(), c.nextRetry);
  EXPECT_EQ(s.comingSoonButton->activeSelf(), c.comingSoon);
  // The letter and the fanfare on success, the miss mark on failure.
  EXPECT_EQ(TargetScene::Active(s.letter->sceneObject()), c.hit);
  // The letter and the miss mark exclude each other, so exactly one of them is active after every
  // result.
  EXPECT_EQ(TargetScene::Active(s.missMark), !c.hit);
  EXPECT_EQ(TargetScene::Active(s.fanfareTexture), c.hit);
  EXPECT_EQ(TargetScene::Active(s.fanfareCam), c.hit);
  // The stage counts as cleared unless the challenge failed.
  EXPECT_EQ(s.saver->IsClearStage(s.CurrentStage()), c.hit);
}

using Mode = GameMode::Mode;
// Misses appear only with bulletChallenge, the one mode in which ShowProperUI can treat the result
// as failed. The case names become part of the test names, so they must be unique and contain only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Situations, ResultButtonsTest,
    ::testing::Values(ButtonCase{"ReloadNext", Mode::reload, false, true, false, true, true, false},
                      ButtonCase{"NoneReloadNext", Mode::nonereload, false, true, false, true, true, false},
                      ButtonCase{"ChallengeHitNext", Mode::bulletChallenge, false, true, false, true, true, false},
                      ButtonCase{"ChallengeMissNext", Mode::bulletChallenge, false, false, true, false, false, false},
                      ButtonCase{"ReloadLast", Mode::reload, true, true, false, false, true, true},
                      ButtonCase{"ChallengeHitLast", Mode::bulletChallenge, true, true, false, false, true, true},
                      ButtonCase{"ChallengeMissLast", Mode::bulletChallenge, true, false, true, false, false, false}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// After a click the game runs the next try: StageStart, the in-game interface
// back, the result panel gone, aiming again.
void ExpectNewStageStarted(TargetScene& s) {
  // Checked first, right after the click, because WaitForAiming below lets the game run on past
  // StageStart.
  EXPECT_EQ(s.Status(), Game::Status::StageStart);
  EXPECT_FALSE(s.resultPanel->activeSelf());
  EXPECT_TRUE(s.inGame->activeSelf());
  EXPECT_TRUE(s.WaitForAiming());
}

struct ClickCase {
  const char* name;
  Mode mode;
  bool hit;
  const char* button;  // "next", "nextRetry", "retry"
  // The current stage after the click. Each case begins at stage 1, so "next" leads to 2 and both
  // retry buttons stay at 1.
  int expectedStage;
};

class ResultClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ResultClickTest, AClickPlaysClickAndStartsTheChosenStage) {
  const ClickCase& c = GetParam();
  TargetScene s(Stages(3, c.mode));
  s.SetAim(1, c.hit ? kOnTarget : kOffTarget);
  s.StartAiming();
  PlayToResult(s);
  const std::string button = c.button;
  // Because `button` is a std::string, these comparisons go by text and not by pointer. Any name
  // other than "next" and "retry" selects the NextRetry button.
  engine::SceneObject* b = button == "next" ? s.nextButton : button == "retry" ? s.retryButton : s.nextRetryButton;
  ASSERT_TRUE(b->activeSelf());
  // Counted just before the click, so sounds played earlier do not matter and exactly one more is
  // required.
  const int clicks = s.Plays("click");
  s.Click(b);
  EXPECT_EQ(s.Plays("click"), clicks + 1);
  EXPECT_EQ(s.CurrentStage(), c.expectedStage);
  // The saved stage number and the controller's target must move together; checking only one could
  // miss the other lagging behind.
  EXPECT_EQ(s.stage->Target(), s.Target(c.expectedStage));
  // Has to come before any further ticking, since it expects the status to be StageStart still.
  ExpectNewStageStarted(s);
  // Once the camera has panned only the new stage is left.
  s.TickSeconds(1);
  // All three stages are checked, so a target left active from the old stage fails the test as
  // well.
  for (int id = 1; id <= 3; ++id)
    EXPECT_EQ(TargetScene::Active(s.Target(id)->sceneObject()), id == c.expectedStage) << id;
}

INSTANTIATE_TEST_SUITE_P(Buttons, ResultClickTest,
                         ::testing::Values(ClickCase{"ReloadNext", Mode::reload, true, "next", 2},
                                           ClickCase{"ReloadRetry", Mode::reload, true, "nextRetry", 1},
                                           ClickCase{"NoneReloadNext", Mode::nonereload, true, "next", 2},
                                           ClickCase{"ChallengeNext", Mode::bulletChallenge, true, "next", 2},
                                           ClickCase{"ChallengeRetryAfterMiss", Mode::bulletChallenge, false, "retry",
                                                     1}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// With two stages, Next leads from 1 to 2, where ComingSoon takes its place and leads back to 1.
// No aim is set, and the checks at the end expect the default aim to earn an S on both stages.
TEST(ComingSoonTest, AfterTheLastStageComingSoonRestartsAtStageOneKeepingGradesAndClears) {
  TargetScene s(Stages(2, Mode::reload));
  s.StartAiming();
  PlayToResult(s);
  s.Click(s.nextButton);
  ASSERT_TRUE(s.WaitForAiming());
  PlayToResult(s);
  ASSERT_TRUE(s.comingSoonButton->activeSelf());
  ASSERT_TRUE(s.nextRetryButton->activeSelf());

  s.Click(s.comingSoonButton);
  EXPECT_EQ(s.CurrentStage(), 1);
  EXPECT_EQ(s.stage->Target(), s.Target(1));
  ExpectNewStageStarted(s);
  // Starting over moves only the current stage; the clears and best grades of both stages have to
  // survive it.
  EXPECT_TRUE(s.saver->IsClearStage(1));
  EXPECT_TRUE(s.saver->IsClearStage(2));
  EXPECT_EQ(s.gradeSaver->GetSavedGrade(1), Grade::S);
  EXPECT_EQ(s.gradeSaver->GetSavedGrade(2), Grade::S);
  EXPECT_FALSE(TargetScene::Active(s.Target(2)->sceneObject()));
}

}  // namespace
}  // namespace quorl
