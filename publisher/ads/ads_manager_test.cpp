// The ad manager through the real loop: creation order and pace, retries,
// the interstitial interval, rewards, the audio ad, banner failures, and
// disposal while callbacks are still on their way.
#include "publisher/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "publisher/core/halcyx_settings.h"
#include "publisher/core/sdk_test_world.h"

namespace Pellam {
namespace {

using engine::AdEvent;
using engine::AdFormat;
using testing::SdkWorld;
using testing::SdkWorldOptions;
using testing::SettingsJson;

// Puts a settings document in place before the world starts, so the SDK reads these values through
// its normal loading path.
SdkWorldOptions WithAds(const std::string& adSettings) {
  SdkWorldOptions o;
  o.documents = {{"design/HalcyxSettings.json", SettingsJson(adSettings)}};
  return o;
}

// The first creation call of each type, as seconds after the ad manager
// started: banner "CreateBanner", interstitial "LoadAd INTER", rewarded
// "LoadAd REWARDED".
struct Creation {
  std::string call;
  float at;
};

// Polls before each step, so a call already made on entry is recorded at 0 and a later one on the
// poll after the step that made it. Two calls found in the same poll would come out in the order
// of the calls array; the creation delay keeps them apart.
std::vector<Creation> RecordCreations(SdkWorld& sdk, float seconds) {
  const char* calls[] = {"CreateBanner", "LoadAd INTER", "LoadAd REWARDED"};
  std::vector<Creation> out;
  const float start = sdk.now();
  bool seen[3] = {false, false, false};
  while (sdk.now() - start < seconds) {
    for (int i = 0; i < 3; ++i)
      if (!seen[i] && sdk.network->CountCalls(calls[i]) > 0) {
        seen[i] = true;
        out.push_back({calls[i], sdk.now() - start});
      }
    sdk.Step();
  }
  return out;
}

TEST(AdsManagerStart, CreatesTheTypesInTheConfiguredOrderTwoSecondsApart) {
  struct Case {
    const char* name;
    std::string adSettings;
    std::vector<std::string> order;
  };
  // The third case shows that a skipped type costs no wait: rewarded is second in 98 but has no
  // unit, so the interstitial comes at 2 s and not at 4 s.
  const Case cases[] = {
      {"98", R"("adInitializationOrder": "Banner_Reward_Inter")", {"CreateBanner", "LoadAd REWARDED", "LoadAd INTER"}},
      {"161", R"("adInitializationOrder": 161)", {"LoadAd INTER", "LoadAd REWARDED", "CreateBanner"}},
      {"98 without a rewarded unit",
       R"("adInitializationOrder": 98, "AOS_RV_AdUnitID": "")",
       {"CreateBanner", "LoadAd INTER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdkWorld sdk(WithAds(c.adSettings));
    sdk.Start();
    sdk.network->CompleteInitialization();
    // The last creation is due at 4 s, so 8 s also gives an unexpected extra one time to appear.
    const auto created = RecordCreations(sdk, 8);
    ASSERT_EQ(created.size(), c.order.size());
    for (size_t i = 0; i < created.size(); ++i) {
      EXPECT_EQ(created[i].call, c.order[i]);
      EXPECT_NEAR(created[i].at, 2.0f * static_cast<float>(i), 0.11f) << c.order[i];
    }
  }
  // Only the third case leaves the rewarded unit empty, hence a single line.
  EXPECT_EQ(SdkWorld::CountLines("Skipping rewarded initialization"), 1);
}

TEST(AdsManagerStart, AnOrderOutsideTheSixIsLoggedAndReadAs84) {
  SdkWorld sdk;
  sdk.Start();
  // 0x1C0 is 448, whose top two-bit field is 3, a code without a loader. It is set after Start,
  // when the settings exist, and before mediation completes, because the creation routine reads
  // the order as it begins.
  HalcyxSettings::Instance()->adSettings.adInitializationOrder = static_cast<AdInitializationOrder>(0x1C0);
  sdk.network->CompleteInitialization();
  const auto created = RecordCreations(sdk, 6);
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(created[0].call, "CreateBanner");
  EXPECT_EQ(created[1].call, "LoadAd INTER");
  EXPECT_EQ(created[2].call, "LoadAd REWARDED");
  EXPECT_EQ(SdkWorld::CountLines("adInitializationOrder 448 is none of the six orders"), 1);
}

TEST(AdsManagerStart, FiresOnInitializedOnceAndRefusesASecondStart) {
  SdkWorld sdk;
  int initialized = 0;
  // Added before the start, as the callbacks fire once at the end of the creation routine.
  AdsManager::OnInitialized().Add([&] { ++initialized; });
  sdk.StartAndInitialize();
  // Three types with 2 s after each put the callback at about 6 s; the seventh second is slack.
  sdk.StepSeconds(7);
  EXPECT_EQ(initialized, 1);
  AdsManager::Initialize(AdType::All);
  EXPECT_EQ(SdkWorld::CountLines("[HALCYX][WARN] AdsManager is already initializing or initialized!"), 1);
  // Banner::IsReady returns true unconditionally, so this proves that the wrapper exists, not that
  // an ad has loaded.
  EXPECT_TRUE(AdsManager::IsBannerReady());
  EXPECT_FALSE(AdsManager::IsBannerDisplayed()) << "the banner waits for the game";
}

// A started SDK with every type created.
struct Running : SdkWorld {
  // Seven seconds cover the three 2 s delays, so creation has passed all three loaders when a test
  // body begins. An audio ad, when a key is set, is created at about 6 s and is there too.
  explicit Running(const std::string& adSettings = "") : SdkWorld(WithAds(adSettings)) {
    StartAndInitialize();
    StepSeconds(7);
  }
};

// The retry limit of 3 caps the length of the wait, not the number of tries: the fourth failure
// waits 3 x 25 = 75 s like the third and still leads to a load.
TEST(FullscreenRetries, WaitTwentyFiveFiftySeventyFiveSeventyFiveAndResetAfterALoad) {
  Running sdk;
  const std::vector<float> expected = {25, 50, 75, 75};
  for (float wait : expected) {
    SCOPED_TRACE(wait);
    // Counted before the failure is delivered, so only a new request can end the wait below.
    const size_t loads = sdk.network->CountCalls("LoadAd INTER");
    sdk.network->AnswerLoad(AdFormat::Interstitial, false);
    const float failedAt = sdk.now();
    EXPECT_NEAR(sdk.StepUntilCall("LoadAd INTER", loads, 100) - failedAt, wait, 0.11f);
  }
  sdk.network->AnswerLoad(AdFormat::Interstitial, true);
  sdk.Step();
  EXPECT_EQ(AdsManager::interstitial()->retryAttempt(), 0);
  // A load is requested only while no ad is ready. Without this line the retry would find the
  // loaded ad and send nothing.
  sdk.network->SetReady(AdFormat::Interstitial, false);
  const size_t loads = sdk.network->CountCalls("LoadAd INTER");
  // The load above put the attempt count back to 0, so this failure is the first again and waits
  // 25 s instead of 75.
  sdk.network->AnswerLoad(AdFormat::Interstitial, false);
  const float failedAt = sdk.now();
  EXPECT_NEAR(sdk.StepUntilCall("LoadAd INTER", loads, 100) - failedAt, 25, 0.11f);
}

TEST(InterstitialShow, WaitsTheIntervalFromStartUpAndAfterEachClose) {
  SdkWorld sdk;
  sdk.StartAndInitialize();
  sdk.StepSeconds(5);
  // An ad is loaded early so that the refusal below can only come from the interval.
  sdk.network->AnswerLoad(AdFormat::Interstitial, true);
  sdk.Step();
  int before = 0, after = 0;
  AdsManager::OnBeforeInterstitial().Add([&] { ++before; });
  AdsManager::OnAfterInterstitial().Add([&] { ++after; });

  // Guards the premise of the next check: had start-up taken longer than the interval, the show
  // would rightly succeed.
  ASSERT_LT(sdk.now(), 30);
  EXPECT_FALSE(AdsManager::ShowInterstitial()) << "the first one only 30 s after start-up";
  EXPECT_EQ(SdkWorld::CountLines("You are trying to show interstitial ad too frequently."), 1);
  // The stored time of the last interstitial begins at 0, so the first show is allowed once the
  // clock passes 30. The extra 0.05 s steps over the boundary.
  sdk.StepSeconds(30 - sdk.now() + 0.05f);
  EXPECT_TRUE(AdsManager::ShowInterstitial());
  EXPECT_EQ(before, 1);
  EXPECT_EQ(sdk.network->CountCalls("ShowAd INTER"), 1u);

  sdk.network->Deliver(AdEvent::Kind::Hidden, AdFormat::Interstitial);
  sdk.Step();
  EXPECT_EQ(after, 1);
  // The next ad is loaded as well, so the second refusal is again about time and not about a
  // missing ad.
  sdk.network->AnswerLoad(AdFormat::Interstitial, true);
  sdk.StepSeconds(10);
  // Drops the line of the first refusal, leaving the count below to the second one.
  engine::Log::ClearLines();
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  // The interval restarts when the ad is hidden: 30 s less the 10 s stepped since leaves 20.
  EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 20, 0.1f);
  EXPECT_EQ(SdkWorld::CountLines("You are trying to show interstitial ad too frequently.\nPlease wait 20 seconds "
                                 "before showing another Interstitial"),
            1);
}

TEST(InterstitialShow, NotLoadedAsksForOneAndSaysSo) {
  Running sdk;
  const size_t loads = sdk.network->CountCalls("LoadAd INTER");
  EXPECT_FALSE(AdsManager::ShowInterstitial());
  EXPECT_EQ(SdkWorld::CountLines("Interstitial ad is not loaded yet"), 1);
  // The request from creation is still unanswered here, so a pending load does not hold back the
  // one that a refused show sends.
  EXPECT_EQ(sdk.network->CountCalls("LoadAd INTER"), loads + 1);
}

TEST(RewardedShow, RewardsOnlyAnAdWatchedToItsReward) {
  struct Case {
    const char* name;
    std::vector<AdEvent::Kind> events;
    int rewards;
  };
  // In the second case the reward arrives after the ad was hidden. Hiding has already dropped the
  // callback, so the late event pays nothing.
  const Case cases[] = {
      {"reward, then hidden", {AdEvent::Kind::RewardReceived, AdEvent::Kind::Hidden}, 1},
      {"closed early", {AdEvent::Kind::Hidden, AdEvent::Kind::RewardReceived}, 0},
      {"display failed", {AdEvent::Kind::DisplayFailed}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Running sdk;
    int rewards = 0, after = 0;
    AdsManager::OnAfterRewarded().Add([&] { ++after; });
    sdk.network->AnswerLoad(AdFormat::Rewarded, true);
    sdk.Step();
    ASSERT_TRUE(AdsManager::ShowRewarded([&] { ++rewards; }));
    for (AdEvent::Kind k : c.events) {
      sdk.network->Deliver(k, AdFormat::Rewarded);
      // Events reach the wrapper while the loop runs; a step after each keeps their order and lets
      // one take full effect before the next.
      sdk.Step();
    }
    EXPECT_EQ(rewards, c.rewards);
    // The after-show callbacks fire once however the show ended, a display failure included, so a
    // game that paused for the ad can resume.
    EXPECT_EQ(after, 1);
    // Makes an ad ready, so the refusal comes from the empty callback. It also shows that the
    // previous show's callback is not reused.
    sdk.network->SetReady(AdFormat::Rewarded, true);
    EXPECT_FALSE(AdsManager::ShowRewarded(nullptr)) << "the next show needs its own callback";
    EXPECT_EQ(SdkWorld::CountLines("[HALCYX][WARN] Rewarding callback is not set properly!"), 1);
  }
}

TEST(RewardedShow, AWatchedRewardedResetsTheInterstitialTimer) {
  Running sdk;
  // Takes the clock well past the first 30 s. The time left is negative by then, so a value near
  // 30 can only come from a reset.
  sdk.StepSeconds(40);
  sdk.network->AnswerLoad(AdFormat::Rewarded, true);
  sdk.Step();
  ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
  // No Hidden event is sent: the reward alone is enough to reset the timer.
  sdk.network->Deliver(AdEvent::Kind::RewardReceived, AdFormat::Rewarded);
  sdk.Step();
  EXPECT_NEAR(AdsManager::GetTimeUntilNextInterstitial(), 30, 0.1f);
}

TEST(AudioAd, FollowsTheFirstThirdAndFifthInterstitial) {
  // The key is what makes the manager create the audio ad.
  Running sdk(R"("AOS_AudioAdApiKey": "audio-key")");
  sdk.network->CompleteAudioInitialization(true);
  sdk.Step();
  EXPECT_TRUE(AdsManager::IsAudioAdReady());
  EXPECT_EQ(sdk.network->CountCalls("Audio.CreateLogoAdUnit"), 1u);
  EXPECT_EQ(sdk.network->CountCalls("Audio.SetPrivacy gdpr=false consent=false doNotSell=true usPrivacy=1YYN"), 1u);
  std::vector<int> showsAfter;
  for (int i = 1; i <= 6; ++i) {
    // Hidden is delivered without a show before it, since the audio ad counts closed
    // interstitials.
    sdk.network->Deliver(AdEvent::Kind::Hidden, AdFormat::Interstitial);
    sdk.Step();
    showsAfter.push_back(static_cast<int>(sdk.network->CountCalls("Audio.Show")));
  }
  // A show follows closes 1, 3 and 5, so the running total rises on the odd closes and stands
  // still on the even ones.
  EXPECT_EQ(showsAfter, (std::vector<int>{1, 1, 2, 2, 3, 3}));
  EXPECT_FALSE(AdsManager::ShowAudioAd()) << "automatic: a manual show is refused";
  EXPECT_EQ(SdkWorld::CountLines("Audio ad is set to show after every 2 interstitials"), 1);

  // The reported value is divided by 1000 on its way into the event: 2.5 becomes a revenue of
  // 0.0025.
  sdk.network->FireAudioImpression(2.5);
  sdk.Step();
  const std::string last = sdk.services().events->Lines().back();
  EXPECT_NE(last.find(R"("adPlatform":"ScriptedAudio","currency":"USD","revenue":0.0025)"), std::string::npos) << last;
}

// With the count back at 0 the next close is a first one again and shows the ad. Had the failed
// attempt counted, that close would be the second, on which nothing is shown.
TEST(AudioAd, AnUnavailableUnitTakesTheCountBack) {
  Running sdk(R"("AOS_AudioAdApiKey": "audio-key")");
  sdk.network->CompleteAudioInitialization(true);
  sdk.network->SetAudioAvailable(false);
  sdk.network->Deliver(AdEvent::Kind::Hidden, AdFormat::Interstitial);
  sdk.Step();
  EXPECT_EQ(AdsManager::audioAd()->shownCount(), 0);
  EXPECT_EQ(SdkWorld::CountLines("Audio ad unit is not available yet"), 1);
  sdk.network->SetAudioAvailable(true);
  sdk.network->Deliver(AdEvent::Kind::Hidden, AdFormat::Interstitial);
  sdk.Step();
  EXPECT_EQ(sdk.network->CountCalls("Audio.Show"), 1u);
}

// The two modes differ in where the failure arises: within CreateBanner itself, or later as a
// separate answer. Both must give one new creation after the full wait, not an immediate nested
// one.
TEST(BannerFailures, AreRetriedAfterTheBackOffFromTheMainThreadEitherWay) {
  for (bool synchronous : {false, true}) {
    SCOPED_TRACE(synchronous ? "inside the create call" : "from the service thread");
    SdkWorld sdk(WithAds(R"("showBannerOnLoad": true)"));
    sdk.network->bannerFailsSynchronously = synchronous;
    sdk.StartAndInitialize();
    sdk.Step();
    EXPECT_EQ(sdk.network->CountCalls("CreateBanner"), 1u);
    EXPECT_EQ(sdk.network->CountCalls("ShowBanner"), 1u);
    // In the synchronous mode the creation call has already failed by itself, so only the other
    // mode needs an answer.
    if (!synchronous) sdk.network->AnswerLoad(AdFormat::Banner, false);
    float last = sdk.now();
    for (float wait : {25.0f, 50.0f}) {
      const size_t creates = sdk.network->CountCalls("CreateBanner");
      // The first failure was delivered before the loop, so the first pass must not send a second
      // one. From the next pass on, each new banner has to be failed by hand.
      if (!synchronous && creates > 1) sdk.network->AnswerLoad(AdFormat::Banner, false);
      const float at = sdk.StepUntilCall("CreateBanner", creates, 100);
      EXPECT_NEAR(at - last, wait, 0.2f);
      EXPECT_EQ(sdk.network->CountCalls("CreateBanner"), creates + 1) << "one creation per failure";
      last = at;
    }
    // A lower bound because the modes differ: the answered mode fails twice, while the synchronous
    // one also fails on the third creation.
    EXPECT_GE(SdkWorld::CountLines("Banner ad failed to load with error code: "), 2);
  }
}

// Each case leaves work under way that would end in a LoadAd, disables the type, and then lets
// that work finish.
TEST(Disposal, ADisabledTypeIgnoresItsRetryWaitAndItsLateBid) {
  struct Case {
    const char* name;
    std::string adSettings;
  };
  const Case cases[] = {
      {"a retry wait", ""},
      {"a pending bid", R"("AOS_HB_AppID": "hb-app", "AOS_HB_IS_SlotID": "hb-is")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Running sdk(c.adSettings);
    const bool bidding = !c.adSettings.empty();
    if (bidding) {
      EXPECT_EQ(sdk.network->CountCalls("RequestBid hb-is 320x480 video"), 1u);
      EXPECT_EQ(sdk.network->CountCalls("LoadAd INTER"), 0u) << "the load waits for the bid";
    } else {
      sdk.network->AnswerLoad(AdFormat::Interstitial, false);
      sdk.Step();
    }
    // Taken after the setup, so any request beyond it comes from the disabled wrapper.
    const size_t loads = sdk.network->CountCalls("LoadAd INTER");
    AdsManager::DisableInterstitial();
    EXPECT_EQ(AdsManager::interstitial(), nullptr);
    EXPECT_FALSE(HasFlag(AdsManager::activeAdTypes(), AdType::Interstitial));
    if (bidding) {
      // A true result confirms that a bid was still open, so the reply really arrives after the
      // wrapper is gone.
      EXPECT_TRUE(sdk.network->AnswerBid(true));
    }
    // Longer than the first back-off of 25 s, so the retry falls due within this time.
    sdk.StepSeconds(30);
    EXPECT_EQ(sdk.network->CountCalls("LoadAd INTER"), loads);
    // A late bid must not even be attached to the unit's requests, let alone start a load.
    EXPECT_EQ(sdk.network->CountCalls("SetLocalExtraParameter"), 0u);
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    // The wrapper is gone, so the id in this line comes from the settings.
    EXPECT_EQ(SdkWorld::CountLines(
                  "ShowInterstitial: Interstitial ad is not created or has been destroyed. Ad unit id: is-unit"),
              1);
  }
}

// A refused bid is passed on under its own key and the load still follows. Bidding can therefore
// delay the first request but not prevent it.
TEST(Disposal, ABidReplyGoesWithTheRequestAndAnErrorToo) {
  for (bool ok : {true, false}) {
    Running sdk(R"("AOS_HB_AppID": "hb-app", "AOS_HB_RV_SlotID": "hb-rv")");
    EXPECT_EQ(sdk.network->CountCalls("HeaderBidding.Initialize hb-app ScriptedNetwork true"), 1u);
    ASSERT_TRUE(sdk.network->AnswerBid(ok));
    sdk.Step();
    EXPECT_EQ(sdk.network->CountCalls(std::string("SetLocalExtraParameter rv-unit ") +
                                      (ok ? "header_bidding_response bid-response" : "header_bidding_error bid-error")),
              1u);
    EXPECT_EQ(sdk.network->CountCalls("LoadAd REWARDED"), 1u);
  }
}

// Checks three late arrivals in a row: the scene unloads during a show, a Hidden event is queued
// when the types are disabled, and a revenue event comes after that.
TEST(Disposal, ASceneUnloadWhileAnAdShowsTouchesNothingFreed) {
  SdkWorld sdk;
  engine::Scene* game = sdk.Start();
  sdk.CompleteMediation();
  // Past the 30 s from start-up, so the interval permits the show.
  sdk.StepSeconds(31);
  sdk.network->AnswerLoad(AdFormat::Interstitial, true);
  sdk.Step();
  int after = 0;
  AdsManager::OnAfterInterstitial().Add([&] { ++after; });
  ASSERT_TRUE(AdsManager::ShowInterstitial());
  sdk.world->engine().UnloadScene(game);
  // No step follows before the types are disabled, so the event is still waiting when its wrapper
  // is disposed. That is why the after-show count stays 0.
  sdk.network->Deliver(AdEvent::Kind::Hidden, AdFormat::Interstitial);
  AdsManager::DisableAdType(AdType::All);
  sdk.network->Deliver(AdEvent::Kind::RevenuePaid, AdFormat::Interstitial);
  sdk.StepSeconds(30);
  EXPECT_EQ(after, 0) << "disabled before the report arrived";
  EXPECT_EQ(AdsManager::banner(), nullptr);
  // Disposal must also remove the banner at the network, exactly once.
  EXPECT_EQ(sdk.network->CountCalls("DestroyBanner bn-unit"), 1u);
}

TEST(BillboardAd, RecordsItsCameraAndRefusesASecondStart) {
  Running sdk(R"("AOS_BillboardAdApiKey": "bb-key", "initializeBillboardAdOnLoad": false)");
  EXPECT_EQ(AdsManager::billboardAd(), nullptr);
  engine::SceneObject* cameraObject = engine::Scene::Find("Camera");
  // The ad is told the name of the camera's scene object, here "Camera", which is what the
  // recorded calls end with.
  engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
  EXPECT_TRUE(AdsManager::InitializeBillboardAd(camera));
  EXPECT_NE(AdsManager::billboardAd(), nullptr);
  EXPECT_EQ(sdk.network->CountCalls("Billboard.Initialize bb-key false Camera"), 1u);
  // The null camera plays no part in this refusal: the existing ad is noticed first.
  EXPECT_FALSE(AdsManager::InitializeBillboardAd(nullptr));
  EXPECT_EQ(SdkWorld::CountLines("The billboard ad already exists."), 1);
  AdsManager::ChangeBillboardAdCamera(nullptr);
  EXPECT_EQ(SdkWorld::CountLines("[HALCYX][ERROR] No camera can be set to the billboard ad."), 1);
  AdsManager::ChangeBillboardAdCamera(camera);
  EXPECT_EQ(sdk.network->CountCalls("Billboard.SetCamera Camera"), 1u);
}

TEST(BillboardAd, StartsWithTheMainCameraWhenConfigured) {
  SdkWorld sdk(WithAds(R"("AOS_BillboardAdApiKey": "bb-key", "initializeBillboardAdOnLoad": true)"));
  sdk.Start();
  // Added before mediation completes, because the routine asks for the main camera only when it
  // reaches the billboard step, at about 6 s.
  engine::Scene::Find("Camera")->AddComponent<engine::Camera>();
  sdk.CompleteMediation();
  sdk.StepSeconds(7);
  EXPECT_EQ(sdk.network->CountCalls("Billboard.Initialize bb-key false Camera"), 1u);
  EXPECT_FALSE(AdsManager::InitializeBillboardAd(engine::Camera::main()));
  // The start-up flag is tested before the general check, so this message appears instead of the
  // "already exists" one in the test above.
  EXPECT_EQ(SdkWorld::CountLines("The billboard ad was created at start-up. Use ChangeBillboardAdCamera"), 1);
}

}  // namespace
}  // namespace Pellam
