// The ads of the shipped game scene as a player meets them, on the scripted
// network with the publisher SDK running: the banner from stage 6, the skip
// tab and its promotion, the fail screen's bounce, the rifle bought with
// rewarded ads, an interstitial at a result exit, and the quit report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_scene_world.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/services/remote_settings_fake.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/ads/ads_purchaser.h"
#include "game/ads/ads_skip.h"
#include "game/ads/banner_controller.h"
#include "game/ads/interstitial_controller.h"
#include "game/ads/interstitial_showers.h"
#include "game/challenge/game_mode.h"
#include "game/core/stage_controller.h"
#include "game/core/stage_saver.h"
#include "game/results/grade_saver.h"
#include "game/results/result_buttons.h"
#include "game/rifles/rifle_saver.h"
#include "game/rifles/rifle_selector.h"
#include "game/shooting/cartridge.h"
#include "publisher/core/halcyx.h"

namespace quorl::app {
namespace {

using Format = engine::AdFormat;
using Kind = engine::AdEvent::Kind;

// A saved progress: `current` is the stage played, every stage before
// `challenge` cleared.
struct Progress {
  // The constructor writes both ids to the prefs unchecked, so a test can put `current` behind
  // `challenge` to replay a cleared stage.
  int current = 1;
  // Stages 1 to challenge - 1 are marked cleared: the default 1 clears nothing, 6 clears stages 1
  // to 5.
  int challenge = 1;
  // Ketchup already owned: no calendar preview at stage starts past the paint stage.
  bool ownKetchup = false;
};

// One launched game per object. The network, remote settings and prefs are set up in the callback
// given to `g`; the constructor body then looks up the scene's components, which belong to the
// scene and are not owned here. Ads move when a test says so: BringUpAds gets them requested, Load
// fills one, Reward plays out a rewarded one.
class AdsGame {
 public:
  // The lambda keeps `this` and uses `network`, so `network` has to be initialized before `g`. The
  // prefs are written in it too, ahead of the lookups in the body.
  explicit AdsGame(Progress progress = {}, engine::RenderBackend render = engine::RenderBackend::None)
      : network(std::make_shared<engine::ScriptedAdNetwork>()),
        g(render, engine::SystemLanguage::English, [this, progress](engine::Engine& e) {
          engine::SdkServices::InstallScripted(e, network);
          remote = &engine::FakeRemoteSettings::Install(e);
          engine::Prefs::SetInt("didTutorial", 1);
          engine::Prefs::SetInt("currentStage", progress.current);
          engine::Prefs::SetInt("challengeStage", progress.challenge);
          // Strictly below the challenge stage: that one stays uncleared, which makes it the
          // furthest stage still to be played.
          for (int id = 1; id < progress.challenge; ++id)
            engine::Prefs::SetBool("clearStage" + std::to_string(id), true);
          if (progress.ownKetchup) engine::Prefs::SetBool(RifleSaver::OwnKey(RifleID::ketchup), true);
          Pellam::InstallSdk(e);
        }) {
    // The saver and the controller are two components of the same scene object, hence the same
    // name twice.
    saver = g.Find<StageSaver>("StageController");
    stage = g.Find<StageController>("StageController");
    skip = g.Find<AdsSkip>("AdsSkip");
    controller = g.Find<InterstitialController>("InterstitialController");
  }

