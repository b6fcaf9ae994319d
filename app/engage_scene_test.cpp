// The engagement prompts in the shipped game scene, met as a player meets
// them: the rate dialog at the stage after the rating stage, the share
// button's reward, the achievement screen from the settings page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "app/game_scene_world.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite.h"
#include "engine/services/engage_services.h"
#include "engine/services/games_overlay.h"
#include "engine/services/url_opener.h"
#include "engine/time/time.h"
#include "game/core/stage_saver.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/share_promotion.h"
#include "lib/engage/link_dialogs.h"
#include "lib/engage/share_button.h"
#include "lib/engage/socials.h"

namespace quorl::app {
namespace {

namespace fs = std::filesystem;
using testing::GameSceneWorld;

// The base class loads the scene before this constructor body runs, so both lookups find
// components that are already there. The pointers belong to the scene and are valid as long as the
// world lives. The helpers use saver unchecked, so the scene must keep a StageSaver on the object
// named StageController.
struct Engage : GameSceneWorld {
  explicit Engage(engine::SystemLanguage language = engine::SystemLanguage::English)
      : GameSceneWorld(engine::RenderBackend::Software, language) {
    saver = Find<StageSaver>("StageController");
    rate = Find<Orvo::Encourage::RateUs>("RateUs");
  }
  // Before the first frame: the stage controller prepares this stage.
  void StartAt(int current, int furthest) {
    saver->SetSavedChallengeStageID(furthest);
    saver->SetSavedCurrentStageID(current);
  }
  void Screenshot(const char* name) {
    // Pictures are written only when the variable names a folder, so a plain run leaves none
    // behind.
    if (const char* dir = std::getenv("QUORL_SCREENSHOT_DIR")) {
      EXPECT_TRUE(world.SaveScreenshot(std::string(dir) + "/" + name));
    }
  }
  int StageOf(StageAlias alias) const { return saver->stageDesign->IDOf(alias); }
  // Stops as soon as the status reaches StageStart or anything after it, which relies on the order
  // of the enum's values. StartPlaying in the base class waits longer, for a swaying aim. The
  // result of the wait is dropped, so a timeout shows up in the caller's next assertion.
  void TapStart() {
    world.StepUntil(
        [this] {
          // Taps on frames 29, 59, 89 and so on while the start surface is up, so the taps are
          // spaced half a minute of frames' thirtieth apart rather than sent on each frame.
          if (status() == Game::Status::GameStart && engine::Time::frameCount() % 30 == 29) world.Tap({540, 960});
          return status() >= Game::Status::StageStart;
        },
        600);
  }

