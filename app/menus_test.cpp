// The pause panel, its pages and the back key in the shipped game scene,
// driven as a player does: taps on the corner buttons, the dim, the arrows
// and the switches, and the back key.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "app/game_scene_world.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/challenge/game_mode.h"
#include "game/core/stage_saver.h"
#include "game/menus/announcements.h"
#include "game/menus/page_buttons.h"
#include "game/menus/pause_slider.h"
#include "game/menus/stage_selector.h"
#include "game/rifles/rifle_controller.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selector.h"
#include "lib/engage/status.h"
#include "lib/sound/sound_player.h"
#include "lib/ui/android_quit.h"
#include "lib/ui/android_ui_stacker.h"

namespace quorl::app {
namespace {

using testing::GameSceneWorld;

// Runs without a rendering back end, since these tests read component state and not pixels. The
// lookups go by object name and can be static because the scene search is itself static. Of gives
// null for a missing object or component.
struct Menus : GameSceneWorld {
  Menus() : GameSceneWorld(engine::RenderBackend::None) {}

  bool Tap(const char* name) { return TapShown(name); }
  // Taps a child of a page (arrow names repeat across pages).
  bool TapIn(const char* page, const char* child) {
    // Searching below the page picks the right arrow: StageSelector and RifleSelector both have a
    // NextButton, and a search of the whole scene could give the other one.
    engine::SceneObject* o = Object(page)->Find(child);
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    // A child can exist while its page is hidden, so it must be active in the hierarchy before a
    // tap is sent. Otherwise the tap would land on whatever lies at that spot.
    if (!rt || !o->activeInHierarchy()) {
      ADD_FAILURE() << page << "/" << child << " is not shown";
      return false;
    }
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 are opposite each other, so their midpoint is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    world.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    world.Step();
    return true;
  }
  // The extra frame lets the game act on the key before the caller checks anything.
  void Back() {
    world.Back();
    world.Step();
  }
  static bool Shown(const char* name) {
    engine::SceneObject* o = Object(name);
    return o && o->activeInHierarchy();
  }
  template <class T>
  static T* Of(const char* name) {
    engine::SceneObject* o = Object(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static float Alpha(const char* name) {
    auto* image = Of<engine::Image>(name);
    // No real alpha is negative, so a missing image fails the comparison instead of passing as
    // fully transparent.
    return image ? image->color().a : -1;
  }
  PauseSlider* slider() const { return Of<PauseSlider>("Slider"); }
  Game::PauseStatus pause() const { return game()->GamePauseStatus().Value(); }
  static Orvo::Android::AndroidUIStacker* stacker() { return Orvo::Android::AndroidUIStacker::Instance(); }
  float SliderX() const { return Of<engine::RectTransform>("Slider")->anchoredPosition().x; }
  // Opens the panel from the settings corner and lets it slide in.
  void OpenSettings() {
    // A failed ASSERT returns from this helper only, and the calling test goes on to its own
    // checks.
    ASSERT_TRUE(StartPlaying());
    ASSERT_TRUE(Tap("SettingButton"));
    // Long enough for the slide to finish, so positions and button centres read afterwards are
    // final.
    world.StepSeconds(0.8f);
  }
  void OpenRifles() {
    ASSERT_TRUE(StartPlaying());
    ASSERT_TRUE(Tap("RifleButton"));
    world.StepSeconds(0.8f);
  }
  StageSelector* stages() const { return Of<StageSelector>("StageSelector"); }
  RifleSelector* rifles() const { return Of<RifleSelector>("RifleSelector"); }
  static float ArrowAlpha(const char* page, const char* arrow) {
    return Object(page)->Find(arrow)->Find("Image")->GetComponent<engine::Image>()->color().a;
  }
  // Gives the number of the one hole picture shown, 0 when none is, and -1 when several are. With
  // holes 2 and 3 on, shown becomes 2 and then -1, and a further hole keeps it at -1, so an
  // overlap never passes for a valid picture.
  static int ShownHole() {
    engine::SceneObject* view = Object("ClearBulletHoleView");
    int shown = 0;
    for (int n = 1; n <= 4; ++n)
      if (view->Find("Hole" + std::to_string(n))->activeSelf()) shown = shown ? -1 : n;
    return shown;
  }
  // The right edge of the screen, outside the panel: the dim.
  void TapDim() {
    world.Tap({1040, 960});
    world.Step();
  }
};

TEST(PauseMenu, TheSettingsButtonDuringAimingPausesOnTheSettingsPageAndTheRifleButtonThenOnlySwitches) {
  Menus m;
  m.OpenSettings();
  EXPECT_EQ(m.pause(), Game::PauseStatus::GamePause);
  // The world still steps at time scale 0, and the slider reaches its end position all the same,
  // so the slide does not depend on scaled game time.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(m.slider()->IsShowing());
  EXPECT_FLOAT_EQ(m.SliderX(), m.slider()->to);
  EXPECT_TRUE(Menus::Shown("SettingPanel"));
  EXPECT_FALSE(Menus::Shown("RiflePanel"));
  // The icon of the open page is at full strength and the other is dimmed to 0.2. The two swap
  // when the page changes, and both return to 1 on resume.
  EXPECT_FLOAT_EQ(Menus::Alpha("SettingIconImage"), 1);
  EXPECT_FLOAT_EQ(Menus::Alpha("RifleIconImage"), 0.2f);
  EXPECT_EQ(Menus::stacker()->Count(), 1);

  ASSERT_TRUE(m.Tap("RifleButton"));
  EXPECT_TRUE(Menus::Shown("RiflePanel"));
  EXPECT_FALSE(Menus::Shown("SettingPanel"));
  EXPECT_FLOAT_EQ(Menus::Alpha("RifleIconImage"), 1);
  EXPECT_FLOAT_EQ(Menus::Alpha("SettingIconImage"), 0.2f);
  EXPECT_EQ(m.pause(), Game::PauseStatus::GamePause);
  EXPECT_EQ(Menus::stacker()->Count(), 1) << "switching pages does not pause or stack again";
}

TEST(PauseMenu, ADimTapAndTheBackKeyResumeAlike) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "dim tap");
    // A fresh world for each way of closing, so that the dim's fade is checked on a first pause
    // both times.
    Menus m;
    m.OpenSettings();
    EXPECT_NEAR(Menus::Alpha("PauseBG"), PauseBGButton::kShownAlpha, 1e-3)
        << "the dim fades in on the first pause, though it is enabled inside the pause dispatch";
    if (byBackKey) {
      m.Back();
    } else {
      m.TapDim();
    }
    // The pause state, the time scale and the back stack change at once on closing, while the
    // panel itself is still sliding out.
    EXPECT_EQ(m.pause(), Game::PauseStatus::GameResume);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(m.slider()->IsShowing());
    EXPECT_FALSE(Menus::stacker()->IsUIStacked());
    EXPECT_FLOAT_EQ(Menus::Alpha("SettingIconImage"), 1);
    EXPECT_FLOAT_EQ(Menus::Alpha("RifleIconImage"), 1);
    m.world.StepSeconds(0.5f);
    EXPECT_TRUE(Menus::Shown("PauseUI")) << "still sliding out";
    // Together with the 0.5 s above this makes 0.8 s, so the panel is hidden somewhere between 0.5
    // and 0.8 s after closing.
    m.world.StepSeconds(0.3f);
    EXPECT_FALSE(Menus::Shown("PauseUI"));
    EXPECT_LT(m.SliderX(), -900.0f);
    EXPECT_TRUE(m.AimingHorizontally());
    // With the panel gone the stack is empty, so the same key that closed it now reaches the quit
    // dialog.
    m.Back();
    EXPECT_TRUE(Menus::Of<Orvo::UI::AndroidQuit>("QuitDialog")->IsShowing()) << "nothing stacked: offer to quit";
  }
}

TEST(PauseMenu, CornerButtonsOnlyClickWhileAStageIsBeingFinished) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  m.LockBoth();
  // The statuses are listed in the order the game passes through them after the shot. Each wait
  // starts where the last one ended, so a different order could miss one and time out.
  for (Game::Status status : {Game::Status::PlayHit, Game::Status::PlayEnd, Game::Status::StageEnd}) {
    SCOPED_TRACE(static_cast<int>(status));
    ASSERT_TRUE(m.world.StepUntil([&] { return m.status() == status; }, 1200));
    // The handlers are called directly, so the check reaches them even where another element
    // covers the button.
    Menus::Of<SettingButton>("SettingButton")->OnClick();
    Menus::Of<RifleButton>("RifleButton")->OnClick();
    EXPECT_NE(m.pause(), Game::PauseStatus::GamePause);
  }
}

