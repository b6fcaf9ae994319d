// The rifle rewards in the shipped game scene, driven as a player meets
// them: the new-rifle card, the stage and shot rewards played through by the
// bot, the daily calendar's dialog, and the rifle page's ways to earn a rifle.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scene_world.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/services/url_opener.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/menus/page_buttons.h"
#include "game/menus/pause_slider.h"
#include "game/rifles/follow_instagram.h"
#include "game/rifles/new_gun_dialog.h"
#include "game/rifles/rifle_daily_reward.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selector.h"
#include "lib/engage/daily_reward.h"
#include "lib/engage/instagram.h"
#include "lib/engage/status.h"
#include "lib/ui/notification.h"
#include "publisher/core/halcyx.h"

namespace quorl::app {
namespace {

using testing::GameSceneWorld;
using Dialog = RifleDailyRewardDialog;

// The shipped game scene with the publisher SDK installed, plus short accessors for the objects
// these tests watch. Tests that read pixels or save pictures ask for the software renderer; the
// others run without one.
struct Rewards : GameSceneWorld {
  explicit Rewards(engine::RenderBackend render = engine::RenderBackend::None,
                   engine::SystemLanguage language = engine::SystemLanguage::English)
      : GameSceneWorld(render, language, [](engine::Engine& e) {
          // The publisher's SDK on the local ad network, as the app runs it:
          // the bot refills an empty magazine with a rewarded video.
          engine::SdkServices::InstallLocal(e);
          Pellam::InstallSdk(e);
        }) {}

  // An object that is missing from the scene counts as not shown.
  static bool Shown(const char* name) { return Object(name) && Object(name)->activeInHierarchy(); }
  // Saves the frame as docs material when QUORL_SCREENSHOT_DIR names a folder.
  void Screenshot(const char* name) {
    if (const char* dir = std::getenv("QUORL_SCREENSHOT_DIR")) {
      EXPECT_TRUE(world.SaveScreenshot(std::string(dir) + "/" + name));
    }
  }

  NewGunDialog* card() const { return Find<NewGunDialog>("NewGun"); }
  static bool CardShown() { return Object("NewGun")->Find("Dialog")->activeInHierarchy(); }
  Dialog* daily() const { return Find<Dialog>("DailyRewardDialog"); }
  RifleSaver* rifles() const { return Find<RifleSaver>("RifleController"); }
  StageSaver* stages() const { return Find<StageSaver>("StageController"); }
  PauseSlider* slider() const { return Find<PauseSlider>("Slider"); }
  RifleSelector* page() const { return Find<RifleSelector>("RifleSelector"); }
  Orvo::Encourage::DailyReward* calendar() const { return Orvo::Encourage::DailyReward::Instance(); }
  int StageOf(StageAlias alias) const { return stages()->stageDesign->IDOf(alias); }
  RifleID Equipped() const { return rifles()->SavedCurrentRifle(); }
  static bool BadgeShown() { return Shown("Badge"); }

