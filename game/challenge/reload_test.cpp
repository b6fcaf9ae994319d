// The reload mode's refills: the reload timer's periods (also those while
// the game was closed), its minute and second displays, the rewarded reload
// and the need-reload punch.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/challenge/ads_reload.h"
#include "game/challenge/reload_displays.h"
#include "game/shooting/shooting_test_scene.h"
#include "lib/timer/timer.h"
#include "lib/ui/positive_int_text_aggregator.h"

namespace quorl {
namespace {

using testing::ShootingScene;
using testing::ShootingSceneOptions;

// Start time in seconds for the fake clock. A later launch is made by adding an offset to it, such
// as 600.
constexpr int64_t kNow = 1'711'846'800;
// The full magazine these tests expect; no refill may go beyond it.
constexpr int kCapacity = 15;

// The keys a launch leaves in the store for the next one.
using Store = std::map<std::string, std::string>;
// Split by type because Prefs has its own getter and setter for each. A key missing from these
// lists is not carried into the next launch.
const char* const kIntKeys[] = {"BulletNum"};
const char* const kBoolKeys[] = {"prefColdStartReload"};
const char* const kStringKeys[] = {"lastStampreload"};

// The ads facade's network side: every rewarded video starts, and its reward
// comes when the test grants it.
class GrantOnRequest final : public Orvo::Third::IAdvertisable {
 public:
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  // Answers false at once and does not call the second handler.
  void ShowInterstitial(std::function<void(bool)> showResult, std::function<void()>) override { showResult(false); }
  // Keeps just the latest reward handler: a second request before Grant would overwrite the first,
  // though requests would count both.
  void ShowRewardedVideo(std::function<void(bool)> showResult, std::function<void(bool)> rewardResult) override {
    ++requests;
    pending = std::move(rewardResult);
    showResult(true);
  }
  // The reward, then the end of the video.
  void Grant() {
    // Moved out and cleared before the call, so a handler that asks for another video can store
    // its new handler, and a repeated Grant rewards nothing.
    auto reward = std::move(pending);
    pending = nullptr;
    if (reward) reward(true);
    Orvo::Third::Ads::Instance()->ReadyToResumeGame();
  }
  int requests = 0;
  std::function<void(bool)> pending;
};

// One launch of the reload mode: "RestReloadTime" (a Timer with two-digit
// minute and second displays below it) and "AdsReload" with its text.
struct ReloadLaunch {
  std::unique_ptr<ShootingScene> s;
  // The raw pointers here borrow from s, whose engine owns the clock, and from the scene's
  // components. Use them only while s lives.
  engine::FakeClock* clock = nullptr;
  Orvo::Scheduler::Timer* timer = nullptr;
  AdsReload* adsReload = nullptr;
  Orvo::UI::PositiveIntTextAggregator* minutes = nullptr;
  Orvo::UI::PositiveIntTextAggregator* seconds = nullptr;

  explicit ReloadLaunch(int64_t nowUtc, const Store& carried = {}, bool timerActive = true) {
    ShootingSceneOptions options;
    options.mode = GameMode::Mode::reload;
    // The callback holds this, so a launch has to stay at the address where it was constructed.
    options.extra = [this, timerActive](engine::Scene& scene) { AddReloadParts(scene, timerActive); };
    s = std::make_unique<ShootingScene>(options);
    auto fake = std::make_unique<engine::FakeClock>(nowUtc, 3600);
    clock = fake.get();
    // The clock and the carried keys go in before Build, so components that read the time or the
    // store while the scene is built see this launch's values.
    s->engine.SetClock(std::move(fake));
    // Keys absent from the carried store are skipped rather than written as defaults, so a launch
    // with an empty store sets nothing here.
    for (const char* k : kIntKeys)
      if (carried.count(k)) engine::Prefs::SetInt(k, std::stoi(carried.at(k)));
    for (const char* k : kBoolKeys)
      if (carried.count(k)) engine::Prefs::SetBool(k, carried.at(k) == "1");
    for (const char* k : kStringKeys)
      if (carried.count(k)) engine::Prefs::SetString(k, carried.at(k));
    s->Build();
    s->Tick();
  }
  // What this launch's store holds when it ends.
  Store Saved() const {
    // Uses the text forms the constructor reads back: decimal digits for an int, "1" or "0" for a
    // bool.
    Store out;
    for (const char* k : kIntKeys) out[k] = std::to_string(engine::Prefs::GetInt(k));
    for (const char* k : kBoolKeys) out[k] = engine::Prefs::GetBool(k) ? "1" : "0";
    for (const char* k : kStringKeys) out[k] = engine::Prefs::GetString(k);
    return out;
  }