TEST(PauseMenu, ReopenedDuringTheSlideOutItSlidesBackAndStaysOpen) {
  Menus m;
  m.OpenSettings();
  m.TapDim();
  // Still inside the slide-out, which lasts more than 0.5 s. The full second after reopening runs
  // well past the moment the first slide-out would have hidden the panel, so a leftover hide would
  // be noticed.
  m.world.StepSeconds(0.3f);
  ASSERT_TRUE(m.Tap("SettingButton"));
  m.world.StepSeconds(1.0f);
  EXPECT_TRUE(Menus::Shown("PauseUI")) << "the slide-out's end does not hide the reopened panel";
  EXPECT_FLOAT_EQ(m.SliderX(), m.slider()->to);
  EXPECT_EQ(Menus::stacker()->Count(), 1);
}

TEST(SettingSwitches, TogglingTwiceReturnsTheStoredSwitchAndTheLabel) {
  struct Case {
    const char* button;
    const char* key;
    const char* word;
  };
  // The stored values read backwards: 1 means switched off and 0 means on. A game with nothing
  // stored shows ON.
  for (const Case c : {Case{"SoundToggle", "orvo_effect", "Sound"}, Case{"HapticToggle", "orvo_haptic", "Haptic"}}) {
    SCOPED_TRACE(c.button);
    Menus m;
    m.OpenSettings();
    auto* label = Menus::Object(c.button)->Find("ToggleText")->GetComponent<engine::Text>();
    const std::string on = std::string("<color=#4F3F25FF>") + c.word + "</color> <color=#ED1B3EFF>ON</color>";
    EXPECT_EQ(label->text(), on);
    ASSERT_TRUE(m.Tap(c.button));
    // The default passed here is the opposite of the expected value, so a key that was never
    // written fails the check. The second read below does the same with a default of 1.
    EXPECT_EQ(engine::Prefs::GetInt(c.key, 0), 1);
    EXPECT_EQ(label->text(), std::string("<color=#4F3F25FF>") + c.word + "</color> <color=#0A0A0A4C>OFF</color>");
    ASSERT_TRUE(m.Tap(c.button));
    EXPECT_EQ(engine::Prefs::GetInt(c.key, 1), 0);
    EXPECT_EQ(label->text(), on);
  }
}

