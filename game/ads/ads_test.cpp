// The ads facade, its adapter and the interstitial pacing through the real
// loop: the scripted network reports on its own threads, the SDK's dispatcher
// hands the reports to the main thread, and the ad manager applies its own
// 30 s interval.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/scene/component.h"
#include "engine/time/time.h"
#include "game/ads/ads_test_world.h"

namespace quorl {
namespace {

using testing::AdsWorld;
using testing::AdsWorldOptions;
using Format = engine::AdFormat;
using Kind = engine::AdEvent::Kind;

// A component that asks for ads and counts what comes back.
class AdCaller : public engine::Component {
 public:
  int shows = 0, refusals = 0, rewards = 0, closes = 0;
  void AskRewarded() {
    // Passing the caller itself as the owner of the callbacks is what lets the facade drop them
    // once the caller is destroyed.
    Orvo::Third::Ads::Instance()->ShowRewardedVideo(
        *this, [this](bool started) { started ? ++shows : ++refusals; }, [this](bool) { ++rewards; });
  }
  void AskRewardedOnlyReward() {
    Orvo::Third::Ads::Instance()->ShowRewardedVideo(*this, [this](bool) { ++rewards; });
  }
  void AskInterstitial() {
    Orvo::Third::Ads::Instance()->ShowInterstitial(
        *this, [this](bool started) { started ? ++shows : ++refusals; }, [this] { ++closes; });
  }
};

AdCaller* AddCaller(AdsWorld& w) { return w.world->scene()->CreateObject("Caller")->AddComponent<AdCaller>(); }

// Each row builds on the countdown and close time left by the rows before it. With [3, 2] the
// first three exits take 3 down to 0. The fourth asks and is refused, so the count runs on to -1
// and the cursor stays at 0. The close at the fifth exit moves the cursor to 1 and loads 2; the
// close at the eighth wraps it to 0 and loads 3.
TEST(InterstitialTryRule, CountsDownOnEveryExitAndMovesOnOnlyWhenAnAdCloses) {
  AdsWorld w;  // showOnTry [3, 2]
  ASSERT_NE(w.controller, nullptr);
  ASSERT_NE(w.tries, nullptr);
  struct Exit {
    const char* what;
    float at;          // seconds after start-up
    bool adReady;      // the network has an interstitial loaded
    bool shows;        // the manager starts one
    bool refusedLine;  // the manager's interval log line
    int leftAfter;     // after the exit, and after the close when one showed
    int cursorAfter;
  };
  // The times must rise from row to row, as StepTo cannot go back. The manager's 30 s run from the
  // close at about 31 s, so 33 s is refused and 62 s is let through.
  const Exit exits[] = {
      {"1st exit, no ad", 5, false, false, false, 2, 0},
      {"2nd exit, no ad", 6, false, false, false, 1, 0},
      {"3rd exit, no ad: the countdown reaches 0", 7, false, false, false, 0, 0},
      {"4th exit, an ad, inside the manager's first 30 s: refused", 10, true, false, true, -1, 0},
      {"5th exit, an ad, after 30 s: shown and closed", 31, true, true, false, 2, 1},
      {"6th exit", 32, true, false, false, 1, 1},
      {"7th exit: through, but 30 s have not passed since the close", 33, true, false, true, 0, 1},
      {"8th exit, 30 s after the close: shown", 62, true, true, false, 3, 0},
  };
  int shown = 0;
  for (const Exit& e : exits) {
    SCOPED_TRACE(e.what);
    w.StepTo(e.at);
    // An ad left ready by a refused exit serves the next one.
    if (e.adReady && !w.adapter->DidInterstitailLoad()) w.Load(Format::Interstitial);
    // A refusal logged by an earlier exit would otherwise satisfy the check below.
    engine::Log::ClearLines();
    w.controller->TryToShowInterstitial(1);
    EXPECT_EQ(engine::Log::Contains("You are trying to show interstitial ad too frequently."), e.refusedLine);
    EXPECT_EQ(w.ads->isInterstitialShowing(), e.shows);
    if (e.shows) {
      ++shown;
      w.End(Format::Interstitial, Kind::Hidden);
    } else {
      w.Step();
    }
    EXPECT_EQ(w.Shown(Format::Interstitial), static_cast<size_t>(shown));
    EXPECT_EQ(w.tries->LeftTry(), e.leftAfter);
    EXPECT_EQ(w.tries->ShowOnTryCursor(), e.cursorAfter);
    EXPECT_EQ(w.Events("ads_interstitial_result"), shown) << "one event per shown ad";
  }
}

// Two exits take 3 down to 1. The reset loads 3 again from the unchanged cursor; moving on in the
// list would give 2.
TEST(InterstitialTryRule, ARewardedSkipRestartsTheCurrentCountdown) {
  AdsWorld w;
  w.controller->TryToShowInterstitial(1);
  w.controller->TryToShowInterstitial(1);
  EXPECT_EQ(w.tries->LeftTry(), 1);
  w.controller->ResetInterstitial();
  EXPECT_EQ(w.tries->LeftTry(), 3);
  EXPECT_EQ(w.tries->ShowOnTryCursor(), 0);
}

// Interval 0 takes the manager's pacing out of the way. Each exit then brings the count from 1 to
// 0 and shows, and the close loads 1 again.
TEST(InterstitialTryRule, AnEmptyListIsLoggedAndCountsAsOne) {
  AdsWorldOptions o;
  o.showOnTry = "[]";
  o.interstitialInterval = 0;
  AdsWorld w(o);
  EXPECT_TRUE(engine::Log::Contains("[ TryInterstitialShower ] : \"result\" has an empty showOnTry"));
  EXPECT_EQ(w.tries->LeftTry(), 1);
  for (int exit = 1; exit <= 2; ++exit) {
    SCOPED_TRACE(exit);
    w.Load(Format::Interstitial);
    w.controller->TryToShowInterstitial(1);
    ASSERT_TRUE(w.ads->isInterstitialShowing()) << "every exit with an ad shows it";
    w.End(Format::Interstitial, Kind::Hidden);
    EXPECT_EQ(w.tries->LeftTry(), 1);
  }
}

// The size of showOnTime is the wait, 60 s, and the minus sign lets the first check go ahead
// without it. As 60 s is longer than the manager's 30 s, the quiet checks at 31 s and 59.5 s come
// from the shower's own rule.
TEST(InterstitialTimeRule, ANegativeIntervalShowsAtOnceThenWaitsItAfterEachClose) {
  AdsWorld w;    // showOnTime -60
  w.StepTo(31);  // past the manager's own first 30 s
  w.Load(Format::Interstitial);
  EXPECT_TRUE(w.times->ReserveColdShow());
  w.times->CheckTimeAndShow();
  ASSERT_TRUE(w.ads->isInterstitialShowing()) << "the first check shows at once";
  // Time spent under the ad tells the close from the show as the starting point: 59.5 s after the
  // close is already about 61.5 s after the show, yet no ad may come.
  w.StepSeconds(2);
  w.End(Format::Interstitial, Kind::Hidden);
  const float closedAt = w.now();
  EXPECT_EQ(w.Events("ads_interstitial_result_time"), 1);
  EXPECT_FALSE(w.times->ReserveColdShow());
  // With the next ad ready before the first check, a quiet check cannot be put down to a missing
  // ad.
  w.Load(Format::Interstitial);
  struct Check {
    float after;  // seconds after the close
    bool shows;
  };
  for (const Check c : {Check{31, false}, Check{59.5f, false}, Check{60.5f, true}}) {
    SCOPED_TRACE(c.after);
    w.StepTo(closedAt + c.after);
    w.times->CheckTimeAndShow();
    EXPECT_EQ(w.ads->isInterstitialShowing(), c.shows);
  }
}

// The wait is the absolute value of showOnTime. That of INT_MIN is one more than INT_MAX and does
// not fit in an int, so the expected wait stops at INT_MAX.
TEST(InterstitialTimeRule, LeftTimeNeverOverflows) {
  AdsWorld w;
  struct Case {
    int showOnTime;
    int atStart;
  };
  for (const Case c : {Case{60, 60}, Case{-60, 60}, Case{0, 0}, Case{INT_MAX, INT_MAX}, Case{INT_MIN, INT_MAX}}) {
    SCOPED_TRACE(c.showOnTime);
    w.times->showOnTime = c.showOnTime;
    w.times->Reset();
    EXPECT_EQ(w.times->LeftTime(), c.atStart);
  }
}

// Resume n reads index n - 1, and the pattern repeats over its length. In [off, on, on, off] the
// indices 1, 2, 5 and 6 are on, which gives resumes 2, 3, 6 and 7. The empty piece between two
// commas counts as on.
TEST(InterstitialPatternRule, TheRemoteTextDecidesWhichResumesAskForAnAd) {
  struct Case {
    const char* what;
    std::optional<std::string> fetched;  // the fetched document; none: no fetch yet
    std::vector<int> asking;             // 1-based resumes that ask for an ad
  };
  const Case cases[] = {
      {"before the first fetch: the authored [on, off]", std::nullopt, {1, 3, 5, 7}},
      {"\" 0 , 1,,0\" is [off, on, on, off]", R"({"uiPattern": " 0 , 1,,0"})", {2, 3, 6, 7}},
      {"a key the fetch lacks: every resume", R"({"other": "0"})", {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdsWorldOptions o;
    o.interstitialInterval = 0;
    AdsWorld w(o);
    if (c.fetched) {
      w.remote->CompleteFetch(*c.fetched);
      w.Step();
    }
    std::vector<int> asked;
    for (int resume = 1; resume <= 8; ++resume) {
      // An ad is loaded before the quiet resumes too, so that only the pattern can hold one back.
      w.Load(Format::Interstitial);
      w.pattern->Show(resume - 1);
      if (w.ads->isInterstitialShowing()) {
        asked.push_back(resume);
        w.End(Format::Interstitial, Kind::Hidden);
      }
    }
    EXPECT_EQ(asked, c.asking);
    EXPECT_EQ(w.Events("ads_interstitial_uiPattern"), static_cast<int>(c.asking.size()));
  }
}

// Every index wraps into the list, negative ones from its end. With three entries, 4 reads entry
// 1, -1 reads entry 2 and -3 reads entry 0. INT_MIN leaves the remainder -2, which wraps to entry
// 1, and INT_MAX leaves 1.
TEST(InterstitialPatternRule, AnyIndexReadsInsideThePattern) {
  EXPECT_EQ(Orvo::Third::PatternInterstitialShower::ParsePattern(" 0 , 1,,0"),
            (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(Orvo::Third::PatternInterstitialShower::ParsePattern(""), (std::vector<bool>{true}));
  AdsWorld w;
  w.pattern->show = {true, false, false};
  struct Case {
    int index;
    bool on;
  };
  for (const Case c :
       {Case{0, true}, Case{4, false}, Case{-1, false}, Case{-3, true}, Case{INT_MIN, false}, Case{INT_MAX, false}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(w.pattern->IsOn(c.index), c.on);
  }
}

// Effects on, music muted by the player.
struct PlayersChoice {
  // The two switches differ, so an ad's end that gave both channels the same state would fail on
  // one of them.
  explicit PlayersChoice(AdsWorld& w) {
    w.player->SetMuteEffect(false);
    w.player->SetMuteBGM(true);
    w.Step();
  }
};

// A stored 1 means muted. Both reads default to 0, so the 1 for the music can only come from a
// stored value.
void ExpectPlayersSwitchesStored() {
  EXPECT_EQ(engine::Prefs::GetInt("orvo_effect", 0), 0);
  EXPECT_EQ(engine::Prefs::GetInt("orvo_bgm", 0), 1);
}

// The ad's mute belongs to the channels alone: the stored switches must read the same during the
// ad, across a trip to the background and after the end. Both kinds of end undo the hold on time
// and sound, but only Hidden counts as a close.
TEST(AdsFacade, AnAdHoldsTimeAndSoundAndItsEndGivesBackThePlayersChoice) {
  struct Case {
    const char* what;
    Kind end;
    int closes;
  };
  for (const Case c : {Case{"hidden", Kind::Hidden, 1}, Case{"display failed", Kind::DisplayFailed, 0}}) {
    SCOPED_TRACE(c.what);
    AdsWorld w;
    PlayersChoice choice(w);
    AdCaller* caller = AddCaller(w);
    w.StepTo(31);
    w.Load(Format::Interstitial);
    caller->AskInterstitial();
    ASSERT_EQ(caller->shows, 1);
    w.Step(3);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(w.audio->effects().mute());
    EXPECT_TRUE(w.audio->music().mute());
    ExpectPlayersSwitchesStored();
    // The app goes to the background and comes back while the ad shows.
    w.world->AppPause(true);
    w.Step();
    ExpectPlayersSwitchesStored();
    w.world->AppPause(false);
    w.Step();
    EXPECT_TRUE(w.audio->effects().mute()) << "still silent after the app came back";
    ExpectPlayersSwitchesStored();

    w.End(Format::Interstitial, c.end);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(w.audio->effects().mute());
    EXPECT_TRUE(w.audio->music().mute());
    EXPECT_FALSE(w.player->MuteEffect());
    EXPECT_TRUE(w.player->MuteBGM());
    ExpectPlayersSwitchesStored();
    EXPECT_EQ(caller->closes, c.closes);
    EXPECT_FALSE(w.ads->isInterstitialShowing());
    w.End(Format::Interstitial, Kind::Hidden);
    EXPECT_EQ(caller->closes, c.closes) << "a close is called once, never for a failed display";
  }
}

// The panel and the ad hold the time independently, and timeScale returns to 1 only when the last
// holder lets go. The address of the local is the panel's identity, so the release must pass the
// same one.
TEST(AdsFacade, AnEndInsideTheOpenPausePanelLeavesTheGameStoppedUntilThePanelCloses) {
  AdsWorld w;
  AdCaller* caller = AddCaller(w);
  int panel = 0;
  engine::Time::HoldPause(&panel);  // the pause panel is open
  w.Load(Format::Rewarded);
  caller->AskRewarded();
  ASSERT_EQ(caller->shows, 1);
  w.Reward();
  EXPECT_EQ(caller->rewards, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the panel still holds the game";
  engine::Time::ReleasePause(&panel);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// At the second start the first ad has already muted both channels. Saving their state again would
// take that mute for the player's choice and leave the effects silent afterwards. One end must
// also free the time, although two starts came before it.
TEST(AdsFacade, ASecondStartWithoutAnEndNeverKeepsTheMuteAsThePlayersChoice) {
  AdsWorld w;
  PlayersChoice choice(w);
  AdCaller* caller = AddCaller(w);
  w.Load(Format::Rewarded);
  caller->AskRewarded();
  w.Step();
  // The end of the first never came; a second ad starts.
  w.Load(Format::Rewarded);
  caller->AskRewarded();
  ASSERT_EQ(caller->shows, 2);
  ExpectPlayersSwitchesStored();
  w.Reward();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(w.audio->effects().mute());
  EXPECT_TRUE(w.audio->music().mute());
  ExpectPlayersSwitchesStored();
}

TEST(AdsFacade, ARefusedRewardedShowHoldsNothingAndSaysSo) {
  AdsWorld w;
  AdCaller* caller = AddCaller(w);
  // The refusal arrives inside the call, since no frame is stepped before the checks.
  caller->AskRewarded();  // nothing loaded
  EXPECT_EQ(caller->refusals, 1);
  EXPECT_FALSE(w.ads->isRewardShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(w.audio->effects().mute());
  EXPECT_EQ(w.Shown(Format::Rewarded), 0u);
}

// A network that answers its show requests later, as a slow one may.
class LateAnswers final : public Orvo::Third::IAdvertisable {
 public:
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  void ShowInterstitial(std::function<void(bool)> showResult, std::function<void()>) override {
    answers.push_back(std::move(showResult));
  }
  void ShowRewardedVideo(std::function<void(bool)> showResult, std::function<void(bool)>) override {
    answers.push_back(std::move(showResult));
  }
  // One entry for each show request of either format, in the order of the calls. The reward and
  // close callbacks are not kept.
  std::vector<std::function<void(bool)>> answers;
};

TEST(AdsFacade, EachRequestKeepsItsOwnShowCallback) {
  AdsWorld w;
  LateAnswers network;
  w.ads->Inject(&network);
  AdCaller* purchaser = AddCaller(w);
  AdCaller* other = AddCaller(w);
  purchaser->AskRewarded();
  other->AskRewardedOnlyReward();  // the one-callback form, before the first answer came
  ASSERT_EQ(network.answers.size(), 2u);
  // With one slot shared by all requests, the second request would have replaced this callback and
  // the purchaser would hear nothing.
  network.answers[0](false);
  EXPECT_EQ(purchaser->refusals, 1) << "the earlier caller hears its own refusal (its toast)";
  network.answers[1](false);
  EXPECT_EQ(purchaser->refusals, 1);
  // The stand-by network is declared after the world and so is destroyed first; the facade must
  // not be left pointing at it.
  w.ads->Inject(w.adapter);
}

TEST(AdsFacade, CallbacksOfACallerDestroyedWhileItsAdShowedAreDropped) {
  struct Case {
    const char* what;
    bool interstitial;
  };
  for (const Case c : {Case{"rewarded", false}, Case{"interstitial", true}}) {
    SCOPED_TRACE(c.what);
    AdsWorldOptions o;
    o.interstitialInterval = 0;
    AdsWorld w(o);
    AdCaller* caller = AddCaller(w);
    w.Load(c.interstitial ? Format::Interstitial : Format::Rewarded);
    c.interstitial ? caller->AskInterstitial() : caller->AskRewarded();
    ASSERT_EQ(caller->shows, 1);
    engine::Scene::Destroy(caller->sceneObject());
    // The frame lets the destruction take effect before the network reports the end.
    w.Step();
    // Reading a destroyed caller's counters would be a use after free: the
    // test passes when nothing runs (ASan watches the rest).
    if (c.interstitial) {
      w.End(Format::Interstitial, Kind::Hidden);
    } else {
      w.Reward();
    }
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the ad still ended";
  }
}

// Not even a refusal comes back here, so a caller cannot count on an answer to its request.
TEST(AdsFacade, WithoutAnAdapterNothingHappensAndNoCallbackComes) {
  AdsWorld w;
  AdCaller* caller = AddCaller(w);
  engine::Scene::Destroy(w.ads->sceneObject());  // the facade goes; the one made on demand has no adapter
  w.Step();
  ASSERT_EQ(Orvo::Third::Ads::Instance()->advertisable(), nullptr);
  caller->AskRewarded();
  caller->AskInterstitial();
  EXPECT_EQ(caller->shows + caller->refusals + caller->closes + caller->rewards, 0);
}

// The lone adapter sits on an object of another name, so w.adapter, looked up on "Ads", is still
// the one beside the facade. The last check fails if the lone one replaced it.
TEST(AdsFacade, AnAdapterWithoutAFacadeOnItsObjectSaysSo) {
  AdsWorldOptions o;
  o.extraObjects = R"({"name": "LoneAdapter", "components": [{"type": "AdsAdapter"}]})";
  AdsWorld w(o);
  EXPECT_TRUE(engine::Log::Contains("[ ORVO E ][ AdsAdapter ] : Ads is not exist"));
  EXPECT_EQ(w.ads->advertisable(), w.adapter) << "the facade keeps its own adapter";
}

}  // namespace
}  // namespace quorl
