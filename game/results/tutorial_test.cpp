/*
 * Checks which of the tutorial picture and the tap prompt is active after launch and after a
 * dismissal. The fixture builds a small scene by hand and ticks it once; a test that needs a
 * stored value writes it before calling Build.
 */
#include "game/results/tutorial.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace quorl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TutorialTest : public ::testing::Test {
 protected:
  // Done in the constructor so that a test can already write preferences before Build.
  TutorialTest() { engine::InstallPrefs(engine); }

  void Build(int done = 1) {
    engine::Scene* scene = engine.CreateScene("ui");
    scene->BeginBuild();
    engine::SceneObject* root = scene->CreateObject("Tutorial");
    tutorial = root->AddComponent<Tutorial>();
    tutorial->done = done;
    prompt = root->CreateChild("TapToShoot");
    content = root->CreateChild("TutorialContent");
    content->AddComponent<engine::RectTransform>();
    content->AddComponent<engine::Image>();
    content->AddComponent<engine::Button>();
    // The references and `done` are set before EndBuild, because onCreate reads them just once.
    tutorial->tapToShootGo = prompt;
    tutorial->tutorialContentGo = content;
    scene->EndBuild();
    engine.Tick(kFrame);
  }

  engine::Engine engine;
  Tutorial* tutorial = nullptr;
  engine::SceneObject* prompt = nullptr;
  engine::SceneObject* content = nullptr;
};

TEST_F(TutorialTest, AFirstLaunchShowsTheTutorialInsteadOfThePrompt) {
  Build();
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(TutorialTest, DismissingItShowsThePromptATenthOfARealSecondLaterEvenWhilePaused) {
  Build();
  // With the pause held, a wait counted in game time would not end, so the prompt can only appear
  // if the wait runs on real time.
  engine::Time::HoldPause(this);
  content->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(engine::Prefs::GetInt("didTutorial"), 1);
  EXPECT_FALSE(content->activeSelf());
  // Four frames are about 0.067 s, short of the 0.1 s delay; the next four bring the total to
  // about 0.133 s, past it.
  for (int i = 0; i < 4; ++i) engine.Tick(kFrame);
  EXPECT_FALSE(prompt->activeSelf());
  for (int i = 0; i < 4; ++i) engine.Tick(kFrame);
  EXPECT_TRUE(prompt->activeSelf());
  // The pause is held through a static call, outside the fixture, so it is released here to keep
  // it from reaching later tests.
  engine::Time::ReleasePause(this);
}

TEST_F(TutorialTest, ASeenTutorialStaysHiddenUntilItsVersionIsRaised) {
  engine::Prefs::SetInt("didTutorial", 1);
  Build(1);
  EXPECT_FALSE(content->activeSelf());
  EXPECT_TRUE(prompt->activeSelf());
}

TEST_F(TutorialTest, ARaisedVersionShowsItOnceMore) {
  // The stored 1 differs from the 2 passed to Build, so the picture counts as unseen.
  engine::Prefs::SetInt("didTutorial", 1);
  Build(2);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FALSE(prompt->activeSelf());
}

}  // namespace
}  // namespace quorl