TEST(StagePage, OnTheChallengeStageBothStepsAreRefusedAndTheNextArrowIsFaint) {
  Menus m;
  m.OpenSettings();
  // Plays gives -1 when nothing records sounds; this makes sure the counts compared below are real
  // ones.
  ASSERT_GE(m.Plays("wrong"), 0) << "the test world records sounds";
  // On a new save, stage 1 is both the selected and the furthest stage. There is nothing before
  // it, so that arrow is hidden; stage 2 exists but is not reached yet, so the other arrow is only
  // faint.
  EXPECT_FLOAT_EQ(Menus::ArrowAlpha("StageSelector", "PreviousButton"), StageSelector::kHiddenAlpha);
  EXPECT_FLOAT_EQ(Menus::ArrowAlpha("StageSelector", "NextButton"), StageSelector::kUnreachedAlpha);
  const int wrong = m.Plays("wrong");
  m.stages()->SelectPrevious();
  m.stages()->SelectNext();
  // Each refused step plays the sound once, and the selection stays where it was.
  EXPECT_EQ(m.Plays("wrong"), wrong + 2);
  EXPECT_EQ(m.stages()->SelectedStage(), 1);
}

TEST(StagePage, AllClearedOnTheLastStageTheNextArrowIsHiddenAndRefuses) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  StageSaver* saver = Menus::Of<StageSaver>("StageController");
  const int count = saver->StageCount();
  // Written after play has begun but before the panel opens, because the page takes its stage from
  // the stored records when it is opened.
  engine::Prefs::SetInt("challengeStage", count);
  engine::Prefs::SetInt("currentStage", count);
  ASSERT_TRUE(m.Tap("SettingButton"));
  EXPECT_EQ(m.stages()->SelectedStage(), count);
  // At the end of the list the arrow is hidden and not faint: there is no later stage, reached or
  // unreached.
  EXPECT_FLOAT_EQ(Menus::ArrowAlpha("StageSelector", "NextButton"), StageSelector::kHiddenAlpha);
  EXPECT_FLOAT_EQ(Menus::ArrowAlpha("StageSelector", "PreviousButton"), 1);
  const int wrong = m.Plays("wrong");
  m.stages()->SelectNext();
  EXPECT_EQ(m.Plays("wrong"), wrong + 1);
  EXPECT_EQ(m.stages()->SelectedStage(), count);
}