  // The network comes up and the SDK creates its ads (bids answered as asked).
  void BringUpAds() {
    // Initialization can be completed once the game has asked for it, so this waits for the call
    // first. The result of StepUntil is dropped; a launch that never asks shows up in the later
    // expectations of a test.
    g.world.StepUntil([this] { return network->CountCalls("Initialize ") > 0; }, 600);
    network->CompleteInitialization();
    g.world.StepUntil(
        [this] {
          // Empties the queue of bids until none is waiting. It runs again at each check, so bids
          // asked for in later frames are answered as well.
          while (network->AnswerBid(true)) {
          }
          // Both formats have been requested at this point, not filled. A test that needs an ad
          // ready calls Load for its format afterwards.
          return network->CountCalls("LoadAd REWARDED") > 0 && network->CountCalls("LoadAd INTER") > 0;
        },
        1200);
  }
  void Load(Format format) {
    // Answers the load with a fill; the step after it gives the game a frame to take notice before
    // the test goes on.
    network->AnswerLoad(format, true);
    g.world.Step();
  }
  // Needs a rewarded ad on screen. The reward is delivered before the close, and both before the
  // step, so the game meets them in one frame.
  void Reward() {
    network->Deliver(Kind::RewardReceived, Format::Rewarded);
    network->Deliver(Kind::Hidden, Format::Rewarded);
    g.world.Step();
  }
  Orvo::Third::Ads* ads() const { return Orvo::Third::Ads::Instance(); }
  // Counts the logged events of exactly this name. The closing quote is part of the needle, so
  // "skipStage" does not count a "skipStage3" line.
  int Events(const std::string& name) {
    const auto lines = engine::SdkServices::Of(g.world.engine()).events->Lines();
    const std::string needle = "\"name\":\"" + name + "\"";
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
  }
  engine::RectTransform* SkipRect() const { return skip ? skip->skipButtonRectTrans.get() : nullptr; }
  // Taps the named element where it is shown. A failed ASSERT leaves this helper but not the
  // calling test, which then runs on without the tap; this is also why the helper returns void.
  void TapCenterOf(const char* name) {
    engine::Vector2 at;
    ASSERT_TRUE(testing::GameSceneWorld::ShownCenter(name, at)) << name;
    g.world.Tap(at);
    g.world.Step();
  }