  StageSaver* saver = nullptr;
  Orvo::Encourage::RateUs* rate = nullptr;
};

TEST(EngageScene, TheRateDialogShowsOnceAtTheStageAfterTheRatingStageAndTheBackKeyShutsIt) {
  for (const auto language : {engine::SystemLanguage::English, engine::SystemLanguage::Korean}) {
    SCOPED_TRACE(static_cast<int>(language));
    // The language is set while the world is built, just before the scene loads, so each language
    // needs a world of its own.
    Engage e(language);
    const int rating = e.StageOf(StageAlias::RATE);
    ASSERT_GT(rating, 0);
    // With the rating stage at 5, for example, both records become 6: the player has just moved
    // past it, and the stage prepared is the one after.
    e.StartAt(rating + 1, rating + 1);
    e.TapStart();
    ASSERT_TRUE(e.world.StepUntil([&] { return e.rate->IsShowing(); }, 60));
    e.world.StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The flag is stored while the dialog is still open, so it does not depend on how the player
    // closes it.
    EXPECT_EQ(engine::Prefs::GetInt("didRateShown"), 1);
    e.Screenshot(language == engine::SystemLanguage::Korean ? "rate_dialog_ko.png" : "rate_dialog.png");
    e.world.Back();
    e.world.StepSeconds(0.4f);
    EXPECT_FALSE(e.rate->IsShowing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Shutting the dialog with the back key must not count as agreeing to rate, so no page may
    // have been opened.
    EXPECT_TRUE(engine::UrlOpener::Of(e.world.engine()).opened().empty());
  }
}

// The bot plays the arrow stage to its result; then a player's tap shares.
TEST(EngageScene, TheFirstShareSavesThePictureAndGrantsTheRayGunOnce) {
  // The process id keeps test processes that run side by side out of each other's folder. It is
  // emptied first, since an earlier process with the same id may have left files in it.
  const fs::path dir = fs::temp_directory_path() / ("quorl_engage_share_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Engage e;
  // Replaced before the first frame, so the picture lands in this test's folder, where its path
  // can be checked.
  engine::EngageServices::Of(e.world.engine()).share =
      std::make_shared<engine::LocalShareSheet>(e.world.engine(), dir.string());
  e.StartAt(e.StageOf(StageAlias::ARROW_TARGET_1), e.StageOf(StageAlias::ARROW_TARGET_1));
  Autoplay bot(e.world.engine(), "", 1);
  engine::SceneObject* button = engine::Scene::FindIncludingInactive("ShareButton");
  // The predicate also drives the bot, which gets its turn at each check. The StageEnd status
  // alone is not enough: the button must be active in the hierarchy before a player could tap it.
  ASSERT_TRUE(e.world.StepUntil(
      [&] {
        bot.AfterFrame();
        return e.status() == Game::Status::StageEnd && button->activeInHierarchy();
      },
      3000));
  e.world.StepSeconds(1.5f);  // the panel settles
  ASSERT_TRUE(e.ClosePromotion()) << "the stage end's promotion covers the panel";
  auto* share = e.Find<Orvo::Encourage::ShareButton>("ShareButton");
  auto* promotion = e.Find<SharePromotion>("ShareButton");
  auto* rifles = e.Find<RifleSaver>("RifleController");
  auto* card = e.Find<NewGunDialog>("NewGun");
  ASSERT_TRUE(share && promotion && rifles && card);
  EXPECT_TRUE(engine::Scene::FindIncludingInactive("ShareBalloon")->activeSelf());
  e.Screenshot("share_button_balloon.png");

  engine::Vector2 at;
  ASSERT_TRUE(GameSceneWorld::ShownCenter("ShareButton", at));
  e.world.Tap(at);
  e.world.Step(2);
  EXPECT_TRUE(share->Clicked()) << "the tap reached the button";
  share->OnClick();  // a second share within 0.5 s adds nothing
  ASSERT_FALSE(share->lastShared().empty());
  EXPECT_EQ(fs::path(share->lastShared()).parent_path(), dir / "shares");
  // Reading the size from the file proves that a readable picture was written, not merely that a
  // path was recorded.
  engine::Sprite picture;
  picture.image = share->lastShared();
  std::string error;
  EXPECT_TRUE(engine::LoadImageSize(picture, false, error)) << error;
  if (const char* shots = std::getenv("QUORL_SCREENSHOT_DIR")) {
    // The overload with an error code does not throw on a failed copy, so a missing screenshot
    // folder cannot fail the test.
    std::error_code ec;
    fs::copy_file(share->lastShared(), fs::path(shots) / "saved_share.png", fs::copy_options::overwrite_existing, ec);
  }
  // The reward comes about half a second after the tap. Two frames after it the rifle is not yet
  // owned; 0.55 s later it is owned, equipped and shown on the card.
  EXPECT_FALSE(rifles->IsOwn(RifleID::rayGun));
  e.world.StepSeconds(0.55f);
  EXPECT_TRUE(rifles->IsOwn(RifleID::rayGun));
  EXPECT_EQ(rifles->SavedCurrentRifle(), RifleID::rayGun);
  EXPECT_TRUE(card->IsShowing());
  EXPECT_EQ(card->CurrentGun(), RifleID::rayGun);
  EXPECT_FALSE(engine::Scene::FindIncludingInactive("ShareBalloon")->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("sharePromotion"), 1);
  EXPECT_FALSE(promotion->IsPending());

  // Going back to the default rifle makes a second grant visible, because the reward also equips
  // the ray gun.
  rifles->SetSavedCurrentRifle(RifleID::defaultRifle);
  share->OnClick();  // after the reward: nothing
  e.world.StepSeconds(1);
  EXPECT_FALSE(promotion->IsPending());
  EXPECT_EQ(rifles->SavedCurrentRifle(), RifleID::defaultRifle);
  EXPECT_TRUE(engine::UrlOpener::Of(e.world.engine()).opened().empty());
  fs::remove_all(dir);
}

TEST(EngageScene, AfterTheFollowRewardAShareGrantsNothing) {
  Engage e;
  // The share reward stores this same key, so setting it before the first frame makes the one
  // reward look already spent.
  engine::Prefs::SetInt("sharePromotion", 1);  // the follow reward was given
  e.StartAt(e.StageOf(StageAlias::ARROW_TARGET_1), e.StageOf(StageAlias::ARROW_TARGET_1));
  ASSERT_TRUE(e.StartPlaying());
  // Switched on by hand, so the balloon's rule can be checked without playing the stage to its
  // end.
  engine::Scene::FindIncludingInactive("ResultUI")->SetActive(true);
  EXPECT_FALSE(engine::Scene::FindIncludingInactive("ShareBalloon")->activeSelf());
  e.Find<Orvo::Encourage::ShareButton>("ShareButton")->OnClick();
  // Nothing may be pending right after the click, and the second that follows outlasts the
  // half-second delay of a real reward.
  EXPECT_FALSE(e.Find<SharePromotion>("ShareButton")->IsPending());
  e.world.StepSeconds(1);
  EXPECT_FALSE(e.Find<RifleSaver>("RifleController")->IsOwn(RifleID::rayGun));
}

// The bot clears the apple stage (alias SPRING) on the local games service.
TEST(EngageScene, ClearingTheAppleStageStoresTheSpringAchievementAt100) {
  Engage e;
  // The cast is unchecked: it relies on the test world having the local games service installed.
  auto& games = static_cast<engine::LocalGamesService&>(*engine::EngageServices::Of(e.world.engine()).games);
  const int spring = e.StageOf(StageAlias::SPRING);
  e.StartAt(spring, spring);
  Autoplay bot(e.world.engine(), "", 1);
  ASSERT_TRUE(e.world.StepUntil(
      [&] {
        bot.AfterFrame();
        return e.saver->IsClearStage(spring);
      },
      3000));
  // The wait ends on the saved clear, so a few more frames give the report time to reach the
  // service.
  e.world.Step(3);
  ASSERT_EQ(games.state().achievements.size(), 1u);
  EXPECT_EQ(games.state().achievements[0].id, "ACH_PLACEHOLDER_SPRING");
  EXPECT_EQ(games.state().achievements[0].progress, 100);
  EXPECT_TRUE(engine::Log::Contains("[ Social ] Report achievement SUCCESS"));
}

TEST(EngageScene, TheBalloonWaitsForTheArrowStage) {
  Engage e;
  const int arrow = e.StageOf(StageAlias::ARROW_TARGET_1);
  // If the arrow stage were 8, both records would be 7, one short of it. The balloon must then
  // stay off even with the result panel shown.
  e.StartAt(arrow - 1, arrow - 1);
  ASSERT_TRUE(e.StartPlaying());
  engine::Scene::FindIncludingInactive("ResultUI")->SetActive(true);
  EXPECT_FALSE(engine::Scene::FindIncludingInactive("ShareBalloon")->activeSelf());
}

TEST(EngageScene, TheSettingsPagesAchievementButtonOpensTheServicesScreen) {
  Engage e;
  engine::GamesOverlay overlay(e.world.engine());
  auto& games = static_cast<engine::LocalGamesService&>(*engine::EngageServices::Of(e.world.engine()).games);
  games.SetPresenter(&overlay);
  ASSERT_TRUE(e.StartPlaying());
  EXPECT_TRUE(engine::Log::Contains("[ Social ] Authenticated SUCCESS"));
  Orvo::Third::Socials::Instance()->ReportAchievement("spring", 100);
  Orvo::Third::Socials::Instance()->ReportAchievement("cat", 100);
  e.world.Step();
  EXPECT_TRUE(engine::Log::Contains("[ Social ] Report achievement SUCCESS"));
  // As a player: the settings corner button opens the panel, then the button on its page.
  engine::Vector2 at;
  ASSERT_TRUE(GameSceneWorld::ShownCenter("SettingButton", at));
  e.world.Tap(at);
  // The panel slides in, so the button's centre is read only after it has come to rest.
  e.world.StepSeconds(1);
  ASSERT_TRUE(GameSceneWorld::ShownCenter("AchievementButton", at));
  e.Screenshot("settings_achievement_button.png");
  e.world.Tap(at);
  e.world.Step(2);
  ASSERT_NE(overlay.open(), nullptr);
  EXPECT_EQ(games.shownScreens(), std::vector<std::string>{"achievements"});
  e.Screenshot("achievements.png");
  // The overlay is declared after the world and so is destroyed before it. Detaching it keeps the
  // service from holding a pointer to a dead object.
  games.SetPresenter(nullptr);
}

}  // namespace
}  // namespace quorl::app