TEST(StagePage, GradeAndHolePicturesFollowTheStoredRecords) {
  struct Case {
    int grade;  // -1: none stored
    int holes;
    bool gradeShown;
    int picture;  // 0: none
  };
  // A grade picture shows for the stored grades 0 to 3 here, but not for 7 or a missing record.
  // Hole counts 1 to 3 pick the picture of that number, 7 is held at picture 4, and 0 or -3 show
  // none.
  const Case cases[] = {{7, -3, false, 0}, {0, 1, true, 1}, {1, 2, true, 2},
                        {2, 3, true, 3},   {3, 7, true, 4}, {-1, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "grade " << c.grade << " holes " << c.holes);
    Menus m;
    ASSERT_TRUE(m.StartPlaying());
    // The page opens on stage 1. With stage 3 as the furthest, a single step forward is allowed
    // and lands on stage 2, whose records are set here.
    engine::Prefs::SetInt("challengeStage", 3);
    // For -1 the key is left unset, so that case tests a record that does not exist rather than
    // one with an odd value.
    if (c.grade >= 0) engine::Prefs::SetInt("gradeStage2", c.grade);
    engine::Prefs::SetInt("clearBulletNum2", c.holes);
    ASSERT_TRUE(m.Tap("SettingButton"));
    m.world.StepSeconds(0.8f);
    ASSERT_TRUE(m.TapIn("StageSelector", "NextButton"));
    ASSERT_EQ(m.stages()->SelectedStage(), 2);
    auto* grade = Menus::Of<engine::Image>("GradeImage");
    EXPECT_EQ(grade->enabled(), c.gradeShown);
    EXPECT_EQ(Menus::ShownHole(), c.picture);
  }
}

TEST(StagePage, AStoredStageBeyondTheListOpensOnAValidStage) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  StageSaver* saver = Menus::Of<StageSaver>("StageController");
  // Five past the end: with 20 stages the record would say 25. The test asks only for some stage
  // within the list and a picture for it, not for a particular one.
  engine::Prefs::SetInt("currentStage", saver->StageCount() + 5);
  ASSERT_TRUE(m.Tap("SettingButton"));
  EXPECT_GE(m.stages()->SelectedStage(), 1);
  EXPECT_LE(m.stages()->SelectedStage(), saver->StageCount());
  EXPECT_NE(Menus::Of<engine::Image>("StageImage")->sprite(), nullptr);
}

TEST(StagePage, AnotherStagePickedIsPlayedAtResume) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  // Stages up to 4 can now be browsed, so two steps from stage 1 reach 3. The pause between the
  // taps lets the first scroll finish.
  engine::Prefs::SetInt("challengeStage", 4);
  ASSERT_TRUE(m.Tap("SettingButton"));
  m.world.StepSeconds(0.8f);
  ASSERT_TRUE(m.TapIn("StageSelector", "NextButton"));
  m.world.StepSeconds(0.4f);
  ASSERT_TRUE(m.TapIn("StageSelector", "NextButton"));
  EXPECT_EQ(m.stages()->SelectedStage(), 3);
  // Closing the panel is what puts the picked stage into play; the saved current stage is checked
  // once an aim sways again.
  m.TapDim();
  EXPECT_TRUE(m.world.StepUntil([&] { return m.AimingHorizontally(); }, 1200));
  EXPECT_EQ(Menus::Of<StageSaver>("StageController")->SavedCurrentStageID(), 3);
}