  // Declared before `g`, so it is there when the setup lambda installs it, and is released after
  // `g` is destroyed.
  std::shared_ptr<engine::ScriptedAdNetwork> network;
  // Set inside the setup lambda while `g` is built. Declared after `g`, its nullptr initializer
  // would run later and wipe the pointer.
  engine::FakeRemoteSettings* remote = nullptr;
  testing::GameSceneWorld g;
  StageSaver* saver = nullptr;
  StageController* stage = nullptr;
  AdsSkip* skip = nullptr;
  InterstitialController* controller = nullptr;
};

TEST(BannerInTheGame, ShowsFromChallengeStageSixHidesOnPauseAndComesBack) {
  struct Case {
    const char* what;
    Progress progress;
    bool atLaunch;
  };
  // The two cases sit on either side of the threshold, each with a game of its own. Stage 5 then
  // crosses it by clearing, so both end with a banner to pause.
  for (const Case c : {Case{"challenge stage 5", {5, 5}, false}, Case{"challenge stage 6", {6, 6}, true}}) {
    SCOPED_TRACE(c.what);
    AdsGame a(c.progress);
    a.BringUpAds();
    ASSERT_TRUE(a.g.StartPlaying());
    a.g.world.StepSeconds(6);  // the banner is created after the other ads
    EXPECT_EQ(a.network->CountCalls("ShowBanner") > 0, c.atLaunch);
    engine::SceneObject* band = engine::Scene::FindIncludingInactive("BannerBand");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->activeSelf(), c.atLaunch) << "the band is there with the banner";
    if (!c.atLaunch) {
      // Stage 5 cleared: the banner comes with the next stage.
      a.saver->Clear(5);
      a.g.world.Step();
      EXPECT_EQ(a.network->CountCalls("ShowBanner"), 0u) << "not before the stage changes";
      a.stage->PrepareNext();
      a.g.world.Step();
      EXPECT_EQ(a.network->CountCalls("ShowBanner"), 1u);
    }
    // Taken as a base because the resume has to add exactly one show to whatever came before. The
    // hide count is compared with a plain 1, which also proves that nothing hid the banner before
    // the pause.
    const size_t shown = a.network->CountCalls("ShowBanner");
    a.g.game()->Pause();
    a.g.world.Step();
    EXPECT_EQ(a.network->CountCalls("HideBanner"), 1u);
    EXPECT_FALSE(band->activeSelf());
    a.g.game()->Resume();
    a.g.world.Step(60);
    EXPECT_EQ(a.network->CountCalls("ShowBanner"), shown + 1);
    EXPECT_TRUE(band->activeSelf());
  }
}

TEST(BannerInTheGame, TheBandIsClearOfEveryButtonTextAndCard) {
  AdsGame a({6, 6});
  engine::SceneObject* band = engine::Scene::FindIncludingInactive("BannerBand");
  ASSERT_NE(band, nullptr);
  // This test never brings up the ads, so no banner would switch the band on; it is activated by
  // hand to be measured.
  band->SetActive(true);
  engine::Vector3 b[4];
  band->GetComponent<engine::RectTransform>()->GetWorldCorners(b);
  // Every text, button and card of the play screen, the result panel and the
  // lobby, shown at once.
  for (const char* name : {"ResultUI", "InGameUI", "LobbyUI", "RetryPanel"})
    engine::Scene::FindIncludingInactive(name)->SetActive(true);
  a.g.world.Step();
  int checked = 0;
  // Passing true takes in inactive objects too, so elements hidden at this moment are measured
  // along with the visible ones.
  for (engine::Component* c : a.g.scene->AllComponents<engine::Component>(true)) {
    const bool matters =
        dynamic_cast<engine::Text*>(c) || dynamic_cast<engine::Button*>(c) || c->sceneObject()->name() == "ResultCard";
    auto* rect = c->GetComponent<engine::RectTransform>();
    const std::string path = c->sceneObject()->path();
    // The lobby's full-screen tap surface and the dims are no buttons one
    // sees; the supply crate is placed as it falls (it lands above the band).
    if (!matters || !rect || path.find("TapToShoot") != std::string::npos || rect->size().y > 1500 ||
        path.find("/SupplyBox/") != std::string::npos)
      continue;
    engine::Vector3 r[4];
    rect->GetWorldCorners(r);
    ++checked;
    // The smaller y of two opposite corners is the lower edge even for a flipped rect. It may dip
    // half a unit below the band's top edge, b[1].y, to allow for rounding.
    EXPECT_GE(std::min(r[0].y, r[2].y), b[1].y - 0.5f) << path << " reaches into the banner band";
  }
  // Guards against an empty pass: if renamed objects or a wider filter left nothing to measure,
  // the loop alone would succeed.
  EXPECT_GT(checked, 60);
}

TEST(ExitReport, QuittingLogsTheMagazineOnlyInTheReloadMode) {
  struct Case {
    GameMode::Mode mode;
    int events;
  };
  for (const Case c : {Case{GameMode::Mode::reload, 1}, Case{GameMode::Mode::bulletChallenge, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    AdsGame a;
    a.g.Find<GameMode>("Game")->mode = c.mode;
    a.g.world.Step();
    engine::PlatformEvent quit;
    quit.kind = engine::PlatformEvent::Kind::Quit;
    // Pushing queues the quit; the step after it lets the engine handle it, so the events are
    // counted after that.
    a.g.world.engine().PushEvent(quit);
    a.g.world.Step();
    EXPECT_EQ(a.Events("exitBulletNum"), c.events);
  }
}

TEST(SkipTab, SlidesInOnTheFurthestStageGrowsAtTheSecondRetryAndShrinksElsewhere) {
  AdsGame a({3, 3});
  a.BringUpAds();
  ASSERT_TRUE(a.g.StartPlaying());
  engine::RectTransform* rect = a.SkipRect();
  ASSERT_NE(rect, nullptr);
  engine::SceneObject* bg = a.skip->sceneObject()->FindDeep("BGImage");
  engine::Text* text = a.skip->sceneObject()->FindDeep("TooHardText")->GetComponent<engine::Text>();
  EXPECT_TRUE(a.skip->IsButtonShown()) << "the first attempt of the furthest stage";
  EXPECT_EQ(rect->anchoredPosition(), AdsSkip::restPosition) << "slid in by the time the lines sway";

  // One row of the retry sequence: what is done, then the try count, whether the tab has left its
  // rest position, and whether it is promoting one frame later.
  struct Step {
    const char* what;
    std::function<void(AdsGame&)> act;
    int tries;
    bool slides;
    bool promoting;
  };
  const Step steps[] = {
      {"the first retry leaves it in place", [](AdsGame& g) { g.stage->PrepareThis(); }, 1, false, false},
      {"the second retry starts the promotion", [](AdsGame& g) { g.stage->PrepareThis(); }, 2, false, true},
      {"a third retry keeps it", [](AdsGame& g) { g.stage->PrepareThis(); }, 3, false, true},
  };
  // The rows share one game and build on each other: the tries go 1, 2, 3 and the promotion holds
  // from 2 on. Reordering them changes the expected numbers.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(a);
    a.g.world.Step();
    EXPECT_EQ(a.skip->ThisStageTry(), s.tries);
    EXPECT_EQ(rect->anchoredPosition() != AdsSkip::restPosition, s.slides);
    EXPECT_EQ(a.skip->IsPromoting(), s.promoting);
  }
  // IsPromoting turns true at once, but the growth is animated, so size and text alpha are
  // measured after a second.
  a.g.world.StepSeconds(1);
  EXPECT_EQ(bg->GetComponent<engine::RectTransform>()->sizeDelta(), (engine::Vector2{600, 216}));
  EXPECT_NEAR(text->color().a, 1, 1e-3);
  // The height at this instant is the base; 0.3 s later the text must be more than one unit above
  // it, so the check depends on where in the bounce these two moments fall.
  const float restY = text->GetComponent<engine::RectTransform>()->anchoredPosition().y;
  a.g.world.StepSeconds(0.3f);
  EXPECT_GT(text->GetComponent<engine::RectTransform>()->anchoredPosition().y, restY + 1) << "the text bounces";

  // Another stage (the player picked an earlier one): the promotion stops,
  // and a cleared stage offers no skip.
  a.saver->SetSavedCurrentStageID(2);
  a.stage->PrepareThis();
  a.g.world.StepSeconds(1);
  EXPECT_FALSE(a.skip->IsPromoting());
  EXPECT_EQ(bg->GetComponent<engine::RectTransform>()->sizeDelta(), (engine::Vector2{600, 110}));
  EXPECT_NEAR(text->color().a, 0, 1e-3);
  EXPECT_FALSE(a.skip->IsButtonShown()) << "stage 2 is cleared";
}

TEST(SkipTab, ShowingItAgainMidSlideRunsOneSlide) {
  AdsGame a({3, 3});
  ASSERT_TRUE(a.g.StartPlaying());
  engine::RectTransform* rect = a.SkipRect();
  // The tab is already at rest after StartPlaying. Showing it by hand starts a fresh slide, so the
  // 0.2 s below count from a known beginning.
  a.skip->ShowSkipButtonManually();
  a.g.world.StepSeconds(0.2f);
  const float midway = rect->anchoredPosition().x;
  EXPECT_GT(midway, AdsSkip::slideFrom.x);
  EXPECT_LT(midway, AdsSkip::restPosition.x);
  a.skip->ShowSkipButtonManually();
  // Checked without a step in between: the call itself must put the tab back at its start, not the
  // next frame.
  EXPECT_EQ(rect->anchoredPosition(), AdsSkip::slideFrom) << "the slide starts over";
  a.g.world.StepSeconds(0.2f);
  // The same 0.2 s from the same start must reach the same x, within 2 units. A leftover first
  // slide would pull it further along.
  EXPECT_NEAR(rect->anchoredPosition().x, midway, 2) << "one slide, at its own pace";
  // Kill returns how many tweens it stopped on the rect. It ends the slide as well, so it has to
  // stay the last check.
  EXPECT_EQ(engine::tween::Kill(rect), 1) << "a single slide runs";
}

TEST(SkipTab, IsNeverOfferedOnTheLastStage) {
  int last = 0;
  {
    // The probe game lives in its own block, so it is gone before the real one is launched with
    // the stage count read here.
    AdsGame probe;
    last = probe.saver->StageCount();
  }
  ASSERT_GT(last, 1);
  // Current and challenge are both the last stage, so it is uncleared and the furthest. Its being
  // last is then what keeps the tab away, not a clear.
  AdsGame a({last, last, true});
  ASSERT_TRUE(a.g.StartPlaying());
  EXPECT_FALSE(a.skip->IsButtonShown());
}

TEST(SkipTab, ASkipLogsRaisesTheStageAndClearsNothing) {
  AdsGame a({3, 3});
  a.BringUpAds();
  ASSERT_TRUE(a.g.StartPlaying());
  // Spends one try, 3 to 2, so that the restart to 3 after the skip can be told from a countdown
  // that was never touched.
  a.controller->TryToShowInterstitial(3);
  ASSERT_EQ(a.controller->Shower()->LeftTry(), 2);
  a.Load(Format::Rewarded);
  a.g.world.StepSeconds(0.5f);
  a.TapCenterOf("SkipButton");
  ASSERT_TRUE(a.ads()->isRewardShowing());
  // The game stands still while the ad is up, and the reward and close below must set the time
  // scale back to 1.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  a.Reward();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  for (const char* event : {"clearStage3", "ads_skip", "skipStage3"}) EXPECT_EQ(a.Events(event), 1) << event;
  EXPECT_EQ(a.Events("skipStage"), 1) << "the parameter event";
  EXPECT_EQ(a.saver->SavedChallengeStageID(), 4);
  EXPECT_EQ(a.saver->SavedCurrentStageID(), 4);
  EXPECT_FALSE(a.saver->IsClearStage(3)) << "skipped, not cleared";
  EXPECT_FALSE(a.g.Find<GradeSaver>("GradeSaver")->GetSavedGrade(3).has_value());
  EXPECT_EQ(a.controller->Shower()->LeftTry(), 3) << "the try countdown restarted";
  EXPECT_TRUE(a.g.world.StepUntil([&] { return a.g.AimingHorizontally(); }, 600)) << "stage 4 is played";
}

TEST(SkipTab, ARewardedSkipWithoutAnAdReadyDoesNothing) {
  AdsGame a({3, 3});
  a.BringUpAds();
  ASSERT_TRUE(a.g.StartPlaying());
  // BringUpAds got a rewarded ad requested, but Load was not called, so the tap finds none ready.
  a.TapCenterOf("SkipButton");
  a.g.world.Step(30);
  EXPECT_EQ(a.saver->SavedCurrentStageID(), 3);
  EXPECT_TRUE(a.skip->IsButtonShown()) << "the tab stays";
}

TEST(FailScreenSkip, BouncesHalfASecondAfterEveryThirdMiss) {
  AdsGame a({3, 3});
  ASSERT_TRUE(a.g.StartPlaying());
  // The fail screen is up when the stage is tried again (and the stage start
  // takes it down; it comes back with the next fail).
  engine::SceneObject* panel = engine::Scene::FindIncludingInactive("RetryPanel");
  panel->SetActive(true);
  auto* fail = a.g.Find<FailISShowTimeSkipButton>("FailISShowTime");
  ASSERT_NE(fail, nullptr);
  a.stage->PrepareThis();
  a.g.world.StepSeconds(0.5f);
  panel->SetActive(true);
  ASSERT_TRUE(fail->IsButtonShown());
  engine::RectTransform* rect = fail->skipButtonRectTrans.get();
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{FailISShowTimeSkipButton::restX, 264}));
  // The button rests at y 264; half a unit on top keeps rounding from counting as a jump.
  const auto jumping = [&] { return rect->anchoredPosition().y > 264.5f; };
  // Six misses cover two rounds, so the bounce is due at 3 and 6. Each miss is looked at after 0.4
  // s and 0.7 s, on both sides of the half-second delay.
  for (int miss = 1; miss <= 6; ++miss) {
    SCOPED_TRACE(miss);
    fail->OnPlayMiss();
    a.g.world.StepSeconds(0.4f);
    EXPECT_FALSE(jumping()) << "not within 0.5 s";
    a.g.world.StepSeconds(0.3f);
    EXPECT_EQ(jumping(), miss % 3 == 0);
    // Lets a bounce die down; otherwise the one from miss 3 could still be running when miss 4
    // expects a still button.
    a.g.world.StepSeconds(1.5f);
  }
  // Its plain retry: the same stage again.
  const int tries = a.skip->ThisStageTry();
  a.TapCenterOf("FailRetryButton");
  EXPECT_EQ(a.skip->ThisStageTry(), tries + 1);
  EXPECT_EQ(a.saver->SavedCurrentStageID(), 3);
}