  // A later launch of the app on `retentionDay` (the calendar started on day 0).
  void LaterLaunch(int retentionDay) {
    // Stands in for a restart by overwriting the status in place: the launch count becomes 2
    // whatever it was, so the run no longer looks like a first launch, and the retention day
    // decides how many calendar days have come.
    auto* status = Orvo::Application::Status::Instance();
    status->LaunchCount();
    status->launchAppCounter->count = 2;
    status->retention->day = retentionDay;
  }
  // Opens the rifle page from its corner button and browses to `id`.
  void OpenRiflePageAt(RifleID id) {
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on and fails at
    // its own checks.
    ASSERT_TRUE(TapShown("RifleButton"));
    world.StepSeconds(0.8f);
    while (page()->SelectedRifle() != id && page()->DisplayIndexOf(page()->SelectedRifle()) < 21) page()->SelectNext();
    world.StepSeconds(0.4f);
    // The browsing also stops at display index 21, so a rifle that is not reached fails here
    // instead of looping forever.
    ASSERT_EQ(page()->SelectedRifle(), id);
  }
  // The day cell's background.
  static engine::Image* CellBg(int day) {
    return Object("DailyRewardDialog")
        ->FindDeep("Day" + std::to_string(day))
        ->Find("BG")
        ->GetComponent<engine::Image>();
  }
  // Alpha is left out because a claimable day's pulse changes it while the colour stays the same.
  static bool SameRgb(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
  }
};

// ---- the card ----

TEST(NewGunCard, ShowsTheRifleHoldsGameTimeAndClosesByItselfAfterAboutTwoSeconds) {
  Rewards r;
  ASSERT_TRUE(r.StartPlaying());
  ASSERT_NE(r.card(), nullptr);
  r.card()->SetNewGun(RifleID::vintage2);
  r.card()->SetNewGun(static_cast<RifleID>(99));  // ignored: the card keeps vintage2
  EXPECT_EQ(r.card()->CurrentGun(), RifleID::vintage2);
  // Sounds are compared as differences from a count taken just before, so earlier plays do not
  // matter.
  const int gacha = r.Plays("gacha");
  r.card()->Show();
  r.card()->Show();  // a second show while it shows does nothing
  r.world.Step();
  EXPECT_EQ(r.Plays("gacha"), gacha + 1);
  EXPECT_TRUE(r.card()->IsShowing());
  EXPECT_TRUE(Rewards::CardShown());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  auto* picture = r.Object("NewGun")->FindDeep("GunImage")->GetComponent<engine::Image>();
  EXPECT_EQ(picture->sprite(), r.rifles()->RecordOf(RifleID::vintage2)->sprite);
  const float gameTime = engine::Time::time();

  // With the single step above, the card has been up slightly more than 1.85 s here and slightly
  // more than 2.1 s after the next wait. Its close has to fall between the two, which is the
  // "about two seconds" of the test's name.
  r.world.StepSeconds(1.85f);
  EXPECT_TRUE(r.card()->IsShowing()) << "still up, squashing away";
  EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "game time stands while the card shows";
  r.world.StepSeconds(0.25f);
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_FALSE(Rewards::CardShown());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(NewGunCard, OverTheOpenPausePanelItLeavesTheGamePausedUntilThePanelCloses) {
  Rewards r;
  ASSERT_TRUE(r.StartPlaying());
  r.Find<RifleButton>("RifleButton")->OnClick();
  r.world.StepSeconds(0.8f);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  r.card()->SetNewGun(RifleID::rayGun);
  r.card()->Show();
  // Long enough for the card to have closed. If its close reset the time scale to 1 by itself, the
  // next checks would see the game running under the open panel.
  r.world.StepSeconds(2.2f);
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the panel's own hold stands";
  EXPECT_TRUE(r.slider()->IsShowing());
  r.world.Back();
  r.world.StepSeconds(1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(NewGunCard, ClosingOverTheDailyDialogItLeavesTheGamePausedUntilTheDialogHasClosed) {
  Rewards r;
  ASSERT_TRUE(r.StartPlaying());
  r.LaterLaunch(1);
  ASSERT_TRUE(r.daily()->ShowDialog());
  r.card()->Show();
  r.world.StepSeconds(2.2f);
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the daily dialog's own hold stands";
  ASSERT_TRUE(r.TapShown("ClaimButton"));
  // The dialog outlives the claim: it still holds game time after 1.5 s and has let go by 1.7 s.
  // The card closed before the claim, so this hold is the dialog's alone.
  r.world.StepSeconds(1.5f);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  r.world.StepSeconds(0.2f);
  EXPECT_FALSE(r.daily()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(NewGunCard, IsDrawnOverThePlayingStage) {
  Rewards r(engine::RenderBackend::Software);
  ASSERT_TRUE(r.StartPlaying());
  // Taken before the card appears, to be compared with the same spot once the card covers it.
  const engine::Color before = r.world.Pixel(540, 1040);  // reference pixels, from the bottom left
  r.card()->SetNewGun(RifleID::vintage2);
  r.card()->Show();
  r.world.StepSeconds(0.6f);
  const engine::Color card = r.world.Pixel(170, 1040);  // the card's cream margin, left of the picture
  EXPECT_NEAR(card.r, 1.0f, 0.02f);
  // 0xF6 / 255 is about 0.965 and 0xE0 / 255 about 0.878; the tolerance of 0.02 allows some five
  // steps out of 255.
  EXPECT_NEAR(card.g, 0xF6 / 255.0f, 0.02f);
  EXPECT_NEAR(card.b, 0xE0 / 255.0f, 0.02f);
  EXPECT_NE(r.world.Pixel(540, 1040), before);
  r.Screenshot("new_gun_card.png");
}

// ---- the stage and shot rewards, played through by the bot ----

TEST(StageRewards, PlayedThroughEachRewardComesAtItsTimeAndTheKetchupFlowWaitsForTheDialog) {
  Rewards r;
  Autoplay bot(r.world.engine(), "");
  // One reward followed through the run. The frame fields stay at -1 until their event is first
  // seen, and each is written once, so they keep the first occurrence.
  struct Watch {
    const char* name;
    int stage;  // the stage whose clear (or shot count) earns it
    RifleID rifle;
    int clearedFrame = -1;
    int ownedFrame = -1;
    bool ownedAtClear = false;
    int ownedOnStage = -1;
    Game::Status ownedInStatus = Game::Status::Start;
  };
  std::vector<Watch> watches = {
      {"spider", r.StageOf(StageAlias::SPIDER_2), RifleID::bow},
      {"archery", r.StageOf(StageAlias::ARROW_TARGET_1), RifleID::vintage1},
      {"wanted", r.StageOf(StageAlias::WANTED_3), RifleID::vintage3},
  };
  const int paint = r.StageOf(StageAlias::PAINT_SPRAY);
  int ketchupEquippedFrame = -1, dailyShownFrame = -1, dailyHiddenFrame = -1, pageShownFrame = -1;
  int cardFrames = 0;
  // Ends as soon as the rifle page opens after the daily dialog. At 60 steps a second the cap is
  // about 2000 s of play; a run that reaches it leaves `pageShownFrame` at -1 and fails below.
  for (int frame = 0; frame < 120000 && pageShownFrame < 0; ++frame) {
    r.world.Step();
    bot.AfterFrame();
    for (Watch& w : watches) {
      // The clear is looked at before the ownership, so `ownedAtClear` tells whether the rifle was
      // already there in the very frame the stage was cleared.
      if (w.clearedFrame < 0 && r.stages()->IsClearStage(w.stage)) {
        w.clearedFrame = frame;
        w.ownedAtClear = r.rifles()->IsOwn(w.rifle);
      }
      if (w.ownedFrame < 0 && r.rifles()->IsOwn(w.rifle)) {
        w.ownedFrame = frame;
        w.ownedOnStage = r.stages()->SavedCurrentStageID();
        w.ownedInStatus = r.status();
      }
    }
    // Adds one for every frame in which the card is up.
    cardFrames += r.card()->IsShowing();
    if (ketchupEquippedFrame < 0 && r.Equipped() == RifleID::ketchup) ketchupEquippedFrame = frame;
    if (dailyShownFrame < 0 && r.daily()->IsShowing()) dailyShownFrame = frame;
    // The dialog is also hidden before it first opens, so its closing is looked for only once an
    // opening has been seen.
    if (dailyShownFrame >= 0 && dailyHiddenFrame < 0 && !r.daily()->IsShowing()) dailyHiddenFrame = frame;
    // A page that was already open behind the dialog would get the same frame number as the
    // dialog's closing, and the strict comparison after the loop would then fail. That is how an
    // opening that comes too early is caught.
    if (dailyHiddenFrame >= 0 && r.slider()->IsShowing()) pageShownFrame = frame;
  }
  for (const Watch& w : watches) {
    SCOPED_TRACE(w.name);
    ASSERT_GE(w.clearedFrame, 0);
    EXPECT_FALSE(w.ownedAtClear) << "not at the result";
    EXPECT_GT(w.ownedFrame, w.clearedFrame);
    // For example, a reward earned by clearing stage 12 has to be granted while the saved stage is
    // 13.
    EXPECT_EQ(w.ownedOnStage, w.stage + 1) << "at the start of the following stage";
    EXPECT_EQ(w.ownedInStatus, Game::Status::StageStart);
  }
  EXPECT_GT(cardFrames, 0) << "each grant was announced";
  ASSERT_GE(ketchupEquippedFrame, 0);
  // The run stopped with the rifle page open, before the stage that follows the paint stage was
  // played to its end.
  EXPECT_EQ(r.stages()->SavedCurrentStageID(), paint + 1);
  // 30 frames at 60 steps a second are 0.5 s; two frames either way are allowed. A dialog that
  // never opened leaves -1 here and gives a negative difference, which fails too.
  EXPECT_NEAR(dailyShownFrame - ketchupEquippedFrame, 30, 2) << "0.5 s after the stage start";
  ASSERT_GE(pageShownFrame, 0);
  EXPECT_GT(pageShownFrame, dailyHiddenFrame) << "the rifle page only after the dialog closed";
  EXPECT_TRUE(r.rifles()->IsOwn(RifleID::ketchup)) << "claimed by the bot";
  EXPECT_TRUE(r.rifles()->IsOwn(RifleID::vintage1));
}

TEST(StageRewards, AShotCountRewardIsGrantedAtOnceAndAnnouncedHalfASecondLater) {
  struct Case {
    const char* name;
    int before;
    std::vector<RifleID> owned;
    RifleID announced;
  };
  // The counter starts one shot short of a threshold. Starting at 99 skips the check at 35, so the
  // shot that makes it 100 passes both thresholds together and has to grant both rifles, the money
  // rifle last.
  const Case cases[] = {
      {"the 35th shot", 34, {RifleID::vintage2}, RifleID::vintage2},
      {"the 100th shot, both at one check", 99, {RifleID::vintage2, RifleID::money}, RifleID::money},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rewards r;
    Autoplay bot(r.world.engine(), "");
    ASSERT_TRUE(r.StartPlaying());
    engine::Prefs::SetInt("shootBullet", c.before);
    ASSERT_TRUE(r.world.StepUntil(
        [&] {
          // The bot acts from inside the predicate: without this call nobody would fire, and the
          // wait for a hit or a miss would run out.
          bot.AfterFrame();
          return r.status() == Game::Status::PlayHit || r.status() == Game::Status::PlayMiss;
        },
        1200));
    r.world.Step();
    for (RifleID id : c.owned) EXPECT_TRUE(r.rifles()->IsOwn(id)) << static_cast<int>(id);
    EXPECT_EQ(r.Equipped(), c.announced) << "the last granted is equipped";
    EXPECT_FALSE(r.card()->IsShowing());
    EXPECT_TRUE(Rewards::BadgeShown());
    // The card is still absent after 0.45 s and present after 0.55 s, which brackets the half
    // second between grant and announcement. The grant itself, the equipping and the badge were
    // checked before this wait.
    r.world.StepSeconds(0.45f);
    EXPECT_FALSE(r.card()->IsShowing());
    const int gacha = r.Plays("gacha");  // (the money rifle's own hit sound is "gacha" too)
    r.world.StepSeconds(0.1f);
    EXPECT_TRUE(r.card()->IsShowing());
    EXPECT_EQ(r.card()->CurrentGun(), c.announced);
    EXPECT_EQ(r.Plays("gacha"), gacha + 1) << "one announcement";
  }
}

TEST(StageRewards, TheBadgeShowsAfterAGrantAndClearsAtTheNextRifleButtonClick) {
  Rewards r(engine::RenderBackend::Software);
  // Marked as cleared before play begins, so the first stage start already finds the reward due
  // and grants it.
  r.stages()->Clear(r.StageOf(StageAlias::ARROW_TARGET_1));
  EXPECT_FALSE(Rewards::BadgeShown());
  ASSERT_TRUE(r.StartPlaying());
  EXPECT_TRUE(r.rifles()->IsOwn(RifleID::vintage1));
  EXPECT_EQ(r.Equipped(), RifleID::vintage1);
  // Covers the half second before the card comes and the roughly two seconds it stays. The badge
  // has to outlast it.
  r.world.StepSeconds(2.8f);  // the card comes and goes
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_TRUE(Rewards::BadgeShown());
  EXPECT_EQ(r.Find<Orvo::UI::Notification>("RifleIconImage")->StoredType(),
            Orvo::UI::Notification::NotificationType::weak);
  r.Screenshot("rifle_badge.png");
  ASSERT_TRUE(r.TapShown("RifleButton"));
  EXPECT_FALSE(Rewards::BadgeShown());
  r.world.Back();
  r.world.StepSeconds(1.0f);
  // The second visit shows that the badge stays off after the panel has closed, not just while it
  // is open.
  ASSERT_TRUE(r.TapShown("RifleButton"));
  EXPECT_FALSE(Rewards::BadgeShown());
}

TEST(StageRewards, AfterThePaintStageWithNothingClaimableKetchupIsEquippedAndNothingOpens) {
  Rewards r;
  r.stages()->Clear(r.StageOf(StageAlias::PAINT_SPRAY));
  // Ketchup is day 0's rifle. With that day stored as claimed and no later day come, the calendar
  // has nothing to offer, while the rifle itself is still not owned; equipping it here is
  // therefore only a preview.
  engine::Prefs::SetInt(r.calendar()->RewardedKey(0), 1);  // day 0 claimed, ketchup not owned
  const int clicks = r.Plays("click");
  ASSERT_TRUE(r.StartPlaying());
  EXPECT_EQ(r.Equipped(), RifleID::ketchup) << "the preview";
  // Well past the 0.5 s after which the dialog would have opened, so its absence is not just a
  // matter of looking too early.
  r.world.StepSeconds(1.5f);
  EXPECT_EQ(r.Plays("click"), clicks + 1);
  EXPECT_FALSE(r.daily()->IsShowing());
  EXPECT_FALSE(r.slider()->IsShowing()) << "no rifle page without the dialog";
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(r.status(), Game::Status::PlayAiming);
}

TEST(StageRewards, WithoutACalendarInTheSceneTheDialogAndTheKetchupFlowSkipIt) {
  Rewards r;
  engine::Scene::Destroy(Rewards::Object("DailyReward"));
  r.world.Step();
  r.stages()->Clear(r.StageOf(StageAlias::PAINT_SPRAY));
  // The log is emptied so that the message looked for below can only come from this stage start.
  engine::Log::ClearLines();
  ASSERT_TRUE(r.StartPlaying());
  r.world.StepSeconds(1.5f);
  EXPECT_EQ(r.Equipped(), RifleID::ketchup);
  EXPECT_TRUE(engine::Log::Contains("no daily reward calendar in the scene"));
  EXPECT_FALSE(r.daily()->IsShowing());
  EXPECT_FALSE(r.slider()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Counts what the scene holds, inactive objects included, instead of asking through
  // `calendar()`.
  EXPECT_EQ(r.world.scene()->AllComponents<Orvo::Encourage::DailyReward>(true).size(), 0u) << "none was created";
}

// ---- the daily dialog ----

TEST(DailyDialog, TheFirstLaunchStartsTheCalendarAndOpensNothing) {
  Rewards r;
  r.world.Step(3);
  EXPECT_EQ(Orvo::Application::Status::Instance()->LaunchCount(), 1);
  // The default of -1 tells a calendar that has not started from one that started on day 0.
  EXPECT_EQ(engine::Prefs::GetInt(r.calendar()->StartDayKey(), -1), 0);
  EXPECT_TRUE(r.calendar()->IsExistRewardable()) << "day 0 waits for the paint stage";
  EXPECT_FALSE(r.daily()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(DailyDialog, ALaterLaunchOpensItAndOneClaimTakesEveryDayThenItClosesByItself) {
  Rewards r(engine::RenderBackend::Software);
  r.world.Step(3);
  r.LaterLaunch(3);
  // The first frames have already run as a first launch, which opens nothing. Calling the start
  // hook by hand repeats its decision with the status of a later launch.
  r.daily()->onStart();
  ASSERT_TRUE(r.daily()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  r.world.StepSeconds(0.4f);
  for (int day = 0; day < 7; ++day) {
    SCOPED_TRACE(day);
    // Gold is tested first because it wins over the other two states. On day 3, days 0 to 3 have
    // the claimed colour, day 4 is gold, and days 5 and 6 are still to come.
    const engine::Color expected = day == Dialog::kGoldDay ? Dialog::kGoldColor
                                   : day <= 3              ? Dialog::kClaimedColor
                                                           : Dialog::kComingColor;
    EXPECT_TRUE(Rewards::SameRgb(Rewards::CellBg(day)->color(), expected));
    EXPECT_EQ(engine::tween::IsTweening(Rewards::CellBg(day)), day <= 3) << "a day come pulses";
  }
  r.Screenshot("daily_before_claim.png");

  const RifleID equipped = r.Equipped();
  const int gacha = r.Plays("gacha");
  ASSERT_TRUE(r.TapShown("ClaimButton"));
  EXPECT_EQ(r.Plays("gacha"), gacha + 1);
  // One tap grants the rifles of days 0 to 3 together, but plays the sound once. The water rifle
  // belongs to a day that has not come.
  for (RifleID id : {RifleID::ketchup, RifleID::cat, RifleID::finger, RifleID::mic}) {
    EXPECT_TRUE(r.rifles()->IsOwn(id)) << static_cast<int>(id);
  }
  EXPECT_FALSE(r.rifles()->IsOwn(RifleID::water));
  // Unlike the stage and shot rewards, a calendar claim leaves the player's current rifle in hand.
  EXPECT_EQ(r.Equipped(), equipped) << "owned, not equipped";
  EXPECT_FALSE(r.calendar()->IsExistRewardable());
  r.world.StepSeconds(0.8f);
  for (int day = 0; day <= 3; ++day) {
    EXPECT_TRUE(Rewards::Object("DailyRewardDialog")
                    ->FindDeep("Day" + std::to_string(day))
                    ->Find("BulletHole")
                    ->activeInHierarchy())
        << day;
  }
  r.Screenshot("daily_after_claim.png");
  r.world.StepSeconds(0.65f);  // 1.45 s after the claim
  EXPECT_TRUE(r.daily()->IsShowing()) << "closing";
  // 1.65 s after the claim, so the dialog closes between 1.45 s and here.
  r.world.StepSeconds(0.2f);
  EXPECT_FALSE(r.daily()->IsShowing());
  EXPECT_FALSE(Rewards::Shown("Dim"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(r.daily()->ShowDialog()) << "nothing left to claim";
}

TEST(DailyDialog, ASecondClaimPostponesTheCloseAndGrantsNothing) {
  Rewards r;
  r.world.Step(3);
  r.LaterLaunch(1);
  ASSERT_TRUE(r.daily()->ShowDialog());
  ASSERT_TRUE(r.TapShown("ClaimButton"));
  r.world.StepSeconds(1.0f);
  ASSERT_TRUE(r.TapShown("ClaimButton"));
  // Now 2.0 s after the first claim but only 1.0 s after the second. The first claim's close would
  // have been over by about 1.65 s, so a dialog that is still up shows that the second claim
  // restarted the wait.
  r.world.StepSeconds(1.0f);
  EXPECT_TRUE(r.daily()->IsShowing()) << "the first close was replaced";
  r.world.StepSeconds(0.7f);
  EXPECT_FALSE(r.daily()->IsShowing());
  // On day 1 two days have come: the cat of day 1 is granted and the finger of day 2 is not.
  EXPECT_TRUE(r.rifles()->IsOwn(RifleID::cat));
  EXPECT_FALSE(r.rifles()->IsOwn(RifleID::finger));
}

TEST(DailyDialog, TheFifthDayIsGoldBeforeItsDayAndWhileClaimable) {
  for (int today : {3, 4}) {
    SCOPED_TRACE(today);
    Rewards r;
    r.world.Step(3);
    r.LaterLaunch(today);
    ASSERT_TRUE(r.daily()->ShowDialog());
    EXPECT_TRUE(Rewards::SameRgb(Rewards::CellBg(4)->color(), Dialog::kGoldColor));
    // Gold looks the same on both days; only the pulse tells that day 4 can be claimed.
    EXPECT_EQ(engine::tween::IsTweening(Rewards::CellBg(4)), today == 4);
    r.world.StepSeconds(0.6f);
    // 0.6 s into the pulse the alpha is at its `kPulseAlpha` end. On day 3 the cell does not pulse
    // and stays opaque.
    EXPECT_NEAR(Rewards::CellBg(4)->color().a, today == 4 ? Dialog::kPulseAlpha : 1.0f, 0.02f);
  }
}

// ---- the rifle page's ways to earn a rifle ----

TEST(RiflePageEarn, TheShotsToGoTextReadsInBothLanguagesAndIsOffWithNoneLeft) {
  struct Case {
    const char* name;
    engine::SystemLanguage language;
    int shots;
    RifleID rifle;
    const char* text;  // null: the text component is disabled
    bool screenshot = false;
  };
  // The text counts down to the rifle's threshold: 35 - 30 leaves 5 and 100 - 40 leaves 60. At 35
  // of 35 nothing is left to count, so the label goes off; the counter was written without a shot
  // being fired, so the rifle is not granted and its button still shows.
  const Case cases[] = {
      {"English, 30 of 35", engine::SystemLanguage::English, 30, RifleID::vintage2, "SHOOT 5 MORE!", true},
      {"Korean, 30 of 35", engine::SystemLanguage::Korean, 30, RifleID::vintage2, "앞으로 5발 더!"},
      {"English, 35 of 35", engine::SystemLanguage::English, 35, RifleID::vintage2, nullptr},
      {"English, 40 of 100", engine::SystemLanguage::English, 40, RifleID::money, "SHOOT 60 MORE!"},
      {"Korean, 40 of 100", engine::SystemLanguage::Korean, 40, RifleID::money, "앞으로 60발 더!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rewards r(c.screenshot ? engine::RenderBackend::Software : engine::RenderBackend::None, c.language);
    ASSERT_TRUE(r.StartPlaying());
    // Written before the page opens, so the label is made from this count.
    engine::Prefs::SetInt("shootBullet", c.shots);
    r.OpenRiflePageAt(c.rifle);
    // The number is padded to two digits: rifle 7 would be looked up as "Purchase07".
    const std::string name = fmt::format("Purchase{:02d}", static_cast<int>(c.rifle));
    ASSERT_TRUE(Rewards::Shown(name.c_str()));
    auto* text = Rewards::Object(name.c_str())->Find("Label")->GetComponent<engine::Text>();
    EXPECT_EQ(text->enabled(), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(text->text(), c.text);
    }
    if (c.screenshot) r.Screenshot("rifle_page_shots_to_go.png");
  }
}

TEST(RiflePageEarn, TheCalendarsRiflesSayDailyReward) {
  Rewards r;
  ASSERT_TRUE(r.StartPlaying());
  for (RifleID id : {RifleID::cat, RifleID::finger, RifleID::candy}) {
    SCOPED_TRACE(static_cast<int>(id));
    r.OpenRiflePageAt(id);
    const std::string name = fmt::format("Purchase{:02d}", static_cast<int>(id));
    EXPECT_TRUE(Rewards::Shown(name.c_str()));
    EXPECT_EQ(Rewards::Object(name.c_str())->Find("Label")->GetComponent<engine::Text>()->text(), "DAILY REWARD");
    // The panel has to close again, or the next rifle's visit could not start from the corner
    // button.
    r.world.Back();
    r.world.StepSeconds(1.0f);
  }
}

TEST(RiflePageEarn, FollowingTheSocialPageGrantsTheRayGunOnceOverThePausedPanel) {
  Rewards r(engine::RenderBackend::Software);
  ASSERT_TRUE(r.StartPlaying());
  r.OpenRiflePageAt(RifleID::rayGun);
  ASSERT_TRUE(Rewards::Shown("Purchase17"));
  r.Screenshot("rifle_page_follow.png");
  // Held by reference, so the size checks further down see the links opened later in the test.
  const auto& opened = engine::UrlOpener::Of(r.world.engine()).opened();
  const int gacha = r.Plays("gacha");
  ASSERT_TRUE(r.TapShown("Purchase17"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.back(), Orvo::Encourage::Instagram::kWebProfilePrefix + "pellam_official")
      << "no social app on the desktop: the web page";
  r.world.StepSeconds(0.4f);
  EXPECT_FALSE(r.rifles()->IsOwn(RifleID::rayGun));
  // Not yet granted after 0.4 s, granted after 0.55 s. The panel keeps the time scale at 0, so a
  // delay counted in game time would not end here.
  r.world.StepSeconds(0.15f);  // 0.5 s of real time, the game paused
  EXPECT_TRUE(r.rifles()->IsOwn(RifleID::rayGun));
  EXPECT_EQ(r.Equipped(), RifleID::rayGun);
  // This stored mark is what keeps the reward to one grant; the next test sets it beforehand and
  // gets no rifle.
  EXPECT_EQ(engine::Prefs::GetInt(FollowInstagram::prefSharePromotion, 0), 1);
  EXPECT_TRUE(r.card()->IsShowing());
  EXPECT_EQ(r.card()->CurrentGun(), RifleID::rayGun);
  EXPECT_EQ(r.Plays("gacha"), gacha + 1);
  r.world.StepSeconds(0.3f);
  r.Screenshot("new_gun_card_over_panel.png");
  // 2.3 s since the card was seen, enough for it to close by itself even over the paused panel.
  r.world.StepSeconds(2.0f);
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the panel still holds the pause";
  EXPECT_FALSE(Rewards::Shown("Purchase17")) << "the page shows the ray gun as owned";

  // Called on the component because the owned rifle's button is no longer shown and cannot be
  // tapped. The link opens a second time, but neither card nor sound follows.
  r.Find<FollowInstagram>("Purchase17")->OpenPage();  // again
  r.world.StepSeconds(1.0f);
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_EQ(r.Plays("gacha"), gacha + 1) << "granted once";
  r.world.Back();
  r.world.StepSeconds(1.0f);
  EXPECT_EQ(r.Equipped(), RifleID::rayGun) << "played with the ray gun";
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(RiflePageEarn, AfterTheShareRewardTheFollowGrantsNothing) {
  Rewards r;
  ASSERT_TRUE(r.StartPlaying());
  // The follow and the share promotion use the same stored mark, so whichever comes first uses up
  // the reward.
  engine::Prefs::SetInt(FollowInstagram::prefSharePromotion, 1);  // the share promotion gave it
  r.OpenRiflePageAt(RifleID::rayGun);
  ASSERT_TRUE(r.TapShown("Purchase17"));
  // Twice the delay of the grant in the test before, so a rifle given late would still be noticed.
  r.world.StepSeconds(1.0f);
  EXPECT_EQ(engine::UrlOpener::Of(r.world.engine()).opened().size(), 1u) << "the page still opens";
  EXPECT_FALSE(r.card()->IsShowing());
  EXPECT_FALSE(r.rifles()->IsOwn(RifleID::rayGun)) << "this grant is the share's to give";
}

}  // namespace
}  // namespace quorl::app