TEST(StagePage, ABrowseRightAfterTheFirstOpeningLeavesThePictureAtRest) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  engine::Prefs::SetInt("challengeStage", 3);
  auto* holder = Menus::Of<engine::RectTransform>("StageHolder");
  // Measured before the page is ever opened, so no scroll can have moved the picture yet. A browse
  // that took a position in mid-movement for the resting place would leave it shifted after the
  // step back.
  const float rest = holder->anchoredPosition().x;
  ASSERT_TRUE(m.Tap("SettingButton"));
  m.stages()->SelectNext();  // within 0.2 s of the page's first start
  m.world.StepSeconds(0.6f);
  m.stages()->SelectPrevious();
  m.world.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(holder->anchoredPosition().x, rest);
}

TEST(RiflePage, BrowsingEquipsOnlyAnOwnedRifleAtResume) {
  // Rifle 5 is browsed to but not owned, so the default rifle 1 stays equipped and no change is
  // sent. Rifle 3 is owned, so it is equipped with exactly one change.
  struct Case {
    const char* name;
    int browseTo;
    int equipped;
    int equips;
  };
  for (const Case c : {Case{"unowned 5", 5, 1, 0}, Case{"owned 3", 3, 3, 1}}) {
    SCOPED_TRACE(c.name);
    Menus m;
    ASSERT_TRUE(m.StartPlaying());
    auto* saver = Menus::Of<RifleSaver>("RifleController");
    saver->SetOwn(static_cast<RifleID>(3));
    int changes = 0;
    // Counting the changes catches what the saved rifle alone would hide, such as equipping the
    // same rifle twice or announcing a refused one.
    auto sub = saver->savedCurrentRifleChangeStreamAsObservable().Subscribe([&](const Rifle*) { ++changes; });
    ASSERT_TRUE(m.Tap("RifleButton"));
    m.world.StepSeconds(0.8f);
    // Starts at 1 because the page opens on rifle 1: reaching 5 takes four taps, and reaching 3
    // takes two.
    for (int i = 1; i < c.browseTo; ++i) {
      ASSERT_TRUE(m.TapIn("RifleSelector", "NextButton"));
      m.world.StepSeconds(0.4f);
    }
    // Browsing selects a rifle whether or not it is owned; ownership decides only at resume.
    EXPECT_EQ(static_cast<int>(m.rifles()->SelectedRifle()), c.browseTo);
    m.Back();
    m.world.Step(2);
    EXPECT_EQ(static_cast<int>(saver->SavedCurrentRifle()), c.equipped);
    EXPECT_EQ(changes, c.equips);
  }
}

TEST(RiflePage, ReopenedWithinTheSlideOutItRebindsToTheEquippedRifle) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  auto* saver = Menus::Of<RifleSaver>("RifleController");
  saver->SetOwn(static_cast<RifleID>(3));
  ASSERT_TRUE(m.Tap("RifleButton"));
  // Two steps go from rifle 1 to the owned rifle 3, which the back key then equips.
  m.rifles()->SelectNext();
  m.rifles()->SelectNext();
  m.Back();
  ASSERT_EQ(static_cast<int>(saver->SavedCurrentRifle()), 3);
  // Short enough that the panel is still sliding out, so the page has not been disabled between
  // the two openings.
  m.world.StepSeconds(0.3f);
  ASSERT_TRUE(m.Tap("RifleButton"));
  EXPECT_EQ(static_cast<int>(m.rifles()->SelectedRifle()), 3) << "rebound though the binder stayed enabled";
  // Two steps from 3 lead to 5, which shows that browsing counts on from the equipped rifle. Rifle
  // 5 is not owned, so closing again leaves 3 equipped.
  m.rifles()->SelectNext();
  m.rifles()->SelectNext();
  EXPECT_EQ(static_cast<int>(m.rifles()->SelectedRifle()), 5);
  m.Back();
  m.world.Step(2);
  EXPECT_EQ(static_cast<int>(saver->SavedCurrentRifle()), 3);
}