TEST(PauseCloseAd, TheRemotePatternPicksTheClosesThatAskForAnAd) {
  AdsGame a;
  a.BringUpAds();
  ASSERT_TRUE(a.g.StartPlaying());
  // The pattern has stray spaces and an empty entry on purpose. Read as four entries that repeat,
  // closes 1, 4, 5 and 8 fall on a 0 and do not ask, 2 and 6 fall on the 1, and 3 and 7 on the
  // empty entry, which is expected to ask as well.
  a.remote->CompleteFetch(R"({"uiInterstitialPattern": " 0 , 1,,0"})");
  a.Load(Format::Interstitial);
  std::vector<int> asking;
  for (int close = 1; close <= 8; ++close) {
    a.g.game()->Pause();
    a.g.world.StepSeconds(0.5f);
    // Cleared right before the resume, so a refusal line found afterwards belongs to this close
    // and not to an earlier one.
    engine::Log::ClearLines();
    a.g.game()->Resume();
    // Within the ad manager's first 30 s each request is refused with a line.
    if (engine::Log::Contains("You are trying to show interstitial ad too frequently.")) asking.push_back(close);
    a.g.world.StepSeconds(1);
  }
  // The refusal line stands for a request just while the first 30 s last. Past them the list below
  // would no longer tell which closes asked.
  ASSERT_LT(engine::Time::realtimeSinceStartup(), 30);
  EXPECT_EQ(asking, (std::vector<int>{2, 3, 6, 7}));
}