 private:
  Orvo::UI::PositiveIntTextAggregator* TwoDigits(engine::SceneObject* parent, const std::string& name) {
    engine::SceneObject* holder = parent->CreateChild(name);
    // The aggregator sits on the same object that later gets ReloadMinute or ReloadSecond, because
    // those look for it with GetComponent on themselves.
    auto* aggregator = holder->AddComponent<Orvo::UI::PositiveIntTextAggregator>();
    for (int i = 0; i < 2; ++i)
      aggregator->aggregation.emplace_back(holder->CreateChild("D" + std::to_string(i))->AddComponent<engine::Text>());
    aggregator->showZero = true;
    return aggregator;
  }
  void AddReloadParts(engine::Scene& scene, bool timerActive) {
    engine::SceneObject* rest = scene.CreateObject("RestReloadTime");
    timer = rest->AddComponent<Orvo::Scheduler::Timer>();
    timer->id = "reload";
    timer->time = 180;
    // This extra level makes RestReloadTime the grandparent of both displays, which is where they
    // look for the Timer.
    engine::SceneObject* digits = rest->CreateChild("Digits");
    minutes = TwoDigits(digits, "Minute");
    minutes->sceneObject()->AddComponent<ReloadMinute>();
    seconds = TwoDigits(digits, "Second");
    seconds->sceneObject()->AddComponent<ReloadSecond>();
    // Set after the whole subtree is in place; with false, the timer waits until a test activates
    // it.
    rest->SetActive(timerActive);
    engine::SceneObject* reload = scene.CreateObject("AdsReload");
    reload->CreateChild("Label")->CreateChild("ReloadAdsButtonText");
    adsReload = reload->AddComponent<AdsReload>();
    scene.CreateObject("Ads")->AddComponent<Orvo::Third::Ads>()->Inject(&network);
  }