TEST(RiflePage, ListsEveryRifleAndShowsAPlaceholderForAnUnownedOne) {
  Menus m;
  m.OpenRifles();
  EXPECT_EQ(m.rifles()->display.size(), 22u);
  EXPECT_FALSE(Menus::Shown("Purchase01")) << "the default rifle is the player's";
  // Display indices start at 0, so 21 steps go from the first of the 22 rifles to the last, at
  // index 21.
  for (int i = 1; i < 22; ++i) m.rifles()->SelectNext();
  EXPECT_EQ(m.rifles()->DisplayIndexOf(m.rifles()->SelectedRifle()), 21);
  EXPECT_FLOAT_EQ(Menus::ArrowAlpha("RifleSelector", "NextButton"), RifleSelector::kHiddenAlpha);
  const int wrong = m.Plays("wrong");
  m.rifles()->SelectNext();
  EXPECT_EQ(m.Plays("wrong"), wrong + 1);
  EXPECT_TRUE(Menus::Shown("Purchase22"));
  // Gives the fade time to end. A fade that always finished at full strength would make an unowned
  // rifle look like the player's own.
  m.world.StepSeconds(0.3f);
  EXPECT_NEAR(Menus::Of<engine::Image>("RifleImage")->color().a, RifleSelector::kUnownedAlpha, 1e-3)
      << "the scroll fade ends at the unowned alpha";
}

TEST(RiflePage, APurchaseListTooShortOrARifleOffTheDisplayShowsNoPurchaseObject) {
  Menus m;
  m.OpenRifles();
  auto* contents = Menus::Of<RifleContents>("RifleContents");
  auto* saver = Menus::Of<RifleSaver>("RifleController");
  // Three entries cover the indices 0 to 2, while rifle 5 sits at index 4. UpdateUI has to cope
  // with an index past the end and show no purchase object at all, which the loop checks by name
  // from Purchase01 to Purchase22.
  contents->purchaseMethod.resize(3);  // a short authored list
  contents->UpdateUI(*saver->RecordOf(static_cast<RifleID>(5)));
  for (int i = 1; i <= 22; ++i) EXPECT_FALSE(Menus::Shown(fmt::format("Purchase{:02d}", i).c_str())) << i;
  contents->purchaseMethod.resize(22);
  m.rifles()->display.pop_back();  // rifle 22 is no longer listed: index -1
  contents->UpdateUI(*saver->RecordOf(static_cast<RifleID>(22)));
  EXPECT_FALSE(Menus::Shown("Purchase22"));
  // An index of -1 must not fall back on the first entry either.
  EXPECT_FALSE(Menus::Shown("Purchase01"));
}

TEST(RiflePage, TheSecondLineShowsTheCalibreOrInTheReloadModeTheCapacity) {
  Menus m;
  m.OpenRifles();
  auto* text = Menus::Object("BulletContents")->Find("BulletText")->GetComponent<engine::Text>();
  // The shipped scene plays the reload mode; the calibre line is the other mode's.
  Menus::Of<GameMode>("Game")->mode = GameMode::Mode::nonereload;
  // Called after each change of mode, so that the text is built again for that mode.
  m.rifles()->UpdateUI();
  EXPECT_EQ(text->text(), "<color=#4F3F2580>Size</color> <color=#4F3F25FF>1.3mm</color>");
  EXPECT_EQ(Menus::Of<engine::Text>("SpeedText")->text(),
            "<color=#4F3F2580>Speed</color> <color=#4F3F25FF>100%</color>");
  Menus::Of<GameMode>("Game")->mode = GameMode::Mode::reload;
  m.rifles()->UpdateUI();
  // In the reload mode the line is the bare capacity, without the label and colour tags of the
  // other mode.
  EXPECT_EQ(text->text(), "15");
}