TEST(RiflePurchase, TheLastOfThreeAdsBuysTheRifleWithoutEquippingIt) {
  engine::SceneObject* purchase = nullptr;
  AdsGame a;
  a.BringUpAds();
  ASSERT_TRUE(a.g.StartPlaying());
  // The saved number counts the ads still to watch, as the label "WATCH ADS 1" confirms. It is
  // written before the rifle page is opened.
  engine::Prefs::SetInt("prefrifle_modern1", 1);  // two of three watched before
  a.TapCenterOf("RifleButton");
  a.g.world.StepSeconds(1);
  auto* selector = a.g.Find<RifleSelector>("RifleSelector");
  while (selector->SelectedRifle() != RifleID::modern1) selector->SelectNext();
  a.g.world.StepSeconds(1);
  purchase = engine::Scene::FindIncludingInactive("Purchase11");
  ASSERT_TRUE(purchase->activeInHierarchy());
  auto* text = purchase->Find("WatchText")->GetComponent<engine::Text>();
  EXPECT_EQ(text->text(), "WATCH ADS 1");

  // No ad ready: the toast.
  a.TapCenterOf("Purchase11");
  a.g.world.Step(5);
  bool toast = false;
  // Passing false leaves out inactive texts, so the toast has to be on screen and not merely
  // present in the scene.
  for (engine::Text* t : a.g.scene->AllComponents<engine::Text>(false))
    toast = toast || t->text() == Orvo::Third::AdsPurchaser::loadingToast;
  EXPECT_TRUE(toast);

  // The refused tap must not have used up the purchase: with an ad loaded, the same button now
  // starts it.
  a.Load(Format::Rewarded);
  a.TapCenterOf("Purchase11");
  ASSERT_TRUE(a.ads()->isRewardShowing());
  a.Reward();
  auto* rifles = a.g.Find<RifleSaver>("RifleController");
  EXPECT_TRUE(rifles->IsOwn(RifleID::modern1));
  EXPECT_EQ(rifles->SavedCurrentRifle(), RifleID::defaultRifle) << "owned, not equipped";
  EXPECT_EQ(engine::Prefs::GetInt("prefrifle_modern1"), 3) << "ready for a new purchase";
  EXPECT_FALSE(purchase->activeInHierarchy()) << "an owned rifle has no purchase";
  EXPECT_EQ(a.Events("rifle_modern1"), 1);
  // The ad closed over an open pause panel, so its end must not restart the game; the resume below
  // does that.
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the open pause panel still holds the game";
  a.g.game()->Resume();
  a.g.world.StepSeconds(1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(ResultExitAd, AfterNextWithAnAdTheNextStageSwaysOnlyOnceTheAdClosed) {
  AdsGame a;
  a.BringUpAds();
  ASSERT_TRUE(a.g.StartPlaying());
  a.g.world.StepSeconds(31);  // the ad manager's first 30 s
  a.Load(Format::Interstitial);
  // The countdown starts at 3, and two tries bring it to 1, so the exit through Next is the one
  // that shows the ad.
  a.controller->Shower()->AddTry();  // two exits without an ad before
  a.controller->Shower()->AddTry();
  // The stage is cleared (a miss only spends a bullet here): the result's Next.
  auto* next = a.g.Find<NextButton>("NextButton");
  ASSERT_NE(next, nullptr);
  // Calls the handler directly, so the result panel need not be open and no stage has to be shot
  // through first.
  next->OnClick();
  a.g.world.Step();
  ASSERT_TRUE(a.ads()->isInterstitialShowing());
  // Five seconds give a stage start that ignores the ad ample time to set the lines swaying, so a
  // still aim here means it waits.
  a.g.world.StepSeconds(5);
  EXPECT_FALSE(a.g.AimingHorizontally()) << "nothing moves behind the ad";
  a.network->Deliver(Kind::Hidden, Format::Interstitial);
  a.g.world.Step();
  EXPECT_EQ(a.Events("ads_interstitial_result"), 1);
  // With the ad hidden, the held-back start must go on by itself, without another tap.
  EXPECT_TRUE(a.g.world.StepUntil([&] { return a.g.AimingHorizontally(); }, 600));
}

}  // namespace
}  // namespace quorl::app