 public:
  GrantOnRequest network;
};

// Three whole periods fit into 600 s (3 x 180 = 540), so 5 left becomes 8, while 13 + 3 = 16 is
// cut to 15.
TEST(ReloadTimerTest, TwoLaunchesTenMinutesApartGiveOneBulletPerPeriodUpToTheCapacity) {
  struct Case {
    int leftAtQuit;
    int expected;
  };
  const Case cases[] = {{0, 3}, {5, 8}, {13, 15}, {15, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftAtQuit);
    Store store;
    {
      // Lives in its own block, so the first launch is gone before the second is built and the
      // saved store links them.
      ReloadLaunch first(kNow);
      // The very first reckoning (from the cold start's "0") finds a full magazine.
      EXPECT_EQ(first.s->cartridge->BulletNum(), kCapacity);
      // Set straight in the prefs, after the first reckoning has filled the magazine; otherwise
      // that refill would hide the case's count.
      engine::Prefs::SetInt("BulletNum", c.leftAtQuit);
      store = first.Saved();
    }
    ReloadLaunch second(kNow + 600, store);
    EXPECT_EQ(second.s->cartridge->BulletNum(), c.expected) << "600 s hold three periods of 180 s";
    EXPECT_EQ(second.timer->RestSec(), 180) << "the 60 s beyond the third period are dropped";
  }
}

// Two whole periods fit into 400 s. The count has to stay at 2 while the timer is inactive and
// reach 4 on activation, so the elapsed time must not be lost in between.
TEST(ReloadTimerTest, PeriodsReachTheMagazineAlsoWhenTheTimerIsActivatedLater) {
  Store store;
  {
    ReloadLaunch first(kNow);
    engine::Prefs::SetInt("BulletNum", 2);
    store = first.Saved();
  }
  ReloadLaunch second(kNow + 400, store, /*timerActive=*/false);
  EXPECT_EQ(second.s->cartridge->BulletNum(), 2);
  second.timer->sceneObject()->SetActive(true);
  EXPECT_EQ(second.s->cartridge->BulletNum(), 4);
}

TEST(ReloadTimerTest, TheDisplaysShowTheMinutesAndSecondsLeft) {
  ReloadLaunch launch(kNow);
  EXPECT_EQ(launch.minutes->Text(), 3);
  EXPECT_EQ(launch.seconds->Text(), 0);
  // One whole second has passed after 1.2 s, so 179 s are shown: 2 minutes and 59 seconds.
  launch.s->TickSeconds(1.2f);
  EXPECT_EQ(launch.minutes->Text(), 2);
  EXPECT_EQ(launch.seconds->Text(), 59);
}

TEST(ReloadTimerTest, AnUncappedCountFillsTheMagazineWithoutOverflow) {
  ReloadLaunch launch(kNow);
  engine::Prefs::SetInt("BulletNum", 1);
  // Adding the largest int to the 1 bullet left would overflow, so the count has to be limited
  // before or without that sum.
  launch.s->cartridge->OnReloadTimerComplete(std::numeric_limits<int>::max());
  EXPECT_EQ(launch.s->cartridge->BulletNum(), kCapacity);
  // Zero finished periods must leave the magazine as it is.
  launch.s->cartridge->OnReloadTimerComplete(0);
  EXPECT_EQ(launch.s->cartridge->BulletNum(), kCapacity);
}

TEST(AdsReloadTest, ARewardedReloadAddsTenUpToTheCapacityAndAlwaysLogs) {
  struct Case {
    int before;
    int after;
  };
  // 7 + 10 = 17 is cut to 15, while 3 + 10 = 13 fits. The full magazine gains nothing, yet its
  // reward is still counted and logged.
  const Case cases[] = {{7, 15}, {3, 13}, {15, 15}, {0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ReloadLaunch launch(kNow);
    engine::Prefs::SetInt("BulletNum", c.before);
    // Cleared so that the ads_reload line found below can only come from this request.
    engine::Log::ClearLines();
    launch.adsReload->RequestReload();
    EXPECT_TRUE(launch.adsReload->IsRequestPending());
    // Gives a reward that wrongly arrives by itself, without Grant, time to show up.
    launch.s->TickSeconds(0.5f);
    EXPECT_EQ(launch.s->cartridge->BulletNum(), c.before) << "nothing before the reward";
    launch.network.Grant();
    EXPECT_EQ(launch.s->cartridge->BulletNum(), c.after);
    EXPECT_TRUE(engine::Log::Contains("[ AppEvents ] ads_reload value=1"));
    EXPECT_EQ(launch.adsReload->RewardCount(), 1);
    EXPECT_FALSE(launch.adsReload->IsRequestPending());
  }
}

// The second tap comes while the first request is pending, so the network sees one request and the
// magazine goes from 0 to 10, not further.
TEST(AdsReloadTest, ASecondTapWhileTheVideoShowsAsksForNothing) {
  ReloadLaunch launch(kNow);
  engine::Prefs::SetInt("BulletNum", 0);
  launch.adsReload->RequestReload();
  launch.s->Tick(5);
  launch.adsReload->RequestReload();
  EXPECT_EQ(launch.network.requests, 1);
  // Has to be checked before Grant, which ends the video and is expected to bring the scale back
  // to 1.
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the video holds the game";
  launch.network.Grant();
  EXPECT_EQ(launch.s->cartridge->BulletNum(), 10);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(AdsReloadTest, ATapWithAnEmptyMagazinePunchesTheButtonTextAndPlaysWrong) {
  ReloadLaunch launch(kNow);
  ShootingScene& s = *launch.s;
  // The first tap is made before the magazine is emptied, so the later s.Tap() is the one that
  // meets zero bullets.
  s.StartGameAndTap();
  engine::Prefs::SetInt("BulletNum", 0);
  engine::Transform& text = launch.adsReload->sceneObject()->FindDeep("ReloadAdsButtonText")->transform();
  const float homeY = text.localPosition().y;
  // Compared as a difference, so sounds played earlier in the scene do not matter.
  const int wrongBefore = s.Plays("wrong");
  s.Tap();
  // A few frames catch the text away from its home height; the further 0.3 s below must bring it
  // back exactly, with no bullet gained.
  s.Tick(3);
  EXPECT_EQ(s.Plays("wrong"), wrongBefore + 1);
  EXPECT_NE(text.localPosition().y, homeY) << "the text is punched";
  s.TickSeconds(0.3f);
  EXPECT_FLOAT_EQ(text.localPosition().y, homeY);
  EXPECT_EQ(s.cartridge->BulletNum(), 0);
}

}  // namespace
}  // namespace quorl