TEST(BackKey, TheNoticeOverThePanelClosesFirstAndThePanelStaysStacked) {
  Menus m;
  ASSERT_TRUE(m.StartPlaying());
  auto* notice = Menus::Of<Notice>("Notice");
  // The notice goes on the back stack first and the panel after it. Hiding the notice must take
  // away its own entry and leave the slider on top, so that the next back key closes the panel.
  notice->Show();
  ASSERT_TRUE(Menus::Of<SettingButton>("SettingButton"));
  Menus::Of<SettingButton>("SettingButton")->OnClick();
  m.world.Step();
  notice->Hide();
  EXPECT_EQ(Menus::stacker()->Top(), m.slider());
  m.Back();
  EXPECT_EQ(m.pause(), Game::PauseStatus::GameResume);
}

TEST(BackKey, AQuitDialogClosedJustBeforeThePanelOpensKeepsTheGamePaused) {
  for (bool quitFirst : {true, false}) {
    SCOPED_TRACE(quitFirst ? "quit dialog cancelled, panel opened within 0.2 s" : "quit dialog over the open panel");
    Menus m;
    ASSERT_TRUE(m.StartPlaying());
    auto* quit = Menus::Of<Orvo::UI::AndroidQuit>("QuitDialog");
    if (quitFirst) {
      // Nothing is stacked yet, so the back key opens the quit dialog. It is cancelled and the
      // panel opened with no frame in between, so the dialog's closing overlaps the new pause.
      m.Back();
      quit->Cancel();
      Menus::Of<SettingButton>("SettingButton")->OnClick();
    } else {
      Menus::Of<SettingButton>("SettingButton")->OnClick();
      quit->Show();
      quit->Cancel();
    }
    // Outlasts the closing of the dialog. If its end simply set the time scale back to 1, the game
    // would run behind the open panel.
    m.world.StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the panel still holds the pause";
    m.Back();
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST(Notice, NotOnTheInstallationDayOnceFromTheNextDay) {
  for (int day : {0, 1}) {
    SCOPED_TRACE(day);
    Menus m;
    auto* status = Orvo::Application::Status::Instance();
    ASSERT_NE(status, nullptr);
    status->RetentionDay();
    // Set before the first frame is stepped, so the notice finds this day when it starts.
    status->retention->day = day;
    m.world.Step(2);
    auto* notice = Menus::Of<Notice>("Notice");
    EXPECT_EQ(notice->IsShowing(), day > 0);
    // The key is stored only when the notice has been shown, so the installation day does not use
    // it up.
    EXPECT_EQ(engine::Prefs::HasKey(notice->PrefKey()), day > 0);
    if (day > 0) {
      EXPECT_EQ(Menus::stacker()->Top(), notice);
      m.Back();
      m.world.StepSeconds(0.3f);
      EXPECT_FALSE(notice->IsShowing());
      EXPECT_FALSE(Menus::Shown("Dialog"));
      // Run again by hand to stand for a new start. The stored key is still there, so the notice
      // must stay shut.
      notice->onStart();  // a later launch on the same version
      EXPECT_FALSE(notice->IsShowing());
    }
  }
}

TEST(Message, ABannerEnabledTwiceRestartsFromTheBeginning) {
  Menus m;
  m.world.Step();
  // The banner, not a stage's object of the same name.
  engine::SceneObject* banner = Menus::Object("Canvas")->FindDeep("Message");
  banner->SetActive(true);
  m.world.StepSeconds(1.0f);
  banner->SetActive(false);
  // Switched off and on a second into the first showing, so the new one begins while the old one's
  // hide is still to come.
  banner->SetActive(true);
  m.world.Step();
  EXPECT_LT(banner->transform().localScale().y, 0.5f) << "grows in again";
  EXPECT_LT(Menus::Of<engine::Image>("BG")->color().a, 0.5f);
  // The banner hides between 1.0 and 1.6 s after it starts. The first showing's hide would
  // therefore have fallen within 0.6 s of the restart, and a banner still up after a full second
  // shows that it was dropped. The 0.6 s below completes the second showing.
  m.world.StepSeconds(1.0f);
  EXPECT_TRUE(banner->activeSelf()) << "the first showing's hide was killed";
  m.world.StepSeconds(0.6f);
  EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace quorl::app
